/*
 * Loads a language file into editable rows, takes edits row by row and writes the file back.
 * Loading splits an entry into head, text and tail; the head is kept as read, while the text is
 * what accept replaces. lines and fileBytes put the rows back between the frame lines, and save
 * writes the result. Texts are held to what the single-byte code page can store, both on loading
 * and on editing.
 */
#include "i18n/language_builder.h"

#include "base/atomic_file.h"
#include "base/cp1252.h"
#include "i18n/language_file.h"
#include "i18n/language_format.h"

#include <utility>

namespace teshhd::i18n {

namespace {

const QString kTail = QStringLiteral("\"/>");

// The text as the single-byte code page keeps it: characters it lacks become '?'.
QString narrowed(const QString& s) {
    // Goes to the code page and back, so comparing the result with the input shows whether
    // anything was lost.
    return QString::fromStdString(text::cp1252ToUtf8(text::utf8ToCp1252(s.toStdString())));
}

BuilderLoad refused(BuilderLoadStatus status, const QString& detail) {
    BuilderLoad load;
    load.status = status;
    load.detail = detail;
    return load;
}

} // namespace

// Takes the name out of the head: blanks, one leading "<" and everything from the first "=" on are
// dropped, so a head of <abc=" gives abc.
QString BuilderRow::label() const {
    QString s = trimmedBlanks(head);
    if (s.startsWith(u'<')) s.remove(0, 1);
    const qsizetype equals = s.indexOf(u'=');
    if (equals >= 0) s.truncate(equals);
    return trimmedBlanks(s);
}

// Rows are gathered in a local list and moved into rows_ only at the end. A refused file therefore
// leaves the earlier rows and the modified state as they were.
BuilderLoad LanguageBuilder::makeListOrig(const QByteArray& bytes) {
    const QStringList lines = splitLanguageLines(decodeLanguageFile(bytes));
    QString why;
    const std::optional<LanguageFrame> frame = findLanguageFrame(lines, &why);
    if (!frame) return refused(BuilderLoadStatus::WrongFrame, why);

    BuilderLoad load;
    QList<BuilderRow> rows;
    for (qsizetype i = frame->form + 1; i < frame->formClose; ++i) {
        if (isBlankLine(lines[i])) continue;
        const QString line = narrowed(lines[i]);
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            return refused(BuilderLoadStatus::BadLine,
                           atLanguageLine(i, QStringLiteral("no \"=\"")));
        // The text starts after the character that follows "=", the opening double quote.
        const QString rest = line.mid(equals + 2);
        const qsizetype close = rest.indexOf(QStringLiteral("/>"));
        if (close < 0)
            return refused(BuilderLoadStatus::BadLine,
                           atLanguageLine(i, QStringLiteral("no \"/>\" closes the entry")));
        // The closing quote is left out if it stands directly before "/>". For <x="Open"/> the
        // rest is Open"/>, close is 5 and end is 4, which leaves Open. The test close > 0 keeps
        // the index from going below zero.
        const qsizetype end = close > 0 && rest[close - 1] == u'"' ? close - 1 : close;
        QString text = rest.left(end);
        if (text.size() > kMaxText) {
            text.truncate(kMaxText);
            // The row is not appended yet, so the current size is the index it will get. The same
            // holds for lossyRows.
            load.cutRows.append(rows.size());
        }
        if (line != lines[i]) load.lossyRows.append(rows.size());
        text = trimmedBlanks(text);
        // Loaded and current text start out equal. The tail is the standard one, whatever stood
        // after the text in the file.
        rows.append({false, text, text, line.left(equals + 2), kTail});
    }
    rows_ = std::move(rows);
    modified_ = false;
    return load;
}

BuilderLoad LanguageBuilder::makeListOrigFromFile(const QString& path) {
    QString why;
    const std::optional<QByteArray> bytes = readLanguageFileBytes(path, &why);
    if (!bytes) return refused(BuilderLoadStatus::Unreadable, why);
    return makeListOrig(*bytes);
}

BuilderLoad LanguageBuilder::makeListOrigBuiltIn() {
    return makeListOrig(builtInEnglishFile());
}

// A blank edit brings back the loaded text. A refused edit returns before the row is touched, so
// its text, accepted mark and modified_ stay unchanged. The text that was really stored is
// returned in out.text.
AcceptOutcome LanguageBuilder::accept(qsizetype row, const QString& edit) {
    AcceptOutcome out;
    if (row < 0 || row >= rows_.size()) {
        out.status = AcceptStatus::NoRow;
        return out;
    }
    BuilderRow& r = rows_[row];
    QString text = isBlankLine(edit) ? r.loaded : edit;
    if (QString bad = unsavableCharacters(text); !bad.isEmpty()) {
        out.status = AcceptStatus::Unsavable;
        out.refused = bad;
        return out;
    }
    r.accepted = true;
    r.current = text;
    modified_ = true;
    out.text = std::move(text);
    return out;
}

// The frame lines are written anew from constants; blank lines of the loaded file and lines
// outside its form are not kept.
QStringList LanguageBuilder::lines() const {
    QStringList out{kTranslationOpen, kFormOpen};
    for (const BuilderRow& r : rows_)
        out.append(r.line());
    out.append(kFormClose);
    out.append(kTranslationClose);
    return out;
}

// The last line gets a line end too. Conversion to the code page happens once, on the joined text.
QByteArray LanguageBuilder::fileBytes() const {
    QString text;
    for (const QString& line : lines()) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    const std::string bytes = text::utf8ToCp1252(text.toStdString());
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

// The modified mark is cleared only after a successful write, so a failed save still counts as
// unsaved. error may be null.
bool LanguageBuilder::save(const QString& path, QString* error) {
    const QString reason = writeFileAtomically(path, fileBytes());
    if (!reason.isEmpty()) {
        if (error) *error = QStringLiteral("Cannot write \"%1\": %2").arg(path, reason);
        return false;
    }
    modified_ = false;
    return true;
}

// Lists each refused character once, in order of first appearance and separated by blanks; an
// empty result means the text can be saved. Working on code points keeps a surrogate pair together
// as one character.
QString LanguageBuilder::unsavableCharacters(const QString& text) {
    QString out;
    QList<char32_t> seen;
    for (char32_t cp : text.toUcs4()) {
        const QString one = QString::fromUcs4(&cp, 1);
        // Line breaks exist in the code page but would split an entry over two lines of the file,
        // so they are refused by name: a text with CR and LF gives "CR LF".
        const bool lineBreak = cp == U'\r' || cp == U'\n';
        if (!lineBreak && narrowed(one) == one) continue;
        if (seen.contains(cp)) continue;
        seen.append(cp);
        if (!out.isEmpty()) out += u' ';
        out += lineBreak ? (cp == U'\r' ? QStringLiteral("CR") : QStringLiteral("LF")) : one;
    }
    return out;
}

} // namespace teshhd::i18n
