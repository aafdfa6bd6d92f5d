// Where the program keeps its files: the program folder, its two sub-folders and the settings.
#pragma once

#include <QString>

namespace teshhd::gui {

struct ProgramFolders {
    QString home;         // the program folder
    QString languageDir;  // home/LanguageHD
    QString sourceDir;    // home/SourceHD
    QString settingsFile; // TeshHD408.ini

    // The program folder `home` with the settings file inside it (a portable copy, tests).
    static ProgramFolders portable(const QString& home);
    // The folders of a start without --home: see forProgram(), with the executable's folder,
    // the user's data folder (~/.local/share/teshhd) and configuration folder (~/.config/teshhd).
    static ProgramFolders standard();
    // The program folder is `programDir` (a build tree, a copy unpacked anywhere) unless the
    // program is installed (`programDir` is the bin/ folder of a prefix whose share/teshhd
    // exists) or `programDir` cannot be written: then it is `userDataDir`, so that every
    // user of an installed copy has folders of their own. The settings file is in `configDir`.
    static ProgramFolders forProgram(const QString& programDir, const QString& userDataDir,
                                     const QString& configDir);

    // Creates the program folder if missing and the two sub-folders, and proves the program
    // folder can be written. False when the program cannot run from there.
    bool prepare() const;
};

} // namespace teshhd::gui
