// The subcommands, one factory per command.
#pragma once

#include "command.h"

namespace teshhd::cli {

std::unique_ptr<Command> makeInfoCommand();
std::unique_ptr<Command> makeResaveCommand();
std::unique_ptr<Command> makeNewCommand();
std::unique_ptr<Command> makeListCommand();

} // namespace teshhd::cli
