// The folder a file dialog of a command starts in: the open file's, or the program folder.
#pragma once

#include <QString>

namespace teshhd {
class Document;
}

namespace teshhd::gui {

struct ProgramFolders;

// The folder of the open file; the program folder while nothing is open or the database is
// new (it has no folder of its own).
QString dialogFolder(const Document& doc, const ProgramFolders& folders);

} // namespace teshhd::gui
