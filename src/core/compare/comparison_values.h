// The values of the fields a comparison names, as short texts to show old and new side by side.
#pragma once

#include "compare/comparison.h"

#include <string>

namespace teshhd {

// The value of one field (one bit of the kind's field enum) of an item, UTF-8. Identifiers
// and PIDs follow the list's hexadecimal or `decimal` form. A slot that names no record, or
// a bit that is not one field, gives an empty text.
std::string satelliteFieldText(const Database& db, int k, uint32_t field);
std::string transponderFieldText(const Database& db, TpSlot slot, uint32_t field);
std::string channelFieldText(const Database& db, int c, uint32_t field, bool decimal);

} // namespace teshhd
