// The reference list: a plain UTF-8 text of ";"-separated fields, one line per channel, that
// a text editor or a spreadsheet can change.
#pragma once

#include "base/message.h"
#include "reference/reference.h"

#include <optional>
#include <string>
#include <string_view>

namespace teshhd {

// The heading line, exactly.
inline constexpr std::string_view kReferenceListHeading =
    "number;name;satellite;frequency;polarisation;symbol_rate;service_id;lock;favourites";

// Reads a reference list (UTF-8 with an optional BOM, LF or CR LF line ends, "#" comments,
// "#title;N;TEXT" lines, the heading, then one line per channel) into `out`, channels in the
// order of their numbers. A list that cannot be read leaves `out` as it was and returns the
// reason, starting "line N: " with the line where the problem is. Names and titles must exist
// in Windows-1252 and fit their 33-byte fields; a list holds at most 10,000 channels.
std::optional<Message> readReferenceList(std::string_view text, Reference& out);

// The reference as a list: a "#title" line for each title it has, the heading, then one line
// per channel numbered from 1 in its order; LF line ends, no BOM. A lock other than 0 is
// written 1. What the list cannot express is left empty: a satellite whose direction is
// neither N, W nor E (its transponder too), a transponder whose polarisation is not H, V, L
// or R.
std::string referenceListText(const Reference& ref);

} // namespace teshhd
