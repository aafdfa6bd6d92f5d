// The channel and transponder removal routines that every deleting command goes through.
#include "database/rebuild.h"
#include "editing/channel_removal.h"
#include "editing/transponder_removal.h"
#include "support/builder.h"

#include <gtest/gtest.h>

using namespace teshhd;

namespace {

using test::entries;

// Satellite 0 with transponders 0..4; channels 0..9 on transponder (slot % 5); channel 7 is
// radio; favourites: list 1 {3, 7, 3, 5}, list 2 {2}.
test::Builder fiveTransponders() {
    test::Builder b;
    int s = b.addSatellite("Astra");
    for (int t = 0; t < 5; ++t)
        b.addTransponder(s, uint32_t(10700000 + 100000 * t));
    for (int c = 0; c < 10; ++c) {
        std::string name(1, 'C');
        name += std::to_string(c);
        b.addChannel(s, c % 5, test::channelSpec(name, c == 7 ? 2 : 1));
    }
    b.setFavourites(0, {3, 7, 3, 5});
    b.setFavourites(1, {2});
    ChannelTableState state;
    state.favouritesRecounted = true;
    VerifyIntegrity(b.db, state);
    return b;
}

} // namespace

TEST(ChannelRemoval, FreesTheSlotAndItsFirstEntryInEveryList) {
    Database db = fiveTransponders().db;
    ASSERT_TRUE(freeChannel(db, 3));
    EXPECT_FALSE(db.channel(3).inUse());
    EXPECT_EQ(db.channel(3).isUsed(), 0);
    EXPECT_EQ(db.channel(3).satId(), -1);
    EXPECT_EQ(db.channel(3).tpIndex(), -1);
    EXPECT_EQ(db.channel(3).servicename(), "");
    EXPECT_EQ(entries(db.tvList()), (std::vector<int>{0, 1, 2, 4, 5, 6, 8, 9}));
    EXPECT_EQ(db.tvList().entry(8), -1);
    EXPECT_EQ(entries(db.favourite(0)), (std::vector<int>{7, 3, 5})); // first entry only
    EXPECT_EQ(db.favourite(0).entry(3), -1);
    EXPECT_EQ(entries(db.favourite(1)), (std::vector<int>{2})); // lists without it keep their count
    EXPECT_EQ(db.channelCount(), 9u);

    ASSERT_TRUE(freeChannel(db, 7));
    EXPECT_TRUE(entries(db.radioList()).empty());
    EXPECT_EQ(db.radioList().entry(0), -1);
    EXPECT_EQ(db.channelCount(), 8u);
    EXPECT_FALSE(freeChannel(db, 10000));
    EXPECT_EQ(db.channelCount(), 8u);
}

TEST(ChannelRemoval, SeveralAtOnceEqualsOneByOne) {
    const Database start = fiveTransponders().db;
    Database oneByOne = start;
    for (int c : {7, 3, 9})
        freeChannel(oneByOne, c);
    Database together = start;
    const int chosen[6] = {7, 3, 9, 3, -4, 12000};
    EXPECT_EQ(freeChannels(together, chosen), 3);
    EXPECT_TRUE(together == oneByOne);
    EXPECT_EQ(together.channelCount(), 7u);
}

// channelCount drops by the slots that were in use, never below 0.
TEST(ChannelRemoval, CountDropsByTheChannelsInUse) {
    Database db = fiveTransponders().db;
    const int freeAlready[2] = {3, 3};
    freeChannel(db, 3);
    EXPECT_EQ(freeChannels(db, freeAlready), 0);
    EXPECT_EQ(db.channelCount(), 9u);

    db.setChannelCount(2); // undercounts the seven channels in use
    const int three[3] = {0, 1, 2};
    EXPECT_EQ(freeChannels(db, three), 3);
    EXPECT_EQ(db.channelCount(), 0u);
}

TEST(TransponderRemoval, RenumbersTheChannelsAndRemovesItsOwn) {
    Database db = fiveTransponders().db;
    EXPECT_EQ(removeTransponder(db, 0, 2, true), 2); // channels 2 and 7
    EXPECT_EQ(db.block(0).tpCount(), 4u);
    EXPECT_EQ(db.channelCount(), 8u);
    for (int c : {2, 7})
        EXPECT_FALSE(db.channel(c).inUse()) << c;
    EXPECT_EQ(db.channel(3).tpIndex(), 2);
    EXPECT_EQ(db.channel(9).tpIndex(), 3);
    EXPECT_EQ(db.channel(1).tpIndex(), 1);
    EXPECT_EQ(db.transponder(0, 2).frequency(), 11000000u); // former slot 3
    EXPECT_EQ(db.transponder(0, 4).isUsed(), 0);
    EXPECT_TRUE(entries(db.favourite(1)).empty());
    EXPECT_EQ(entries(db.favourite(0)), (std::vector<int>{3, 3, 5}));
    const int wantOrder[5] = {0, 1, 2, 3, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(db.block(0).order(i), wantOrder[i]) << i;
}

// tpOrder keeps naming every remaining transponder once, whatever order it had.
TEST(TransponderRemoval, OrderListNamesEachRemainingTransponderOnce) {
    struct Case {
        std::vector<int16_t> order;
        int removed;
        std::vector<int16_t> want;
    } cases[] = {
        {{4, 2, 0, 3, 1}, 2, {3, 0, 2, 1, 0}},
        {{4, 2, 0, 3, 1}, 4, {2, 0, 3, 1, 0}},
        {{0, 1, 2, 3, 4}, 0, {0, 1, 2, 3, 0}},
        {{1, 1, 1, 1, 1}, 2, {1, 1, 1, 1, 0}}, // no position holds 2: position 2 goes
    };
    for (const Case& c : cases) {
        Database db = fiveTransponders().db;
        for (int i = 0; i < 5; ++i)
            db.block(0).setOrder(i, c.order[size_t(i)]);
        removeTransponder(db, 0, c.removed, false);
        std::vector<int16_t> got;
        for (int i = 0; i < 5; ++i)
            got.push_back(db.block(0).order(i));
        EXPECT_EQ(got, c.want) << "removed " << c.removed;
    }
}

TEST(TransponderRemoval, WithoutChannelsAndOutOfRange) {
    Database db = fiveTransponders().db;
    EXPECT_TRUE(transponderHasChannels(db, 0, 4));
    const Database before = db;
    EXPECT_EQ(removeTransponder(db, 0, 5, true), 0); // beyond tpCount
    EXPECT_EQ(removeTransponder(db, 80, 0, true), 0);
    EXPECT_TRUE(db == before);
    db.block(0).setTpCount(70000); // a count beyond the block is taken as 200
    EXPECT_EQ(removeTransponder(db, 0, 0, false), 0);
    EXPECT_EQ(db.block(0).tpCount(), 199u);
    // Without its channels the routine leaves them as they are: callers remove only
    // transponders that no channel uses this way.
    EXPECT_EQ(db.channel(5).tpIndex(), 0);
    EXPECT_EQ(db.channel(6).tpIndex(), 0);
}
