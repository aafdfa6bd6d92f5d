/*
 * Turns a database into a reference whose channels are known by what they are, not by their slot.
 * identitiesOf collects the channels in use with satellite, transponder and service id, channelsOf
 * adds names and locks, and referenceOf adds the favourite lists and titles. The link between the
 * steps is channelSlots, parallel to the channels: entry i is the slot of channel i. referenceOf
 * inverts it to turn the slots in the favourite lists into channel indexes.
 */
#include "reference/reference.h"

#include "compare/identities.h"

#include <algorithm>

namespace teshhd {

using namespace layout;

std::vector<ChannelIdentity> identitiesOf(const Database& db, std::vector<uint64_t>& satellites,
                                          std::vector<int>& channelSlots) {
    std::vector<ChannelIdentity> out;
    satellites.clear();
    channelSlots.clear();
    // Slots the scan does not visit stay false and count as not in use.
    std::array<bool, kMaxSatellites> satUsed{};
    db.scanSatelliteRange([&](int k, bool used) { satUsed[size_t(k)] = used; });
    // Per satellite slot: its index in `satellites`, taken when a channel first names it.
    std::array<int, kMaxSatellites> satIndex;
    satIndex.fill(-1);
    auto satelliteIndex = [&](int k) {
        if (satIndex[size_t(k)] >= 0) return satIndex[size_t(k)];
        const uint64_t id = satelliteIdentity(db.satellite(k));
        // Two satellite slots with equal identities share one index: if slots 4 and 9 match and 4
        // comes first with index 0, 9 gets 0 too.
        auto at = std::find(satellites.begin(), satellites.end(), id);
        if (at == satellites.end()) at = satellites.insert(at, id);
        return satIndex[size_t(k)] = int(at - satellites.begin());
    };

    out.reserve(size_t(db.channelLimit()));
    channelSlots.reserve(size_t(db.channelLimit()));
    // Goes through the whole table, not just up to channelLimit, which serves only as a size
    // estimate for the reserves above.
    for (int c = 0; c < kMaxChannels; ++c) {
        const ConstChannel ch = db.channel(c);
        if (!ch.inUse()) continue;
        ChannelIdentity id;
        const int k = ch.satId(), t = ch.tpIndex();
        // The range test guards the array access. When the satellite is not in use, its
        // transponder is not looked at either, so only the service id identifies the channel.
        if (Database::isSatSlot(k) && satUsed[size_t(k)]) {
            id.satellite = satelliteIndex(k);
            if (Database::isTpSlot(t)) {
                const ConstTransponder tp = db.transponder(k, t);
                if (tp.inUse()) {
                    id.hasTransponder = true;
                    // Integer division drops the fraction: 11494750 gives 11494, so frequencies
                    // differing only below one MHz compare equal.
                    id.mhz = tp.frequency() / 1000;
                    id.symbolRate = tp.symbolRate();
                    id.pol = tp.pol();
                }
            }
        }
        id.hasServiceId = true;
        id.serviceId = ch.serviceId();
        out.push_back(id);
        channelSlots.push_back(c);
    }
    return out;
}

Reference channelsOf(const Database& db, std::vector<int>& channelSlots) {
    Reference ref;
    const std::vector<ChannelIdentity> ids = identitiesOf(db, ref.satellites, channelSlots);
    ref.channels.reserve(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        const ConstChannel ch = db.channel(channelSlots[i]);
        ReferenceChannel rc;
        // Assigning through the base reference sets only the identity part of rc; name and lock
        // follow separately.
        static_cast<ChannelIdentity&>(rc) = ids[i];
        rc.name = ch.servicename();
        rc.lock = ch.minage();
        ref.channels.push_back(std::move(rc));
    }
    return ref;
}

Reference referenceOf(const Document& doc) {
    const Database& db = doc.db();
    std::vector<int> channelSlots;
    Reference ref = channelsOf(db, channelSlots);
    // The inverse of channelSlots: with slots 3 and 7 in use, entry 7 holds 1, and slots without a
    // channel in use hold -1.
    std::vector<int> indexOf(size_t(kMaxChannels), -1);
    for (size_t i = 0; i < channelSlots.size(); ++i)
        indexOf[size_t(channelSlots[i])] = int(i);
    const auto lists = writtenFavourites(db, doc.favViews());
    for (int n = 0; n < kFavouriteLists; ++n) {
        for (int16_t slot : lists[size_t(n)]) {
            // The write-back keeps channels whose isUsed is set; a reference names those in use.
            const int i = Database::isChannelSlot(slot) ? indexOf[size_t(slot)] : -1;
            // Entries without an index are left out and the later ones move up, so the list keeps
            // its order without gaps.
            if (i >= 0) ref.favourites[size_t(n)].push_back(i);
        }
        // Always set, even for an empty title, so applying this reference with favourites on
        // writes all ten titles.
        ref.titles[size_t(n)] = db.favourite(n).title();
    }
    return ref;
}

} // namespace teshhd
