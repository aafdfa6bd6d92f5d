// The commands on selected channels: delete, lock, move to another transponder, provider
// rename, delete all channels; each one step of the history.
#include "document/fixups.h"
#include "editing/channel_list_ops.h"
#include "editing/favourite_edits.h"
#include "support/documents.h"

#include <gtest/gtest.h>

using namespace teshhd;

namespace {

using test::entries;

// Astra (slot 0): transponders 0 and 1, channels 0..5 on transponder c % 2 (3 is radio), slot
// 6 free, channel 7. Hotbird (slot 1): transponder 0, channels 8 and 9. Favourites: list 1
// {3, 1, 3, 8}, list 2 {1}.
struct Sample {
    Document doc;
    explicit Sample(const std::string& provider9 = "Provider") {
        test::Builder b;
        const int astra = b.addSatellite("Astra");
        const int hot = b.addSatellite("Hotbird", 130);
        b.addTransponder(astra);
        b.addTransponder(astra, 11000000);
        b.addTransponder(hot);
        for (int c = 0; c < 6; ++c)
            b.addChannel(
                astra, c % 2,
                test::channelSpec(std::string(1, 'A').append(std::to_string(c)), c == 3 ? 2 : 1),
                c);
        b.addChannel(astra, 0, test::channelSpec("A7"), 7);
        b.addChannel(hot, 0, test::channelSpec("H8"), 8);
        test::ChannelSpec nine = test::channelSpec("H9");
        nine.provider = provider9;
        b.addChannel(hot, 0, nine, 9);
        b.setFavourites(0, {3, 1, 3, 8});
        b.setFavourites(1, {1});
        test::open(doc, b);
    }
    const Database& db() const { return doc.db(); }
    const std::vector<int>& view(int n) const { return doc.favViews()[size_t(n - 1)].rows; }
};

bool listed(const Database& db, int c) {
    auto holds = [c](auto list) {
        for (int e : entries(list))
            if (e == c) return true;
        return false;
    };
    if (holds(db.tvList()) || holds(db.radioList())) return true;
    for (int n = 0; n < layout::kFavouriteLists; ++n)
        if (holds(db.favourite(n))) return true;
    return false;
}

} // namespace

TEST(DeleteChannels, FromTheMainListTheChannelsLeaveTheTableAndEveryList) {
    Sample s;
    const Outcome out = deleteChannels(s.doc, ChannelSelection::ofMainList({3, 1, 8}));
    ASSERT_TRUE(out.ok());
    EXPECT_TRUE(has(out.refresh, Refresh::WorkingLists));
    EXPECT_EQ(s.db().channelCount(), 6u);
    for (int c : {1, 3, 8}) {
        EXPECT_FALSE(s.db().isChannelUsed(c));
        EXPECT_FALSE(listed(s.db(), c)) << c; // the second 3 of list 1 goes at the write-back
    }
    EXPECT_TRUE(s.view(1).empty());
    EXPECT_EQ(s.doc.history().size(), 1u);
    EXPECT_EQ(s.doc.history().undoLabel(), "Delete channels");
}

TEST(DeleteChannels, FromAFavouriteViewOnlyThatRowLeaves) {
    Sample s;
    // The second row of view 1 (channel 1), which list 2 holds too.
    const Outcome out = deleteChannels(s.doc, ChannelSelection::ofFavouriteView(s.doc, 1, {1}));
    ASSERT_TRUE(out.ok());
    EXPECT_EQ(s.view(1), (std::vector<int>{3, 3, 8}));
    EXPECT_TRUE(s.db().isChannelUsed(1));
    EXPECT_EQ(s.db().channelCount(), 9u);
    writeBackFavourites(s.doc);
    EXPECT_EQ(entries(s.db().favourite(0)), (std::vector<int>{3, 8}));
    EXPECT_EQ(entries(s.db().favourite(1)), (std::vector<int>{1}));
}

TEST(DeleteChannels, ASelectionThatNoLongerMatchesIsRefused) {
    Sample s;
    const Database before = s.db();
    ChannelSelection stale = ChannelSelection::ofFavouriteView(s.doc, 1, {1});
    stale.channels[0] = 8; // the row shows channel 1
    const ChannelSelection cases[] = {stale, ChannelSelection::ofFavouriteView(s.doc, 1, {9}),
                                      ChannelSelection::ofFavouriteView(s.doc, 1, {2, 1}),
                                      ChannelSelection::ofMainList({12000})};
    for (const ChannelSelection& sel : cases) {
        EXPECT_FALSE(deleteChannels(s.doc, sel).ok());
        EXPECT_FALSE(lockChannels(s.doc, sel, true).ok());
    }
    EXPECT_TRUE(s.db() == before);
    EXPECT_EQ(s.doc.history().size(), 0u);
}

