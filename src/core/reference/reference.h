// A reference: the channel order, favourite lists, names and locks a user kept, from an
// earlier container or a reference list, with what the pairing needs of each channel.
#pragma once

#include "database/database.h"
#include "document/document.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace teshhd {

// Where a channel is and its service id, as far as they are named: what the pairing keys on.
struct ChannelIdentity {
    int satellite = -1; // index into the satellite identities; -1 when the satellite is not named
    bool hasTransponder = false;
    uint32_t mhz = 0;
    uint16_t symbolRate = 0;
    uint32_t pol = 0;
    bool hasServiceId = false;
    uint16_t serviceId = 0;
    bool operator==(const ChannelIdentity&) const = default;
};

// One channel of a reference. Fields a reference list leaves empty are absent.
struct ReferenceChannel : ChannelIdentity {
    std::string name; // Windows-1252
    uint8_t lock = 0; // the minage byte a paired channel takes
    bool operator==(const ReferenceChannel&) const = default;
};

struct Reference {
    // The satellite identities the channels name, each once, in the order channels first
    // name them.
    std::vector<uint64_t> satellites;
    std::vector<ReferenceChannel> channels; // in the reference's order
    // Per favourite list: indexes into `channels`, in list order.
    std::array<std::vector<int>, layout::kFavouriteLists> favourites;
    // Per favourite list: its title (Windows-1252); none when the reference names none.
    std::array<std::optional<std::string>, layout::kFavouriteLists> titles;
    bool operator==(const Reference&) const = default;
};

// The identities of the in-use channels of a database (every slot, in slot order).
// `satellites` receives the satellite identities they name, each once, in the order the
// channels first name them; `channelSlots` each channel's slot. A satellite not in use, or a
// transponder not in use on it, is not named.
std::vector<ChannelIdentity> identitiesOf(const Database& db, std::vector<uint64_t>& satellites,
                                          std::vector<int>& channelSlots);

// The in-use channels of a database as identitiesOf names them, with their names and locks;
// no favourite lists or titles. `channelSlots` receives each channel's slot.
Reference channelsOf(const Database& db, std::vector<int>& channelSlots);

// The open database as a reference: its channels, the favourite lists as the next write-back
// of the favourite views would store them, and the ten titles.
Reference referenceOf(const Document& doc);

} // namespace teshhd
