// Pairs the channels of the open database with those of a reference, in three passes.
#pragma once

#include "reference/reference.h"

#include <vector>

namespace teshhd {

// The five counts an application of a reference reports.
struct ReferenceCounts {
    int byTransponder = 0;  // paired on transponder and service id
    int bySatellite = 0;    // paired on satellite and service id
    int byName = 0;         // paired on satellite and name
    int notInReference = 0; // channels of the database left unpaired
    int notFound = 0;       // channels of the reference left unpaired
    bool operator==(const ReferenceCounts&) const = default;
};

struct ReferencePairing {
    std::vector<int> inSlots;      // the database's channels in use, in slot order
    std::vector<int> partnerOfIn;  // per channel of inSlots: its reference channel, -1 when none
    std::vector<int> partnerOfRef; // per reference channel: its index in inSlots, -1 when none
    ReferenceCounts counts;
};

// Pairs the channels in use of `db` (every slot, in slot order) with the reference's; each
// channel pairs at most once. Three passes, each pairing the k-th unpaired reference channel
// carrying a key with the k-th unpaired channel of `db` carrying the same key, in their
// orders: (transponder identity, service id), then (satellite identity, service id), then
// (satellite identity, name trimmed and compared without regard to case). A channel takes
// part only in the passes it has every part of the key for (what identitiesOf names); an empty
// name is no key.
ReferencePairing pairWithReference(const Database& db, const Reference& ref);

} // namespace teshhd
