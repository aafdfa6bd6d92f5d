// Edits made straight on the records of a test database, as the editing commands leave them.
#pragma once

#include "database/database.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace teshhd::test {

// Takes the first occurrence of channel slot c out of a list, closing the gap.
inline void removeFromList(ChannelList list, int c) {
    const int count = list.usedCount();
    for (int i = 0; i < count; ++i) {
        if (list.entry(i) != c) continue;
        for (int j = i; j + 1 < count; ++j)
            list.setEntry(j, list.entry(j + 1));
        list.setEntry(count - 1, -1);
        list.setCount(uint16_t(count - 1));
        return;
    }
}

// Frees channel slot c and takes it out of the TV, radio and favourite lists.
inline void removeChannel(Database& db, int c) {
    Channel ch = db.channel(c);
    std::memset(ch.data(), 0, layout::kChRecordSize);
    ch.setServiceId(0xFFFF);
    ch.setSatId(-1);
    ch.setTpIndex(-1);
    db.setChannelCount(db.channelCount() - 1);
    removeFromList(db.tvList(), c);
    removeFromList(db.radioList(), c);
    for (int n = 0; n < layout::kFavouriteLists; ++n)
        removeFromList(db.favourite(n), c);
}

// Puts the record of every slot c into slot newSlotOf[c] (a permutation of all 10,000 slots)
// and renumbers the entries of the TV, radio and favourite lists.
inline void permuteChannels(Database& db, const std::vector<int>& newSlotOf) {
    const size_t size = layout::kChRecordSize;
    std::vector<uint8_t> records(db.chSection().begin() + layout::kChRecordsOffset,
                                 db.chSection().begin() + layout::kChRecordsOffset +
                                     long(size) * layout::kMaxChannels);
    for (int c = 0; c < layout::kMaxChannels; ++c)
        std::memcpy(db.channel(newSlotOf[size_t(c)]).data(), &records[size * size_t(c)], size);
    auto renumber = [&](ChannelList list) {
        for (int i = 0; i < list.usedCount(); ++i) {
            const int c = list.entry(i);
            if (Database::isChannelSlot(c)) list.setEntry(i, int16_t(newSlotOf[size_t(c)]));
        }
    };
    renumber(db.tvList());
    renumber(db.radioList());
    for (int n = 0; n < layout::kFavouriteLists; ++n)
        renumber(db.favourite(n));
}

// Exchanges satellite slots a and b: their records, their transponder blocks and the
// satellite references of the channels.
inline void swapSatellites(Database& db, int a, int b) {
    auto swapBytes = [](uint8_t* p, uint8_t* q, size_t n) { std::swap_ranges(p, p + n, q); };
    swapBytes(db.satellite(a).data(), db.satellite(b).data(), layout::kSatRecordSize);
    db.satellite(a).setSatId(uint32_t(a));
    db.satellite(b).setSatId(uint32_t(b));
    swapBytes(db.block(a).data(), db.block(b).data(), layout::kBlockSize);
    for (int k : {a, b}) {
        Block block = db.block(k);
        block.setOwnerSatId((block.ownerSatId() & 0xFFFF0000u) | uint32_t(k));
    }
    for (int c = 0; c < layout::kMaxChannels; ++c) {
        Channel ch = db.channel(c);
        if (!ch.inUse()) continue;
        if (ch.satId() == a)
            ch.setSatId(int16_t(b));
        else if (ch.satId() == b)
            ch.setSatId(int16_t(a));
    }
}

} // namespace teshhd::test
