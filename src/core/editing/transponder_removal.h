// The transponder removal routine: takes one transponder out of a satellite's block and
// keeps the channels' references and the block's order list consistent.
#pragma once

#include "database/database.h"

namespace teshhd {

// Whether channel c belongs to satellite slot s: its satId equals the low 16 bits of the
// satellite record's satId.
bool isChannelOfSatellite(const Database& db, int c, int s);

// Whether an in-use channel of satellite s refers to transponder slot t.
bool transponderHasChannels(const Database& db, int s, int t);

// Removes transponder slot b of satellite s (b below the block's tpCount). With `withChannels`
// the channels tuned to it are removed first (channel removal routine, channelCount lowered).
// Channels of s on later slots move down one slot with their transponders; the last slot is
// freed and tpCount drops by one. In tpOrder the first position holding b (position b when
// none does) is taken out, values above b are lowered by one and the freed last position gets
// 0, so the order names each remaining transponder once. Returns the channels removed.
int removeTransponder(Database& db, int s, int b, bool withChannels);

} // namespace teshhd
