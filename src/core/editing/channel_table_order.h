// Rewriting the channel table in a given order, every list following its channels.
#pragma once

#include "database/database.h"

#include <span>

namespace teshhd {

// Moves the record of channel slot order[i] to slot i and zero-fills every slot behind the
// last one taken; channelCount becomes the number taken. Entries that are no channel slot, or
// repeat an earlier one, are skipped. The TV, radio and favourite lists follow: each entry is
// renumbered to its channel's new slot, and entries of channels not taken leave their list
// (the ones behind move up, -1 fills the positions freed, the count drops).
void reorderChannelTable(Database& db, std::span<const int> order);

} // namespace teshhd
