// The channel table rebuild: normalises channel records and rebuilds the derived lists.
#pragma once

#include "database/database.h"

namespace teshhd {

// State kept beside the database between rebuilds.
struct ChannelTableState {
    // Clear: the next rebuild recounts the favourite lists (cleared by every load).
    bool favouritesRecounted = false;
    // Up around the rebuild of a save or an import: in-use channels lose the "new" mark.
    bool statusReset = false;
    // Counters of the last rebuild.
    int tvClear = 0;
    int tvScrambled = 0;
    int radioClear = 0;
    int radioScrambled = 0;
    bool operator==(const ChannelTableState&) const = default;
};

// The silent rebuild. More in-use channels of one kind than the TV (8,000) or radio (2,000)
// list holds stay in use and counted, but only the first ones by slot enter the list.
void VerifyIntegrity(Database& db, ChannelTableState& state);

// Runs the rebuild with the status-reset request raised, lowering it afterwards.
void rebuildWithStatusReset(Database& db, ChannelTableState& state);

} // namespace teshhd
