/*
 * Supplies the steps that take a language file from disk to checked lines: a size-limited read,
 * decoding, line splitting and the search for the frame. The steps share no state and are chained
 * in that order by their callers; the frame's indexes refer to the very list of lines that was
 * searched. Those that can fail return no value and put a message in the optional error string.
 */
#include "i18n/language_format.h"

#include "base/cp1252.h"
#include "base/input_file.h"

#include <QFile>
#include <QFileInfo>

namespace teshhd::i18n {

QString trimmedBlanks(QStringView s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.mid(begin, end - begin).toString();
}

bool isBlankLine(QStringView s) {
    for (QChar c : s)
        if (!isBlank(c)) return false;
    return true;
}

QString decodeLanguageFile(const QByteArray& bytes) {
    // The mark alone decides: UTF-8 without it is read as the code page, whatever its bytes look
    // like.
    if (bytes.startsWith(kUtf8Bom))
        return QString::fromUtf8(bytes.constData() + kUtf8Bom.size(),
                                 bytes.size() - kUtf8Bom.size());
    return QString::fromStdString(
        text::cp1252ToUtf8(std::string_view(bytes.constData(), size_t(bytes.size()))));
}

QStringList splitLanguageLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        lines.append(text.mid(start, i - start));
        // Steps over the LF of a CR LF pair, which would otherwise add an empty line and shift the
        // reported line numbers. The text a CR LF CR LF b gives three lines: a, an empty one and
        // b.
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) lines.append(text.mid(start));
    return lines;
}

QString atLanguageLine(qsizetype index, const QString& what) {
    // The number goes in first, so a "%1" inside `what` is not taken for a place marker.
    return QStringLiteral("Line %1: %2").arg(index + 1).arg(what);
}

namespace {

QString expected(const QString& frameLine) {
    return QStringLiteral("expected \"%1\"").arg(frameLine);
}

} // namespace

std::optional<LanguageFrame> findLanguageFrame(const QStringList& lines, QString* error) {
    QString ignored;
    QString& message = error ? *error : ignored;
    const qsizetype count = lines.size();
    auto nextFilled = [&](qsizetype from) {
        while (from < count && isBlankLine(lines[from]))
            ++from;
        return from;
    };
    auto previousFilled = [&](qsizetype from) {
        while (from >= 0 && isBlankLine(lines[from]))
            --from;
        return from;
    };
    auto is = [&](qsizetype index, const QString& tag) {
        return index >= 0 && index < count && trimmedBlanks(lines[index]) == tag;
    };

    LanguageFrame frame;
    frame.translation = nextFilled(0);
    if (frame.translation == count) {
        message =
            atLanguageLine(0, QStringLiteral("the file is empty; ") + expected(kTranslationOpen));
        return std::nullopt;
    }
    if (!is(frame.translation, kTranslationOpen)) {
        message = atLanguageLine(frame.translation, expected(kTranslationOpen));
        return std::nullopt;
    }
    frame.form = nextFilled(frame.translation + 1);
    if (!is(frame.form, kFormOpen)) {
        message = atLanguageLine(frame.form, expected(kFormOpen));
        return std::nullopt;
    }
    frame.translationClose = previousFilled(count - 1);
    // The form line is not blank, so the backward search stops there at the latest. Stopping on it
    // means that nothing follows, and the message then names the line after it.
    if (frame.translationClose == frame.form || !is(frame.translationClose, kTranslationClose)) {
        message = atLanguageLine(frame.translationClose == frame.form ? frame.form + 1
                                                                      : frame.translationClose,
                                 expected(kTranslationClose) + QStringLiteral(" as the last line"));
        return std::nullopt;
    }
    frame.formClose = previousFilled(frame.translationClose - 1);
    if (frame.formClose == frame.form || !is(frame.formClose, kFormClose)) {
        message = atLanguageLine(frame.formClose == frame.form ? frame.form + 1 : frame.formClose,
                                 expected(kFormClose) + QStringLiteral(" before \"") +
                                     kTranslationClose + u'"');
        return std::nullopt;
    }
    // Here translation < form < formClose < translationClose holds, so a loop from form + 1 up to
    // formClose stays inside the list; it may have nothing to visit.
    return frame;
}

std::optional<QByteArray> readLanguageFileBytes(const QString& path, QString* error) {
    QString ignored;
    QString& message = error ? *error : ignored;
    const QString name = QFileInfo(path).fileName();
    QFile in(path);
    QString reason;
    if (!openInputFile(in, QIODevice::ReadOnly, &reason)) {
        message = QStringLiteral("Cannot open \"%1\": %2").arg(name, reason);
        return std::nullopt;
    }
    // One byte beyond the limit is asked for, so a file of exactly 16 MiB passes while a longer
    // one is noticed without being read whole.
    const QByteArray bytes = in.read(kMaxLanguageFileSize + 1);
    // A failed read can return an empty array just like an empty file, so the error state has to
    // tell them apart. An empty file goes on, and findLanguageFrame refuses it.
    if (in.error() != QFileDevice::NoError) {
        message = QStringLiteral("Cannot read \"%1\": %2").arg(name, in.errorString());
        return std::nullopt;
    }
    if (bytes.size() > kMaxLanguageFileSize) {
        message = QStringLiteral("\"%1\" is too large for a language file").arg(name);
        return std::nullopt;
    }
    return bytes;
}

} // namespace teshhd::i18n
