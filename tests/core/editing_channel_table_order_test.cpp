// The channel table rewritten in a given order: records moved, the others cleared, every list
// following its channels.
#include "editing/channel_table_order.h"
#include "support/builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace teshhd;
using namespace teshhd::layout;

TEST(ChannelTableOrder, MovesTheRecordsAndEveryListFollows) {
    test::Builder b;
    b.addSatellite("Astra");
    b.addTransponder(0);
    for (int c : {0, 2, 5, 7})
        b.addChannel(0, 0, test::channelSpec("Ch " + std::to_string(c), c == 7 ? 2 : 1), c);
    Database& db = b.db;
    // The count is stored apart from the entries, so both have to be set for a list to be
    // complete.
    auto setList = [](ChannelList list, const std::vector<int16_t>& entries) {
        for (size_t i = 0; i < entries.size(); ++i)
            list.setEntry(int(i), entries[i]);
        list.setCount(uint16_t(entries.size()));
    };
    setList(db.tvList(), {0, 2, 5});
    setList(db.radioList(), {7});
    // Slot 9 holds no channel, and 2 is left out of the order below, so both entries have to go.
    b.setFavourites(3, {7, 5, 9, 2, 0});
    const Database before = db;

    // Repeats and numbers that are no channel slot are passed over; slot 2 is not taken.
    reorderChannelTable(db, std::vector<int>{5, 5, -3, 0, 7, 12000});

    // What remains of the order after the skipping: new slot 0 takes old 5, slot 1 takes 0 and
    // slot 2 takes 7.
    const int from[] = {5, 0, 7};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(std::memcmp(db.channel(i).data(), before.channel(from[i]).data(), kChRecordSize),
                  0)
            << i;
    for (int c = 3; c < kMaxChannels; ++c) {
        const uint8_t* p = db.channel(c).data();
        ASSERT_TRUE(std::all_of(p, p + kChRecordSize, [](uint8_t v) { return v == 0; })) << c;
    }
    EXPECT_EQ(db.channelCount(), 3u);
    // Entries are renumbered in place, not sorted: 0, 2, 5 loses the 2 and becomes 1, 0. The place
    // set free at the end reads -1.
    EXPECT_EQ(test::entries(db.tvList()), (std::vector<int>{1, 0}));
    EXPECT_EQ(db.tvList().entry(2), -1);
    EXPECT_EQ(test::entries(db.radioList()), (std::vector<int>{2}));
    EXPECT_EQ(test::entries(db.favourite(3)), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(db.favourite(3).entry(3), -1);
    EXPECT_EQ(db.favourite(3).entry(4), -1);
    EXPECT_TRUE(test::entries(db.favourite(0)).empty());
    EXPECT_EQ(db.satSection(), before.satSection());
    EXPECT_EQ(db.tpSection(), before.tpSection());
}

TEST(ChannelTableOrder, AFullTableShuffledKeepsEveryRecord) {
    test::Builder b = test::fullDatabase();
    const Database before = b.db;
    std::vector<int> order;
    // The odd slots come first, from the top down, then the even ones from 0 up. Old 9999 goes to
    // slot 0 and old 0 to slot 5000. No slot is free, so moving records without a copy of the old
    // table would overwrite some that are still needed.
    for (int c = kMaxChannels - 1; c >= 0; c -= 2)
        order.push_back(c);
    for (int c = 0; c < kMaxChannels; c += 2)
        order.push_back(c);
    reorderChannelTable(b.db, order);
    for (int i = 0; i < kMaxChannels; ++i)
        ASSERT_EQ(std::memcmp(b.db.channel(i).data(), before.channel(order[size_t(i)]).data(),
                              kChRecordSize),
                  0)
            << i;
    EXPECT_EQ(b.db.channelCount(), uint32_t(kMaxChannels));
}
