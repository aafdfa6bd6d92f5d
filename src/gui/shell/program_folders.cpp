/*
 * Works out which folder the program runs from and where its settings file lies. The factories
 * build their paths through under() and create no folders; prepare() does that and must succeed
 * before the folders are used. Writability is tested by really creating a file.
 */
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
    // An absolute path keeps the folders fixed if the working directory changes later.
    f.home = QDir::cleanPath(QFileInfo(home).absoluteFilePath());
    f.languageDir = f.home + QStringLiteral("/LanguageHD");
    f.sourceDir = f.home + QStringLiteral("/SourceHD");
    return f;
}

// A folder on a read-only medium, or one of another user, exists but refuses new files.
bool acceptsNewFiles(const QString& dir) {
    // Qt replaces the X's with a unique ending, and the file is removed when probe goes out of
    // scope.
    QTemporaryFile probe(dir + QStringLiteral("/.teshhd-probe-XXXXXX"));
    return probe.open();
}

// The bin/ folder of an installation prefix: the package and `cmake --install` put the
// shared files beside it, in share/teshhd.
bool isInstalledBinDir(const QString& dir) {
    const QDir bin(dir);
    // /usr/bin counts when /usr/share/teshhd is a folder; a bin folder without that neighbour does
    // not.
    return bin.dirName() == QLatin1String("bin") &&
           QFileInfo(bin.filePath(QStringLiteral("../share/teshhd"))).isDir();
}

} // namespace

ProgramFolders ProgramFolders::portable(const QString& home) {
    ProgramFolders f = under(home);
    f.settingsFile = f.home + QLatin1Char('/') + QLatin1String(kSettingsName);
    return f;
}

ProgramFolders ProgramFolders::standard() {
    return forProgram(QCoreApplication::applicationDirPath(),
                      QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation),
                      QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

ProgramFolders ProgramFolders::forProgram(const QString& programDir, const QString& userDataDir,
                                          const QString& configDir) {
    // The installed test comes first, so an installed copy uses the user's folder even where bin/
    // is writable.
    const bool own = !isInstalledBinDir(programDir) && acceptsNewFiles(programDir);
    ProgramFolders f = under(own || userDataDir.isEmpty() ? programDir : userDataDir);
    f.settingsFile = configDir + QLatin1Char('/') + QLatin1String(kSettingsName);
    return f;
}

bool ProgramFolders::prepare() const {
    QDir dir;
    if (!dir.mkpath(home) || !QFileInfo(home).isDir()) return false;
    if (!dir.mkpath(languageDir) || !dir.mkpath(sourceDir)) return false;
    return acceptsNewFiles(home);
}

} // namespace teshhd::gui
