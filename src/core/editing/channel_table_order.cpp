#include "editing/channel_table_order.h"

#include <algorithm>
#include <vector>

namespace teshhd {

using namespace layout;

namespace {

void renumberList(ChannelList list, const std::vector<int>& newSlot) {
    const int count = list.usedCount();
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const int slot = list.entry(i);
        const int to = Database::isChannelSlot(slot) ? newSlot[size_t(slot)] : -1;
        if (to >= 0) list.setEntry(kept++, int16_t(to));
    }
    for (int i = kept; i < count; ++i)
        list.setEntry(i, -1);
    list.setCount(uint16_t(kept));
}

} // namespace

void reorderChannelTable(Database& db, std::span<const int> order) {
    std::vector<int> newSlot(size_t(kMaxChannels), -1);
    std::vector<int> taken;
    taken.reserve(order.size());
    for (int c : order) {
        if (!Database::isChannelSlot(c) || newSlot[size_t(c)] >= 0) continue;
        newSlot[size_t(c)] = int(taken.size());
        taken.push_back(c);
    }

    renumberList(db.tvList(), newSlot);
    renumberList(db.radioList(), newSlot);
    for (int n = 0; n < kFavouriteLists; ++n)
        renumberList(db.favourite(n), newSlot);

    // The records move in place, cycle by cycle, each once: position i takes the record of
    // source[i]. Slots not taken fill the positions behind the taken ones, staying where they
    // are when they already lie there; those positions are cleared afterwards.
    const size_t m = taken.size();
    std::vector<int> source(size_t(kMaxChannels), -1);
    std::copy(taken.begin(), taken.end(), source.begin());
    std::vector<int> freeSlots; // slots not taken that lie before m
    for (int c = 0; c < kMaxChannels; ++c) {
        if (newSlot[size_t(c)] >= 0) continue;
        if (size_t(c) >= m)
            source[size_t(c)] = c;
        else
            freeSlots.push_back(c);
    }
    for (size_t i = m, next = 0; i < size_t(kMaxChannels); ++i)
        if (source[i] < 0) source[i] = freeSlots[next++];

    uint8_t heldBytes[Channel::kSize];
    const Channel held(heldBytes);
    for (int start = 0; start < kMaxChannels; ++start) {
        if (source[size_t(start)] < 0 || source[size_t(start)] == start) continue;
        held.copyFrom(db.channel(start));
        int at = start;
        while (source[size_t(at)] != start) {
            const int from = source[size_t(at)];
            db.channel(at).copyFrom(db.channel(from));
            source[size_t(at)] = -1;
            at = from;
        }
        db.channel(at).copyFrom(held);
        source[size_t(at)] = -1;
    }
    for (int c = int(m); c < kMaxChannels; ++c)
        db.channel(c).clear();
    db.setChannelCount(uint32_t(taken.size()));
}

} // namespace teshhd
