// Program start: command line, program folder check, main window, optional file to open.
#pragma once

namespace teshhd::gui {

// Runs the editor inside an existing QApplication; returns the process exit code.
int runEditor();

} // namespace teshhd::gui
