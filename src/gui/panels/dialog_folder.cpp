#include "panels/dialog_folder.h"

#include "document/document.h"
#include "shell/program_folders.h"

#include <QFileInfo>

namespace teshhd::gui {

QString dialogFolder(const Document& doc, const ProgramFolders& folders) {
    if (!doc.loaded() || doc.isNew() || doc.filePath().isEmpty()) return folders.home;
    const QFileInfo file(doc.filePath());
    // A relative name is taken from where the program runs, which says nothing of the file.
    return file.isAbsolute() ? file.absolutePath() : folders.home;
}

} // namespace teshhd::gui
