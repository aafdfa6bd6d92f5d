// The channel removal routine: frees channel slots and takes them out of the order lists.
#pragma once

#include "database/database.h"

#include <span>

namespace teshhd {

// Frees channel slot c: the record is zeroed with isUsed 0 and satId and tpIndex 0xFFFF, and
// the first entry naming c is taken out of the TV list, the radio list and each favourite
// list (later entries move up, the count drops by one, -1 fills the freed position).
// channelCount is the caller's to lower. False when c is no channel slot.
bool removeChannel(Database& db, int c);

// The routine for several slots at once, with one pass over each list: the same result as
// removing them one by one. A slot named twice is removed once. Returns the number of slots
// removed (each was in use), by which the caller lowers channelCount.
int removeChannels(Database& db, std::span<const int> chosen);

// Lowers channelCount by n, never below 0.
void lowerChannelCount(Database& db, int n);

} // namespace teshhd
