/*
 * Turns a language file's bytes into a list of entries, and such a list back into bytes. Reading
 * goes from decoding through line splitting to the frame search, then parses the lines between the
 * form tags one at a time; the first bad line ends the parse without a result, so a caller never
 * gets half a file. Writing puts the same frame around the entries and encodes them as marked
 * UTF-8 or in the single-byte code page.
 */
#include "i18n/language_file.h"

#include "base/cp1252.h"
#include "i18n/language_format.h"

#include <QFileInfo>

namespace teshhd::i18n {

namespace {

// Only ASCII letters, digits and the underscore count; accented letters, which QChar's own letter
// test would accept, are refused.
bool isNameChar(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_';
}

bool isName(QStringView s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!isNameChar(c)) return false;
    return true;
}

// '<' name blanks property '="' text '"/>', the text running up to the last double quote.
std::optional<LanguageEntry> parseEntry(const QString& line, QString* why) {
    if (!line.startsWith(u'<')) {
        *why = QStringLiteral("an entry must start with \"<\"");
        return std::nullopt;
    }
    // With control BtnOk and property Hint, the name fills positions 1 to 5 and nameEnd stops at
    // the blank in position 6.
    qsizetype nameEnd = 1;
    while (nameEnd < line.size() && !isBlank(line[nameEnd]))
        ++nameEnd;
    if (nameEnd == line.size()) {
        *why = QStringLiteral("expected a blank after the control name");
        return std::nullopt;
    }
    const QStringView control = QStringView(line).mid(1, nameEnd - 1);
    if (!isName(control)) {
        *why = QStringLiteral("\"%1\" is not a control name").arg(control);
        return std::nullopt;
    }
    qsizetype propertyBegin = nameEnd;
    while (propertyBegin < line.size() && isBlank(line[propertyBegin]))
        ++propertyBegin;
    const qsizetype equals = line.indexOf(u'=', propertyBegin);
    const QStringView property =
        equals < 0 ? QStringView() : QStringView(line).mid(propertyBegin, equals - propertyBegin);
    // A blank before the "=" fails here, and so does a missing "=", which leaves the view empty.
    if (!isName(property)) {
        *why = QStringLiteral("expected a property name followed by \"=\"");
        return std::nullopt;
    }
    const qsizetype open = equals + 1;
    if (open >= line.size() || line[open] != u'"') {
        *why = QStringLiteral("expected a double quote after \"=\"");
        return std::nullopt;
    }
    // Taking the last quote lets the text hold quotes of its own: ="a "b" c"/> gives a "b" c. With
    // a single quote in the line, close equals open and the entry is refused.
    const qsizetype close = line.lastIndexOf(u'"');
    if (close <= open || trimmedBlanks(QStringView(line).mid(close + 1)) != u"/>") {
        *why = QStringLiteral("an entry must end with '\"/>'");
        return std::nullopt;
    }
    return LanguageEntry{control.toString(), property.toString(),
                         line.mid(open + 1, close - open - 1)};
}

} // namespace

std::optional<LanguageFile> parseLanguageFile(const QByteArray& bytes, QString* error) {
    QString ignored;
    QString& message = error ? *error : ignored;
    const QStringList lines = splitLanguageLines(decodeLanguageFile(bytes));
    const std::optional<LanguageFrame> frame = findLanguageFrame(lines, &message);
    if (!frame) return std::nullopt;

    LanguageFile file;
    for (qsizetype i = frame->form + 1; i < frame->formClose; ++i) {
        if (isBlankLine(lines[i])) continue;
        QString why;
        std::optional<LanguageEntry> entry = parseEntry(trimmedBlanks(lines[i]), &why);
        if (!entry) {
            // The index counts the skipped blank lines too, so the number is the line's place in
            // the file.
            message = atLanguageLine(i, why);
            return std::nullopt;
        }
        file.entries.append(std::move(*entry));
    }
    return file;
}

std::optional<LanguageFile> readLanguageFile(const QString& path, QString* error) {
    QString ignored;
    QString& message = error ? *error : ignored;
    const std::optional<QByteArray> bytes = readLanguageFileBytes(path, &message);
    if (!bytes) return std::nullopt;
    std::optional<LanguageFile> file = parseLanguageFile(*bytes, &message);
    // A failed read already names the file in its message, so only parse errors get the name put
    // in front.
    if (!file) message = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), message);
    return file;
}

QByteArray writeLanguageFile(const LanguageFile& file, bool utf8Bom) {
    QString out;
    auto line = [&out](const QString& s) {
        out += s;
        out += QStringLiteral("\r\n");
    };
    line(kTranslationOpen);
    line(utf8Bom ? u' ' + kFormOpen : kFormOpen);
    for (const LanguageEntry& e : file.entries) {
        QString text = e.text;
        // Parsing goes line by line, so a break left in a text would split its entry. CR LF turns
        // into two blanks.
        text.replace(u'\r', u' ').replace(u'\n', u' ');
        line(QStringLiteral("<%1 %2=\"%3\"/>").arg(e.control, e.property, text));
    }
    line(kFormClose);
    line(kTranslationClose);
    if (utf8Bom) return kUtf8Bom + out.toUtf8();
    const std::string bytes = text::utf8ToCp1252(out.toStdString());
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

} // namespace teshhd::i18n
