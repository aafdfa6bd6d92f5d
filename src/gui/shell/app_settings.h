// The settings file "TeshHD408.ini": the language file in use, the skin and the listing site.
#pragma once

#include <QString>

namespace teshhd::gui {

struct AppSettings {
    QString lang; // full path of the language file; empty when none is set
    int skin = 1; // 1, 2 or 3
    QString host; // [Web] Host: the listing site's host ("name" or "name:port"); empty: default
};

// The skin a stored value selects: one containing "#3" selects 3, "#2" selects 2, else 1.
int skinFromSetting(const QString& value);
// The stored form of a skin: "#1", "#2" or "#3".
QString skinSetting(int skin);

class SettingsFile {
  public:
    explicit SettingsFile(QString path) : path_(std::move(path)) {}
    const QString& path() const { return path_; }

    // Reads [Section] Lang, [Skin] Skin and [Web] Host; a language file that does not exist is
    // not set.
    // False when the file cannot be read (out keeps the defaults then).
    bool read(AppSettings& out) const;
    // Writes Lang and Skin (other keys stay as they are); false when the file cannot be written.
    bool write(const AppSettings& in) const;

  private:
    QString path_;
};

} // namespace teshhd::gui
