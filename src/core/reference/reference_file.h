// References on disk: reading one from a container or a reference list, and writing the open
// database as a reference list.
#pragma once

#include "base/message.h"
#include "document/document.h"
#include "reference/reference.h"

#include <QString>
#include <optional>

namespace teshhd {

// A reference list is refused beyond this size; 10,000 channel lines take about 1 MB.
constexpr qint64 kMaxReferenceListBytes = 16 * 1024 * 1024;

// Whether a reference file is read as a container: its name ends in ".zcl" (any case).
bool isContainerName(const QString& path);

// Reads the reference in `path` into `out`: a container opened as the editor opens a file
// (without writing to it), or a reference list. A path that is not a regular file, a file
// that cannot be read, a container the editor refuses and a list that cannot be read (its
// message names the line) are refused; `out` is then left as it was.
std::optional<Refusal> loadReference(const QString& path, Reference& out);

// Writes the open database as a reference list to `path`, replacing it whole or not at all
// (a failed write names the device's reason and keeps the previous file). Refused when
// nothing is loaded, when `path` ends in ".zcl" (it would be read back as a container) and
// when it is the open database's own file, through a link too.
std::optional<Refusal> exportReferenceList(const Document& doc, const QString& path);

} // namespace teshhd
