// The settings file "TeshHD408.ini": the language file in use, the skin, the listing site,
// the maker's addresses, the files opened last and the window's place.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace teshhd::gui {

struct AppSettings {
    QString lang;  // full path of the language file; empty when none is set
    int skin = 1;  // 1, 2 or 3
    QString host;  // [Web] Host: the listing site's host ("name" or "name:port"); empty: default
    QString forum; // [About] Forum: the maker's support forum page; empty: none
    QString mail;  // [About] Mail: the maker's mail address; empty: none
    QStringList recent;  // files opened or saved last, newest first
    QByteArray geometry; // the main window's size and position
};

// Puts `path` first in the recent files, without repeats, keeping at most kRecentFiles.
constexpr int kRecentFiles = 8;
void rememberRecent(AppSettings& s, const QString& path);

// The listing site's host as the update and the U2C export use it: [Web] Host without blanks,
// a whole address cut to its host and port, trailing slashes dropped; the default host when
// nothing is left.
QString siteHost(const AppSettings& s);

// The maker's support forum page from [About] Forum: a web address (the scheme may be left
// out); empty when not set or not a web address, so that no other kind of link is opened.
QUrl forumAddress(const AppSettings& s);
// A new mail to the maker from [About] Mail ("name@host", "mailto:" optional); empty when not
// set or not a mail address.
QUrl mailAddress(const AppSettings& s);

// The skin a stored value selects: one containing "#3" selects 3, "#2" selects 2, else 1.
int skinFromSetting(const QString& value);
// The stored form of a skin: "#1", "#2" or "#3".
QString skinSetting(int skin);

class SettingsFile {
  public:
    explicit SettingsFile(QString path) : path_(std::move(path)) {}
    const QString& path() const { return path_; }

    // Reads [Section] Lang, [Skin] Skin, [Web] Host, [About] Forum and Mail, [Recent] Files and
    // [Window] Geometry; a language file that does not exist is not set.
    // False when the file cannot be read (out keeps the defaults then).
    bool read(AppSettings& out) const;
    // Writes Lang, Skin, the recent files and the window's place (Host, the addresses and other
    // keys stay as they are); false when the file cannot be written.
    bool write(const AppSettings& in) const;

  private:
    QString path_;
};

} // namespace teshhd::gui
