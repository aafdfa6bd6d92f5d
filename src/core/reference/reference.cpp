#include "reference/reference.h"

#include "compare/identities.h"

#include <algorithm>

namespace teshhd {

using namespace layout;

Reference channelsOf(const Database& db, std::vector<int>& channelSlots) {
    Reference ref;
    channelSlots.clear();
    std::array<bool, kMaxSatellites> satUsed{};
    db.scanSatelliteRange([&](int k, bool used) { satUsed[size_t(k)] = used; });
    // Per satellite slot: its index in ref.satellites, taken when a channel first names it.
    std::array<int, kMaxSatellites> satIndex;
    satIndex.fill(-1);
    auto satelliteIndex = [&](int k) {
        if (satIndex[size_t(k)] >= 0) return satIndex[size_t(k)];
        const uint64_t id = satelliteIdentity(db.satellite(k));
        auto at = std::find(ref.satellites.begin(), ref.satellites.end(), id);
        if (at == ref.satellites.end()) at = ref.satellites.insert(at, id);
        return satIndex[size_t(k)] = int(at - ref.satellites.begin());
    };

    ref.channels.reserve(size_t(db.channelLimit()));
    for (int c = 0; c < kMaxChannels; ++c) {
        const ConstChannel ch = db.channel(c);
        if (!ch.inUse()) continue;
        ReferenceChannel rc;
        const int k = ch.satId(), t = ch.tpIndex();
        if (Database::isSatSlot(k) && satUsed[size_t(k)]) {
            rc.satellite = satelliteIndex(k);
            if (Database::isTpSlot(t)) {
                const ConstTransponder tp = db.transponder(k, t);
                if (tp.inUse()) {
                    rc.hasTransponder = true;
                    rc.mhz = tp.frequency() / 1000;
                    rc.symbolRate = tp.symbolRate();
                    rc.pol = tp.pol();
                }
            }
        }
        rc.hasServiceId = true;
        rc.serviceId = ch.serviceId();
        rc.name = ch.servicename();
        rc.lock = ch.minage();
        ref.channels.push_back(std::move(rc));
        channelSlots.push_back(c);
    }
    return ref;
}

Reference referenceOf(const Document& doc) {
    const Database& db = doc.db();
    std::vector<int> channelSlots;
    Reference ref = channelsOf(db, channelSlots);
    std::vector<int> indexOf(size_t(kMaxChannels), -1);
    for (size_t i = 0; i < channelSlots.size(); ++i)
        indexOf[size_t(channelSlots[i])] = int(i);
    const auto lists = writtenFavourites(db, doc.favViews());
    for (int n = 0; n < kFavouriteLists; ++n) {
        for (int16_t slot : lists[size_t(n)]) {
            // The write-back keeps channels whose isUsed is set; a reference names those in use.
            const int i = Database::isChannelSlot(slot) ? indexOf[size_t(slot)] : -1;
            if (i >= 0) ref.favourites[size_t(n)].push_back(i);
        }
        ref.titles[size_t(n)] = db.favourite(n).title();
    }
    return ref;
}

} // namespace teshhd
