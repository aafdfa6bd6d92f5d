// The character-set bytes stored beside names, the new-channel mark among them.
#pragma once

#include <cstdint>

namespace teshhd::charset {

// Names as saved: satellite, transponder, channel and favourite list names, providers.
inline constexpr uint8_t kNormal = 2;
// providerCharSet of a channel added since the last save (by hand, update or import): the
// lists draw it bold until the save's rebuild turns it back to kNormal.
inline constexpr uint8_t kNewChannelMark = 18;
// Both character sets of a channel slot the rebuild clears.
inline constexpr uint8_t kCleared = 0;
// The titles of the TV and radio lists.
inline constexpr uint8_t kOrderListTitle = 17;

} // namespace teshhd::charset
