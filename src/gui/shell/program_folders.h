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
    // The executable's folder, with the settings file in the user's configuration folder.
    static ProgramFolders standard();

    // Creates the program folder if missing and the two sub-folders, and proves the program
    // folder can be written. False when the program cannot run from there.
    bool prepare() const;
};

} // namespace teshhd::gui
