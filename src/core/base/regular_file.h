// Whether a path names something other than a regular file.
#pragma once

#include <QString>

namespace teshhd {

// True for an existing folder, pipe, device or socket (a link counts as what it points to):
// reading one could wait for ever or read what no file holds, so readers refuse it before
// opening. A path that does not exist is not irregular: opening it reports that.
bool isIrregularFile(const QString& path);

} // namespace teshhd
