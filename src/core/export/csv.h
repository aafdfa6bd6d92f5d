// Comma-separated text of a table as the SD converter reads it.
#pragma once

#include "export/text_table.h"

#include <string>
#include <string_view>

namespace teshhd::exports {

// One field: an empty field is "" (two double quotes); a double quote is doubled; a field
// holding a double quote, a comma or a line break is enclosed in double quotes. A line break
// becomes the byte 0x0B: every CR is dropped and every LF replaced.
std::string csvField(std::string_view utf8);
// The whole text: the UTF-8 byte-order mark, then one line per row, fields joined by ",",
// every line (the last too) ended by CR LF.
std::string csvText(const TextTable& table);

} // namespace teshhd::exports
