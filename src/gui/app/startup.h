// Program start: the command line and its answers that need no window.
#pragma once

#include <QCommandLineParser>
#include <optional>

namespace teshhd::gui {

// "--help" and "--version" answered before any window system is needed; no value when the
// command line asks for neither.
std::optional<int> answerWithoutWindow(int argc, char** argv);

// The application's name and version. No display name is set: the window manager would
// append it to every window's title, which shows its own caption only.
void nameApplication();

// The editor's command line: --home DIR and an optional file to open.
void describeCommandLine(QCommandLineParser& parser);
const QCommandLineOption& homeOption();

} // namespace teshhd::gui
