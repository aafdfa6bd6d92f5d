// The language file's format, as the reader and the builder both take it: the frame's tags,
// the byte-order mark, the size limit, what a blank is, how lines end and where the frame stands.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace teshhd::i18n {

inline const QString kTranslationOpen = QStringLiteral("<Translation>");
inline const QString kFormOpen = QStringLiteral("<Form1>");
inline const QString kFormClose = QStringLiteral("</Form1>");
inline const QString kTranslationClose = QStringLiteral("</Translation>");
// Marks a file in UTF-8; without it the file is in the single-byte code page (Windows-1252).
inline const QByteArray kUtf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");
// Language files are a few dozen kilobytes; anything far larger is not one.
inline constexpr qint64 kMaxLanguageFileSize = 16 * 1024 * 1024;

// A blank is any character up to the space: the space, the tab and the other control
// characters, as the single-byte texts have always counted them.
constexpr bool isBlank(QChar c) {
    return c.unicode() <= 0x20;
}
QString trimmedBlanks(QStringView s);
// A line of nothing but blanks (or nothing): skipped wherever it stands.
bool isBlankLine(QStringView s);

// The file's text: UTF-8 after a byte-order mark, else the single-byte code page.
QString decodeLanguageFile(const QByteArray& bytes);
// Lines end with CR LF, LF or CR; a line break at the very end opens no further line.
QStringList splitLanguageLines(const QString& text);

// Where the frame stands, by line index: the first two lines that are not blank are
// "<Translation>" and "<Form1>", the last two "</Form1>" and "</Translation>" (each with any
// blanks around it). The entries are the lines between `form` and `formClose`.
struct LanguageFrame {
    qsizetype translation = 0;
    qsizetype form = 0;
    qsizetype formClose = 0;
    qsizetype translationClose = 0;
};
// The frame of `lines`, or the reason it is broken as "Line N: ..." in `error`.
std::optional<LanguageFrame> findLanguageFrame(const QStringList& lines, QString* error);

// "Line N: what" for the line of index `index`.
QString atLanguageLine(qsizetype index, const QString& what);

// A language file's bytes: a regular file only (a pipe would make the read wait), at most
// kMaxLanguageFileSize. Without a value, `error` names the file and the reason.
std::optional<QByteArray> readLanguageFileBytes(const QString& path, QString* error);

} // namespace teshhd::i18n
