#include "i18n/language_builder.h"

#include "base/cp1252.h"
#include "i18n/language_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <utility>

namespace teshhd::i18n {

namespace {

const QByteArray kBom("\xEF\xBB\xBF");
const QString kTranslationOpen = QStringLiteral("<Translation>");
const QString kFormOpen = QStringLiteral("<Form1>");
const QString kFormClose = QStringLiteral("</Form1>");
const QString kTranslationClose = QStringLiteral("</Translation>");
const QString kTail = QStringLiteral("\"/>");

// Language files are a few dozen kilobytes; anything far larger is not one.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

// Blanks in the old single-byte sense: every character up to the space.
bool isBlank(QChar c) {
    return c.unicode() <= 0x20;
}

QString trimmedBlanks(const QString& s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.mid(begin, end - begin);
}

bool isBlankLine(const QString& s) {
    for (QChar c : s)
        if (!isBlank(c)) return false;
    return true;
}

// Without a byte-order mark the file is in the single-byte code page.
QString decode(const QByteArray& bytes) {
    if (bytes.startsWith(kBom)) return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    return QString::fromStdString(
        text::cp1252ToUtf8(std::string_view(bytes.constData(), size_t(bytes.size()))));
}

// The text as the single-byte code page keeps it: characters it lacks become '?'.
QString narrowed(const QString& s) {
    return QString::fromStdString(text::cp1252ToUtf8(text::utf8ToCp1252(s.toStdString())));
}

// Lines end with CR LF, LF or CR; a line break at the very end opens no further line.
QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) lines.append(text.mid(start));
    return lines;
}

BuilderLoad refused(BuilderLoadStatus status, const QString& detail) {
    BuilderLoad load;
    load.status = status;
    load.detail = detail;
    return load;
}

QString atLine(qsizetype index, const QString& what) {
    return QStringLiteral("Line %1: %2").arg(index + 1).arg(what);
}

QString expected(const QString& frameLine) {
    return QStringLiteral("expected \"%1\"").arg(frameLine);
}

} // namespace

QString BuilderRow::label() const {
    QString s = trimmedBlanks(head);
    if (s.startsWith(u'<')) s.remove(0, 1);
    const qsizetype equals = s.indexOf(u'=');
    if (equals >= 0) s.truncate(equals);
    return trimmedBlanks(s);
}

BuilderLoad LanguageBuilder::makeListOrig(const QByteArray& bytes) {
    QStringList lines = splitLines(decode(bytes));
    // Blank lines after the frame would otherwise turn the closing lines into entries.
    while (!lines.isEmpty() && isBlankLine(lines.last()))
        lines.removeLast();

    const qsizetype n = lines.size();
    if (n < 4)
        return refused(BuilderLoadStatus::WrongFrame,
                       QStringLiteral("the file has %1 lines; the frame alone takes four").arg(n));
    const std::pair<qsizetype, QString> frame[] = {
        {0, kTranslationOpen}, {1, kFormOpen}, {n - 2, kFormClose}, {n - 1, kTranslationClose}};
    for (const auto& [index, text] : frame)
        if (trimmedBlanks(lines[index]) != text)
            return refused(BuilderLoadStatus::WrongFrame, atLine(index, expected(text)));

    BuilderLoad load;
    QList<BuilderRow> rows;
    for (qsizetype i = 2; i < n - 2; ++i) {
        if (isBlankLine(lines[i])) continue;
        const QString line = narrowed(lines[i]);
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            return refused(BuilderLoadStatus::BadLine, atLine(i, QStringLiteral("no \"=\"")));
        // The text starts after the character that follows "=", the opening double quote.
        const QString rest = line.mid(equals + 2);
        const qsizetype close = rest.indexOf(QStringLiteral("/>"));
        if (close < 0)
            return refused(BuilderLoadStatus::BadLine,
                           atLine(i, QStringLiteral("no \"/>\" closes the entry")));
        const qsizetype end = close > 0 && rest[close - 1] == u'"' ? close - 1 : close;
        QString text = rest.left(end);
        if (text.size() > kMaxText) {
            text.truncate(kMaxText);
            load.cutRows.append(rows.size());
        }
        if (line != lines[i]) load.lossyRows.append(rows.size());
        text = trimmedBlanks(text);
        rows.append({false, text, text, line.left(equals + 2), kTail});
    }
    rows_ = std::move(rows);
    modified_ = false;
    return load;
}

BuilderLoad LanguageBuilder::makeListOrigFromFile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return refused(BuilderLoadStatus::Unreadable,
                       QStringLiteral("Cannot open \"%1\": %2").arg(name, in.errorString()));
    const QByteArray bytes = in.read(kMaxFileSize + 1);
    if (in.error() != QFileDevice::NoError)
        return refused(BuilderLoadStatus::Unreadable,
                       QStringLiteral("Cannot read \"%1\": %2").arg(name, in.errorString()));
    if (bytes.size() > kMaxFileSize)
        return refused(BuilderLoadStatus::Unreadable,
                       QStringLiteral("\"%1\" is too large for a language file").arg(name));
    return makeListOrig(bytes);
}

BuilderLoad LanguageBuilder::makeListOrigBuiltIn() {
    return makeListOrig(builtInEnglishFile());
}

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

QStringList LanguageBuilder::lines() const {
    QStringList out{kTranslationOpen, kFormOpen};
    for (const BuilderRow& r : rows_)
        out.append(r.line());
    out.append(kFormClose);
    out.append(kTranslationClose);
    return out;
}

QByteArray LanguageBuilder::fileBytes() const {
    QString text;
    for (const QString& line : lines()) {
        text += line;
        text += QStringLiteral("\r\n");
    }
    const std::string bytes = text::utf8ToCp1252(text.toStdString());
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

bool LanguageBuilder::save(const QString& path, QString* error) {
    QString ignored;
    QString& message = error ? *error : ignored;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        message = QStringLiteral("Cannot write \"%1\": %2").arg(path, out.errorString());
        return false;
    }
    const QByteArray bytes = fileBytes();
    if (out.write(bytes) != bytes.size() || !out.commit()) {
        message = QStringLiteral("Cannot write \"%1\": %2").arg(path, out.errorString());
        return false;
    }
    modified_ = false;
    return true;
}

QString LanguageBuilder::unsavableCharacters(const QString& text) {
    QString out;
    QList<char32_t> seen;
    for (char32_t cp : text.toUcs4()) {
        const QString one = QString::fromUcs4(&cp, 1);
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
