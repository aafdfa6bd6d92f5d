// Program start: command line, program folder check, main window, optional file to open.
#pragma once

#include <optional>

namespace teshhd::gui {

// "--help" and "--version" answered before any window system is needed; no value when the
// command line asks for neither.
std::optional<int> answerWithoutWindow(int argc, char** argv);

// Runs the editor inside an existing QApplication; returns the process exit code.
int runEditor();

} // namespace teshhd::gui
