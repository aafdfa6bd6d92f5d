#include "shell/program_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace teshhd::gui {

namespace {

const char* const kSettingsName = "TeshHD408.ini";

ProgramFolders under(const QString& home) {
    ProgramFolders f;
    f.home = QDir::cleanPath(QFileInfo(home).absoluteFilePath());
    f.languageDir = f.home + QStringLiteral("/LanguageHD");
    f.sourceDir = f.home + QStringLiteral("/SourceHD");
    return f;
}

} // namespace

ProgramFolders ProgramFolders::portable(const QString& home) {
    ProgramFolders f = under(home);
    f.settingsFile = f.home + QLatin1Char('/') + QLatin1String(kSettingsName);
    return f;
}

ProgramFolders ProgramFolders::standard() {
    ProgramFolders f = under(QCoreApplication::applicationDirPath());
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    f.settingsFile = config + QLatin1Char('/') + QLatin1String(kSettingsName);
    return f;
}

bool ProgramFolders::prepare() const {
    QDir dir;
    if (!dir.mkpath(home) || !QFileInfo(home).isDir()) return false;
    if (!dir.mkpath(languageDir) || !dir.mkpath(sourceDir)) return false;
    // A folder on a read-only medium exists but refuses new files.
    QTemporaryFile probe(home + QStringLiteral("/.teshhd-probe-XXXXXX"));
    return probe.open();
}

} // namespace teshhd::gui
