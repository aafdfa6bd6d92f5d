// Where an export (a file that is not a container) may be written: never over the database it
// is made from, and never under a container's name.
#pragma once

#include "base/message.h"

#include <QString>
#include <optional>

namespace teshhd::exports {

// Whether `a` and `b` name the same existing file, also through a link (the same device and
// inode; where there are none, the same canonical path).
bool isSameFile(const QString& a, const QString& b);

// Whether `path` ends in ".zcl", in any case.
bool hasContainerName(const QString& path);

// Why `target` may not receive an export of the database read from `source` (empty when the
// database has no file, as after "New empty file"): it is that file, or it has a container's
// name. Nothing when the export may be written there.
std::optional<Message> exportTargetRefusal(const QString& target, const QString& source);

} // namespace teshhd::exports
