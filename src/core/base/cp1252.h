// Windows-1252 <-> UTF-8 conversion and upper-casing inside Windows-1252.
#pragma once

#include <string>
#include <string_view>

namespace teshhd::text {

// Every byte maps to a character; the five unassigned bytes map to U+FFFD.
std::string cp1252ToUtf8(std::string_view bytes);
// Characters without a Windows-1252 form become '?'; malformed UTF-8 bytes too.
std::string utf8ToCp1252(std::string_view utf8);
// Upper-cases letters that have an upper-case form inside Windows-1252 (e -> E, é -> É).
std::string upperCp1252(std::string_view bytes);
// Case-insensitive comparison inside Windows-1252: <0, 0, >0.
int compareNoCaseCp1252(std::string_view a, std::string_view b);
// Removes blanks and control characters (bytes up to 0x20) from both ends.
std::string_view trimmed(std::string_view s);

} // namespace teshhd::text
