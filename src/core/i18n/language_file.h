// Language files: one "<Control Property="text"/>" entry per line inside a fixed frame.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace teshhd::i18n {

struct LanguageEntry {
    QString control;  // object name of a control of the main window
    QString property; // "Caption" or "Hint"; other properties are kept but apply to nothing
    QString text;

    friend bool operator==(const LanguageEntry&, const LanguageEntry&) = default;
};

struct LanguageFile {
    QList<LanguageEntry> entries;
};

// Parses a language file (UTF-8 with a byte-order mark, or the single-byte code page
// without one). A broken frame or entry is refused with a message naming the line.
std::optional<LanguageFile> parseLanguageFile(const QByteArray& bytes, QString* error);
// Reads and parses a file; a folder, a pipe or a device is refused before it is opened.
std::optional<LanguageFile> readLanguageFile(const QString& path, QString* error);

// Writes the frame and one entry per line, CR LF line ends.
// utf8Bom: the built-in form (UTF-8 with a byte-order mark, "<Form1>" indented by one blank).
// Otherwise the builder's form: Windows-1252 without a mark, "<Form1>" flush left, and
// characters the code page lacks written as '?'. Line breaks inside a text become blanks.
QByteArray writeLanguageFile(const LanguageFile& file, bool utf8Bom);

// The first entries of the built-in English file: the receiver editor's classic English file,
// 253 captions then 13 hints, in its order and with its texts. The window's further texts
// follow them, so that older language files still line up with the first part.
inline constexpr qsizetype kClassicEntryCount = 266;
inline constexpr qsizetype kClassicCaptionCount = 253;

// The built-in English file, byte for byte as it is written to "English.xml".
QByteArray builtInEnglishFile();
// Its entries in file order: the classic ones, then the window's further texts.
QList<LanguageEntry> builtInEnglishEntries();

} // namespace teshhd::i18n
