// The invariants every editing command keeps, checked by the fuzz targets and the randomised
// window test. A broken one throws BrokenInvariant with its name.
#pragma once

#include "document/document.h"

#include <stdexcept>

namespace teshhd::test {

struct BrokenInvariant : std::logic_error {
    using std::logic_error::logic_error;
};
inline void require(bool ok, const char* what) {
    if (!ok) throw BrokenInvariant(what);
}

// In-use channels (isUsed set, satId and tpIndex 0 or more) over the whole table.
int inUseChannels(const Database& db);

// The channel table as the rebuild leaves it: in-use records normalised (isUsed 1, crypted
// following casCount), free records cleared, channelCount counting the in-use channels, the
// TV and radio lists holding the in-use channels of their kind in slot order (the first 8,000
// and 2,000) with -1 behind their counts.
void checkRebuiltTable(const Database& db);

// TV or radio list at any time: within its capacity, each entry below the count an in-use
// channel of the list's kind, named once.
void checkOrderList(const Database& db, ConstChannelList list, bool radio);

// Favourite lists: at most 500 entries, each below the count naming a channel in use
// (`strict`) or with isUsed set (what the load's recount keeps), -1 behind the count.
void checkFavouriteLists(const Database& db, bool strict);

// Favourite views: every row names a channel in use.
void checkFavouriteViews(const Document& doc);

// Block k's tpCount is at most 200 and its tpOrder names each slot 0..tpCount-1 once among
// positions 0..tpCount-1.
bool tpOrderSound(const Database& db, int k);
// The blocks whose tpOrder is not sound.
int unsoundBlocks(const Database& db);

// What every command leaves: channelCount counting the channels in use, the TV and radio lists
// and the favourite lists naming only channels in use (each once), the favourite views naming
// channels in use.
void checkEditInvariants(const Document& doc);

} // namespace teshhd::test
