// The used channels of one scan, in slot order, bucketed by the satellite slot they name.
#pragma once

#include "database/database.h"

#include <array>
#include <vector>

namespace teshhd {

// One scan gives the same channels in the same order as one scan per satellite would.
struct ChannelBuckets {
    explicit ChannelBuckets(const Database& db);
    std::vector<int> all; // every used channel of the scan
    std::array<std::vector<int>, layout::kMaxSatellites> bySatellite; // satId 0..79 only
};

} // namespace teshhd
