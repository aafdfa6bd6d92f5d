// The channel removal routine: frees channel slots, takes them out of the order lists and
// lowers channelCount.
#pragma once

#include "database/database.h"

#include <span>

namespace teshhd {

// Frees the chosen channel slots with one pass over each list. Each freed record is zeroed
// with isUsed 0 and satId and tpIndex 0xFFFF, and the first entry naming it is taken out of
// the TV list, the radio list and each favourite list (later entries move up, the count drops
// by one, -1 fills the freed position): the same result as freeing them one by one. A slot
// named twice is freed once; entries that are no channel slot are skipped. channelCount drops
// by the number of freed slots that were in use (never below 0); that number is returned.
int freeChannels(Database& db, std::span<const int> chosen);

// freeChannels for one slot. False when c is no channel slot.
bool freeChannel(Database& db, int c);

} // namespace teshhd
