#include "editing/channel_table_order.h"

#include <algorithm>
#include <cstring>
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

    // The records lie one after another in the channel section.
    uint8_t* table = db.channel(0).data();
    auto record = [&](size_t i) { return table + i * kChRecordSize; };
    uint8_t held[kChRecordSize];
    for (size_t start = 0; start < size_t(kMaxChannels); ++start) {
        if (source[start] < 0 || size_t(source[start]) == start) continue;
        std::memcpy(held, record(start), kChRecordSize);
        size_t at = start;
        while (size_t(source[at]) != start) {
            const size_t from = size_t(source[at]);
            std::memcpy(record(at), record(from), kChRecordSize);
            source[at] = -1;
            at = from;
        }
        std::memcpy(record(at), held, kChRecordSize);
        source[at] = -1;
    }
    std::memset(record(m), 0, (size_t(kMaxChannels) - m) * kChRecordSize);
    db.setChannelCount(uint32_t(taken.size()));
}

} // namespace teshhd
