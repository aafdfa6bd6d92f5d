// teshhd-cli: the editor's commands without a window.
#pragma once

#include <QStringList>

namespace teshhd::cli {

// Runs one command line (without the program name); returns the exit status.
int run(const QStringList& args);

} // namespace teshhd::cli
