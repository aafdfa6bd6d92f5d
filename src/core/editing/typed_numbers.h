// Numbers typed into the editors' fields, read without ever wrapping or guessing.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace teshhd {

// A decimal number as typed: digits with at most one decimal separator, blanks around it
// ignored, no sign. Returns the value times 10^scale cut toward zero (19.25 with scale 1 gives
// 192), or nothing when the text is empty, unreadable or the value exceeds `max`.
std::optional<uint64_t> readScaled(std::string_view text, char separator, int scale, uint64_t max);

// A whole number as typed (digits only, blanks around it ignored) no greater than `max`.
std::optional<uint64_t> readWhole(std::string_view text, uint64_t max);

} // namespace teshhd
