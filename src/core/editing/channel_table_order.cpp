#include "editing/channel_table_order.h"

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

    std::vector<uint8_t> copy(taken.size() * kChRecordSize);
    for (size_t i = 0; i < taken.size(); ++i)
        std::memcpy(&copy[i * kChRecordSize], db.channel(taken[i]).data(), kChRecordSize);
    // The records lie one after another in the channel section.
    uint8_t* table = db.channel(0).data();
    if (!copy.empty()) std::memcpy(table, copy.data(), copy.size());
    std::memset(table + copy.size(), 0, size_t(kMaxChannels) * kChRecordSize - copy.size());
    db.setChannelCount(uint32_t(taken.size()));
}

} // namespace teshhd