TEST(LockChannels, LocksAndUnlocksTheSelectedChannels) {
    Sample s;
    ASSERT_TRUE(
        lockChannels(s.doc, ChannelSelection::ofFavouriteView(s.doc, 1, {0, 3}), true).ok());
    EXPECT_EQ(s.db().channel(3).minage(), 255);
    EXPECT_EQ(s.db().channel(8).minage(), 255);
    EXPECT_EQ(s.db().channel(1).minage(), 0);
    ASSERT_TRUE(lockChannels(s.doc, ChannelSelection::ofMainList({8}), false).ok());
    EXPECT_EQ(s.db().channel(8).minage(), 0);
    EXPECT_EQ(s.doc.history().size(), 2u);
}

TEST(MoveChannels, OnlyChannelsOfTheTargetSatelliteMove) {
    Sample s;
    const int channels[] = {0, 2, 8, 7};
    const Outcome out = moveChannelsToTransponder(s.doc, 0, 1, channels);
    ASSERT_TRUE(out.ok());
    for (int c : {0, 2, 7}) {
        EXPECT_EQ(s.db().channel(c).tpIndex(), 1);
        EXPECT_EQ(s.db().channel(c).satId(), 0);
    }
    EXPECT_EQ(s.db().channel(8).tpIndex(), 0); // Hotbird's channel stays
    ASSERT_EQ(out.notes.size(), 1u);
    EXPECT_EQ(out.notes[0].args, std::vector<std::string>{"1"});
    EXPECT_EQ(s.view(1), (std::vector<int>{3, 1, 8})); // written back and rebuilt

    // A transponder slot that is not in use, or no satellite, is refused.
    EXPECT_FALSE(moveChannelsToTransponder(s.doc, 0, 2, channels).ok());
    EXPECT_FALSE(moveChannelsToTransponder(s.doc, 5, 0, channels).ok());
}

TEST(RenameProvider, ExactMatchesOnlyTakeTheTrimmedName) {
    Sample s("provider"); // channel 9 differs in letter case only
    ASSERT_TRUE(renameProvider(s.doc, "Provider", "  Sky  ").ok());
    for (int c : {0, 5, 7, 8}) // 7 lies above the free slot 6
        EXPECT_EQ(s.db().channel(c).provider(), "Sky") << c;
    EXPECT_EQ(s.db().channel(9).provider(), "provider");

    // An empty new name changes nothing.
    EXPECT_TRUE(renameProvider(s.doc, "Sky", "   ").ok());
    EXPECT_EQ(s.db().channel(0).provider(), "Sky");
    EXPECT_EQ(s.doc.history().size(), 1u);

    // Cut to 32 characters.
    renameProvider(s.doc, "Sky", std::string(40, 'x'));
    EXPECT_EQ(s.db().channel(0).provider(), std::string(32, 'x'));
}

TEST(DeleteAllChannels, OneSatelliteOrAllAndTheReport) {
    {
        Sample s;
        s.doc.view.displayMode = DisplayMode::ByProvider;
        s.doc.view.satChoice = 2;
        const Outcome out = deleteAllChannels(s.doc, 2); // Hotbird
        ASSERT_TRUE(out.ok());
        EXPECT_EQ(s.db().channelCount(), 7u);
        EXPECT_FALSE(s.db().isChannelUsed(8));
        EXPECT_TRUE(s.db().isChannelUsed(0));
        EXPECT_EQ(s.doc.view.displayMode, DisplayMode::Global);
        EXPECT_EQ(s.doc.view.satChoice, 0);
        // The report goes to a plain box.
        EXPECT_TRUE(out.notes.empty());
        ASSERT_EQ(out.reports.size(), 1u);
        EXPECT_EQ(renderMessage(out.reports[0]), "Global List before = 9\n"
                                               "Global List after  = 7\n\n"
                                               "TV List            = 6\n"
                                               "Radio List         = 1\n"
                                               "Deleted            = 2 channels");
    }
    {
        Sample s;
        const Outcome out = deleteAllChannels(s.doc, 0);
        EXPECT_EQ(s.db().channelCount(), 0u);
        EXPECT_EQ(s.db().tvList().count(), 0);
        EXPECT_EQ(s.db().radioList().count(), 0);
        EXPECT_NE(renderMessage(out.reports.at(0)).find("Deleted            = 9 channels"),
                  std::string::npos);
    }
    {
        // A free satellite slot: the note and no change.
        Sample s;
        const Outcome out = deleteAllChannels(s.doc, 5);
        EXPECT_EQ(out.notes.at(0).key, "opd1_15");
        EXPECT_EQ(out.notes.at(0).trail, "\n"); // followed by a line break
        EXPECT_EQ(s.doc.history().size(), 0u);
    }
}

TEST(DeleteAllChannels, ChannelsCopiedIntoAViewAndNotWrittenBackStay) {
    Sample s;
    // View 2 holds channel 7 only as a copy that the list does not have yet.
    ASSERT_TRUE(copyToFavourite(s.doc, ChannelSelection::ofMainList({7, 8}), 2).ok());
    ASSERT_TRUE(deleteAllChannels(s.doc, 2).ok()); // Hotbird: channel 8 goes, 7 stays
    EXPECT_EQ(entries(s.db().favourite(1)), (std::vector<int>{1, 7}));
    EXPECT_EQ(s.view(2), (std::vector<int>{1, 7}));
}
