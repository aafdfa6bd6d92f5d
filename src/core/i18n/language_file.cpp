#include "i18n/language_file.h"

#include "base/cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace teshhd::i18n {

namespace {

const QByteArray kBom("\xEF\xBB\xBF");
const QString kTranslationOpen = QStringLiteral("<Translation>");
const QString kFormOpen = QStringLiteral("<Form1>");
const QString kFormClose = QStringLiteral("</Form1>");
const QString kTranslationClose = QStringLiteral("</Translation>");

// Language files are a few dozen kilobytes; anything far larger is not one.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// Without a byte-order mark the file is in the single-byte code page.
QString decode(const QByteArray& bytes) {
    if (bytes.startsWith(kBom)) return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    return QString::fromStdString(
        text::cp1252ToUtf8(std::string_view(bytes.constData(), size_t(bytes.size()))));
}

// Leading blanks are allowed on every line; trailing blanks and the CR of CR LF are dropped.
QString stripped(const QString& line) {
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && isBlank(line[begin]))
        ++begin;
    while (end > begin && (isBlank(line[end - 1]) || line[end - 1] == u'\r'))
        --end;
    return line.mid(begin, end - begin);
}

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

QString atLine(qsizetype index, const QString& what) {
    return QStringLiteral("Line %1: %2").arg(index + 1).arg(what);
}

QString expected(const QString& frameLine) {
    return QStringLiteral("expected \"%1\"").arg(frameLine);
}

// '<' name blanks property '="' text '"/>', the text running up to the last double quote.
std::optional<LanguageEntry> parseEntry(const QString& line, QString* why) {
    if (!line.startsWith(u'<')) {
        *why = QStringLiteral("an entry must start with \"<\"");
        return std::nullopt;
    }
    const qsizetype nameEnd = line.indexOf(u' ', 1);
    if (nameEnd < 0) {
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
    if (!isName(property)) {
        *why = QStringLiteral("expected a property name followed by \"=\"");
        return std::nullopt;
    }
    const qsizetype open = equals + 1;
    if (open >= line.size() || line[open] != u'"') {
        *why = QStringLiteral("expected a double quote after \"=\"");
        return std::nullopt;
    }
    const qsizetype close = line.lastIndexOf(u'"');
    if (close <= open || QStringView(line).mid(close + 1).trimmed() != u"/>") {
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

    QStringList lines = decode(bytes).split(u'\n');
    for (QString& line : lines)
        line = stripped(line);
    const qsizetype count = lines.size();
    auto nextFilled = [&](qsizetype from) {
        while (from < count && lines[from].isEmpty())
            ++from;
        return from;
    };
    auto previousFilled = [&](qsizetype from) {
        while (from >= 0 && lines[from].isEmpty())
            --from;
        return from;
    };

    const qsizetype translation = nextFilled(0);
    if (translation == count) {
        message = atLine(0, QStringLiteral("the file is empty; ") + expected(kTranslationOpen));
        return std::nullopt;
    }
    if (lines[translation] != kTranslationOpen) {
        message = atLine(translation, expected(kTranslationOpen));
        return std::nullopt;
    }
    const qsizetype form = nextFilled(translation + 1);
    if (form == count || lines[form] != kFormOpen) {
        message = atLine(form, expected(kFormOpen));
        return std::nullopt;
    }
    const qsizetype last = previousFilled(count - 1);
    if (last == form || lines[last] != kTranslationClose) {
        message = atLine(last == form ? form + 1 : last,
                         expected(kTranslationClose) + QStringLiteral(" as the last line"));
        return std::nullopt;
    }
    const qsizetype formClose = previousFilled(last - 1);
    if (formClose == form || lines[formClose] != kFormClose) {
        message =
            atLine(formClose == form ? form + 1 : formClose,
                   expected(kFormClose) + QStringLiteral(" before \"") + kTranslationClose + u'"');
        return std::nullopt;
    }

    LanguageFile file;
    for (qsizetype i = form + 1; i < formClose; ++i) {
        if (lines[i].isEmpty()) continue;
        QString why;
        std::optional<LanguageEntry> entry = parseEntry(lines[i], &why);
        if (!entry) {
            message = atLine(i, why);
            return std::nullopt;
        }
        file.entries.append(std::move(*entry));
    }
    return file;
}

std::optional<LanguageFile> readLanguageFile(const QString& path, QString* error) {
    QString ignored;
    QString& message = error ? *error : ignored;
    const QString name = QFileInfo(path).fileName();

    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        message = QStringLiteral("Cannot open \"%1\": %2").arg(name, in.errorString());
        return std::nullopt;
    }
    if (in.size() > kMaxFileSize) {
        message = QStringLiteral("\"%1\" is too large for a language file").arg(name);
        return std::nullopt;
    }
    const QByteArray bytes = in.read(kMaxFileSize + 1);
    if (in.error() != QFileDevice::NoError) {
        message = QStringLiteral("Cannot read \"%1\": %2").arg(name, in.errorString());
        return std::nullopt;
    }
    if (bytes.size() > kMaxFileSize) {
        message = QStringLiteral("\"%1\" is too large for a language file").arg(name);
        return std::nullopt;
    }
    std::optional<LanguageFile> file = parseLanguageFile(bytes, &message);
    if (!file) message = QStringLiteral("%1: %2").arg(name, message);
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
        text.replace(u'\r', u' ').replace(u'\n', u' ');
        line(QStringLiteral("<%1 %2=\"%3\"/>").arg(e.control, e.property, text));
    }
    line(kFormClose);
    line(kTranslationClose);
    if (utf8Bom) return kBom + out.toUtf8();
    const std::string bytes = text::utf8ToCp1252(out.toStdString());
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

} // namespace teshhd::i18n
