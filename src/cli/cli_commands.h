// The subcommands of teshhd-cli.
#pragma once

#include <QStringList>

namespace teshhd::cli {

// Exit status: 0 done, 1 usage error, 2 refused.
int run(const QStringList& args);

} // namespace teshhd::cli
