// teshhd-cli list: prints the main list of a container in one display mode.
#pragma once

#include <QStringList>

namespace teshhd::cli {

// list FILE [--mode M] [--sat S] [--tp T] [--page all|tv|radio] [--search TEXT]
//      [--rule 0|1|2] [--decimal]; exit 0, 1 on a usage error, 2 when the file is refused.
int listCommand(const QStringList& args);

} // namespace teshhd::cli
