// Text helpers of the Internet update over Windows-1252 texts taken from web pages.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace teshhd::update {

// Removes codes up to U+0020 and the no-break space (0xA0) from both ends.
std::string_view trimWeb(std::string_view s);
// Letters upper-cased inside Windows-1252; lower-cased for ASCII and Latin-1 letters.
std::string upperWeb(std::string_view s);
std::string lowerWeb(std::string_view s);
bool equalsNoCaseAscii(std::string_view a, std::string_view b);
// One or more ASCII digits and nothing else, at most nine of them.
bool isWholeNumber(std::string_view s);
// A decimal integer (optional sign, digits) within 32 bits; nothing for any other text.
std::optional<long> parseInteger(std::string_view s);
// A decimal number (optional sign, digits, optional "." and digits); nothing for other text.
std::optional<double> parseNumber(std::string_view s);
// &, < and " written as &amp;, &lt; and &quot; for an XML attribute value.
std::string xmlAttribute(std::string_view s);

} // namespace teshhd::update
