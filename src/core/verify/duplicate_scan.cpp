#include "verify/duplicate_scan.h"

#include "editing/transponder_removal.h"

#include <algorithm>

namespace teshhd {

using namespace layout;

FavouritePlaces::FavouritePlaces(const Database& db)
    : list_(kMaxChannels, -1), position_(kMaxChannels, -1) {
    for (int n = 0; n < kFavouriteLists; ++n) {
        ConstChannelList list = db.favourite(n);
        for (int i = 0, count = list.usedCount(); i < count; ++i) {
            const int c = list.entry(i);
            if (!Database::isChannelSlot(c) || list_[size_t(c)] >= 0) continue;
            list_[size_t(c)] = int16_t(n);
            position_[size_t(c)] = int16_t(i);
        }
    }
}

std::optional<FavouritePlace> FavouritePlaces::of(int c) const {
    if (!Database::isChannelSlot(c) || list_[size_t(c)] < 0) return std::nullopt;
    return FavouritePlace{list_[size_t(c)], position_[size_t(c)]};
}

uint64_t duplicateKey(const ConstChannel& ch) {
    return uint64_t(ch.serviceId()) << 42 | uint64_t(ch.videopid()) << 29 |
           uint64_t(ch.audiopid()) << 16 | uint64_t(uint16_t(ch.satId()));
}

std::vector<DuplicateEvent> findDuplicates(const Database& db, int satellite) {
    const int top = int(std::min<uint32_t>(db.channelCount(), kMaxChannels - 1));

    // The records that take part, grouped by key, each group in position order.
    std::vector<std::pair<uint64_t, int>> keyed;
    keyed.reserve(size_t(top) + 1);
    for (int c = 0; c <= top; ++c) {
        const ConstChannel ch = db.channel(c);
        if (!ch.inUse()) continue;
        if (satellite >= 0 && !isChannelOfSatellite(db, c, satellite)) continue;
        keyed.emplace_back(duplicateKey(ch), c);
    }
    std::sort(keyed.begin(), keyed.end());

    const FavouritePlaces favourites(db);
    std::vector<DuplicateEvent> events;
    for (size_t b = 0, e; b < keyed.size(); b = e) {
        e = b + 1;
        while (e < keyed.size() && keyed[e].first == keyed[b].first)
            ++e;
        // Within a group the scan goes down from the highest member; each member's partner is
        // the lowest member still in use. Only that lowest member or the current one is ever
        // removed, so the members in between stay in use and `lo` only moves up.
        size_t lo = b;
        for (size_t j = e - 1; j > lo; --j) {
            DuplicateEvent ev;
            ev.s = keyed[j].second;
            ev.u = keyed[lo].second;
            ev.partnerFavourite = favourites.of(ev.u);
            if (!ev.partnerFavourite) {
                ev.victim = ev.u;
                ++lo;
            } else if (!favourites.of(ev.s)) {
                ev.victim = ev.s;
            }
            events.push_back(ev);
        }
    }
    // The scan meets the records from the top down.
    std::sort(events.begin(), events.end(),
              [](const DuplicateEvent& a, const DuplicateEvent& b) { return a.s > b.s; });
    return events;
}

} // namespace teshhd
