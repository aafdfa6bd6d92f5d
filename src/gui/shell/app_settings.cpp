/*
 * Loads and stores the settings file and turns its raw values into ones the window can use.
 * Reading only trims the host and the two addresses; they are checked later, when siteHost,
 * forumAddress or mailAddress is called, and an unusable address comes back as an empty QUrl.
 */
#include "shell/app_settings.h"

#include "text/site_address.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace teshhd::gui {

QString siteHost(const AppSettings& s) {
    QString h = s.host.trimmed();
    if (h.contains(QLatin1String("://"))) h = QUrl(h).authority();
    while (h.endsWith(QLatin1Char('/')))
        h.chop(1);
    if (!h.isEmpty()) return h;
    return QString::fromLatin1(text::kDefaultSiteHost.data(),
                               qsizetype(text::kDefaultSiteHost.size()));
}

QUrl forumAddress(const AppSettings& s) {
    const QString value = s.forum.trimmed();
    // Refused up front because fromUserInput is lenient and tries to make an address out of nearly
    // any text.
    if (value.isEmpty() || value.contains(QLatin1Char(' '))) return {};
    const QUrl url = QUrl::fromUserInput(value);
    const QString scheme = url.scheme();
    // fromUserInput adds a scheme where none is given, but it can also yield a file or ftp
    // address, hence the check of host and scheme on its result.
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}

QUrl mailAddress(const AppSettings& s) {
    QString value = s.mail.trimmed();
    if (value.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) value = value.mid(7);
    const qsizetype at = value.indexOf(QLatin1Char('@'));
    // One '@' with text on both sides, nothing that would end the address or add headers.
    if (at <= 0 || at == value.size() - 1 || value.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return {};
    for (QChar c : value)
        if (c.isSpace() || c == QLatin1Char('?') || c == QLatin1Char('&') ||
            c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char(','))
            return {};
    // Built from parts, so that path() later gives back exactly the address without its scheme.
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(value);
    return url.isValid() ? url : QUrl();
}

int skinFromSetting(const QString& value) {
    if (value.contains(QLatin1String("#3"))) return 3;
    if (value.contains(QLatin1String("#2"))) return 2;
    return 1;
}

QString skinSetting(int skin) {
    // A number outside 1 to 3 is stored as "#1", the same skin that skinFromSetting falls back to.
    return QStringLiteral("#%1").arg(skin >= 1 && skin <= 3 ? skin : 1);
}

void rememberRecent(AppSettings& s, const QString& path) {
    // Made absolute first, so that a file opened by a relative and by a full path is one entry.
    // Removing before prepending moves a known file up: a, b, c with c opened again gives c, a, b.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    s.recent.removeAll(absolute);
    s.recent.prepend(absolute);
    while (s.recent.size() > kRecentFiles)
        s.recent.removeLast();
}

bool SettingsFile::read(AppSettings& out) const {
    const QFileInfo info(path_);
    // A missing file is no error: QSettings then has no values and the defaults are returned with
    // true.
    if (info.exists() && !info.isReadable()) return false;
    QSettings s(path_, QSettings::IniFormat);
    if (s.status() != QSettings::NoError) return false;
    // Filled aside and copied at the end, so a failed read leaves `out` untouched.
    AppSettings read;
    const QString lang = s.value(QStringLiteral("Section/Lang")).toString();
    if (!lang.isEmpty() && QFileInfo(lang).isFile()) read.lang = lang;
    read.skin = skinFromSetting(s.value(QStringLiteral("Skin/Skin")).toString());
    read.recent = s.value(QStringLiteral("Recent/Files")).toStringList().mid(0, kRecentFiles);
    read.geometry =
        QByteArray::fromBase64(s.value(QStringLiteral("Window/Geometry")).toString().toLatin1());
    read.host = s.value(QStringLiteral("Web/Host")).toString().trimmed();
    read.forum = s.value(QStringLiteral("About/Forum")).toString().trimmed();
    read.mail = s.value(QStringLiteral("About/Mail")).toString().trimmed();
    out = read;
    return true;
}

bool SettingsFile::write(const AppSettings& in) const {
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QSettings s(path_, QSettings::IniFormat);
    if (!s.isWritable()) return false;
    s.setValue(QStringLiteral("Section/Lang"), in.lang);
    s.setValue(QStringLiteral("Skin/Skin"), skinSetting(in.skin));
    // An empty list or geometry is not written, so what the file already holds for it stays.
    if (!in.recent.isEmpty()) s.setValue(QStringLiteral("Recent/Files"), in.recent);
    if (!in.geometry.isEmpty())
        s.setValue(QStringLiteral("Window/Geometry"), QString::fromLatin1(in.geometry.toBase64()));
    // Forces the write now; otherwise it would happen after the status had been asked for, and a
    // failure would go unreported.
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace teshhd::gui
