// Copy, move, swap, drop, titles and sorting of the favourite views.
#include "document/fixups.h"
#include "editing/favourite_edits.h"
#include "support/documents.h"

#include <gtest/gtest.h>

using namespace teshhd;

namespace {

using test::entries;

// Channels 0..9 on one satellite ("c0".."c9", odd ones scrambled); list 2 {5, 6}, list 4
// {0..5}, list 5 {9}, list 7 {7, 8} titled "Sport".
struct Sample {
    Document doc;
    Sample() {
        test::Builder b;
        const int s = b.addSatellite("Astra");
        b.addTransponder(s);
        // Channels 1 and 5 differ only in case, so the name sort shows both that case is ignored
        // and that equal names keep their order.
        const char* names[] = {"delta", "Alpha", "charlie", "Bravo", "echo",
                               "alpha", "c6",    "c7",      "c8",    "c9"};
        for (int c = 0; c < 10; ++c)
            b.addChannel(
                s, 0,
                test::channelSpec(names[c], 1,
                                  c % 2 ? std::vector<uint16_t>{0x0100} : std::vector<uint16_t>{}));
        // setFavourites and db.favourite count lists from 0, while view() and title() count from
        // 1: the six rows given to list 3 below are what view(4) returns.
        b.setFavourites(1, {5, 6});
        b.setFavourites(3, {0, 1, 2, 3, 4, 5});
        b.setFavourites(4, {9});
        b.setFavourites(6, {7, 8});
        b.db.favourite(6).setTitle("Sport");
        test::open(doc, b);
    }
    // Reads the rows the document shows, not the lists in the database. The two can differ until
    // writeBackFavourites runs, so the tests look at both.
    const std::vector<int>& view(int n) const { return doc.favViews()[size_t(n - 1)].rows; }
    const std::string& title(int n) const { return doc.favViews()[size_t(n - 1)].title; }
};

} // namespace

TEST(FavouriteCopy, AppendsAndKeepsDuplicatesUntilTheWriteBack) {
    Sample s;
    ASSERT_TRUE(copyToFavourite(s.doc, ChannelSelection::ofMainList({6, 1}), 2).ok());
    // The picks go behind the existing rows in the order picked, and the second 6 stays for now.
    // The write-back keeps only the first 6, which gives {5, 6, 1}.
    EXPECT_EQ(s.view(2), (std::vector<int>{5, 6, 6, 1}));
    writeBackFavourites(s.doc);
    EXPECT_EQ(entries(s.doc.db().favourite(1)), (std::vector<int>{5, 6, 1}));

    // A move out of view 4 into view 5; out of the main list it is a copy.
    ASSERT_TRUE(
        moveToFavourite(s.doc, ChannelSelection::ofFavouriteView(s.doc, 4, {1, 3}), 5).ok());
    // The 1 and 3 picked are row positions; they equal the channels here because view 4 holds
    // channel i at row i.
    EXPECT_EQ(s.view(4), (std::vector<int>{0, 2, 4, 5}));
    EXPECT_EQ(s.view(5), (std::vector<int>{9, 1, 3}));
    ASSERT_TRUE(moveToFavourite(s.doc, ChannelSelection::ofMainList({2}), 5).ok());
    EXPECT_EQ(s.view(5), (std::vector<int>{9, 1, 3, 2}));
}

TEST(FavouriteCopy, AViewThatWouldPass500RowsIsRefused) {
    Sample s;
    // Repeats of one channel count as rows too, so this leaves room for two. Each case below
    // brings three, and 498 + 3 = 501.
    std::vector<int> many(498, 0);
    ASSERT_TRUE(copyToFavourite(s.doc, ChannelSelection::ofMainList(many), 1).ok());
    const size_t steps = s.doc.history().size();
    const Outcome cases[] = {
        copyToFavourite(s.doc, ChannelSelection::ofMainList({1, 2, 3}), 1),
        moveToFavourite(s.doc, ChannelSelection::ofFavouriteView(s.doc, 4, {0, 1, 2}), 1),
        dropOnFavourite(s.doc, ChannelSelection::ofFavouriteView(s.doc, 4, {0, 1, 2}), 1, 0, false),
    };
    for (const Outcome& out : cases) {
        ASSERT_FALSE(out.ok());
        EXPECT_NE(renderMessage(out.refusal->message).find("\"Favorites 1\" would hold"),
                  std::string::npos);
    }
    EXPECT_EQ(s.view(1).size(), 498u);
    // A refused move or drop must leave its source alone as well: rows taken out before the size
    // check would be lost.
    EXPECT_EQ(s.view(4).size(), 6u);
    EXPECT_EQ(s.doc.history().size(), steps);
    // Exactly 500 is fine.
    EXPECT_TRUE(copyToFavourite(s.doc, ChannelSelection::ofMainList({1, 2}), 1).ok());
}

TEST(FavouriteSwap, TheShownListStaysAndTheTitlesFollow) {
    Sample s;
    ASSERT_TRUE(swapFavourites(s.doc, 2, 7).ok());
    EXPECT_EQ(s.view(2), (std::vector<int>{7, 8}));
    EXPECT_EQ(s.title(2), "Sport");
    EXPECT_EQ(s.view(7), (std::vector<int>{5, 6}));
    EXPECT_EQ(s.doc.db().favourite(1).title(), "Sport"); // titles at once
    // The database is out of step here: list 7 still holds {7, 8} while view 7 shows {5, 6}.
    EXPECT_EQ(entries(s.doc.db().favourite(6)), (std::vector<int>{7, 8}));
    writeBackFavourites(s.doc); // the rows at the write-back
    EXPECT_EQ(entries(s.doc.db().favourite(6)), (std::vector<int>{5, 6}));
    EXPECT_EQ(entries(s.doc.db().favourite(1)), (std::vector<int>{7, 8}));
}

TEST(FavouriteDrop, InsertsMovesWithinAViewAndBetweenViews) {
    struct Case {
        const char* what;
        int source;
        std::vector<int> picked; // positions in the source view, or channels of the main list
        // The drop position counts the target's rows before the picked ones are taken out.
        // Dropping rows 0 and 2 at 5 leaves {1, 3, 4, 5}, and as both stood above, they go in at 5
        // - 2 = 3. A position past the end, such as 99, means the end.
        int target, at;
        bool copy;
        std::vector<int> target4, source5;
    } cases[] = {
        {"rows 3..5 of list 4 to its top", 4, {3, 4, 5}, 4, 0, false, {3, 4, 5, 0, 1, 2}, {9}},
        {"rows 0 and 2 below row 4", 4, {0, 2}, 4, 5, false, {1, 3, 4, 0, 2, 5}, {9}},
        {"to the end", 4, {1}, 4, 99, false, {0, 2, 3, 4, 5, 1}, {9}},
        {"list 5 into list 4 moves", 5, {0}, 4, 2, false, {0, 1, 9, 2, 3, 4, 5}, {}},
        {"with Ctrl it copies", 5, {0}, 4, 2, true, {0, 1, 9, 2, 3, 4, 5}, {9}},
        {"from the main list", 99, {8, 6}, 4, 1, false, {0, 8, 6, 1, 2, 3, 4, 5}, {9}},
    };
    for (const Case& c : cases) {
        Sample s;
        const ChannelSelection sel =
            c.source == kMainListView
                ? ChannelSelection::ofMainList(c.picked)
                : ChannelSelection::ofFavouriteView(s.doc, c.source, c.picked);
        ASSERT_TRUE(dropOnFavourite(s.doc, sel, c.target, c.at, c.copy).ok()) << c.what;
        EXPECT_EQ(s.view(4), c.target4) << c.what;
        EXPECT_EQ(s.view(5), c.source5) << c.what;
    }
    // A drop takes at most 100 rows and says so.
    Sample s;
    // Unlike the 500 row limit, this one does not refuse: 100 of the 150 rows go in and a note
    // reports it.
    const Outcome out =
        dropOnFavourite(s.doc, ChannelSelection::ofMainList(std::vector<int>(150, 1)), 3, 0, false);
    EXPECT_EQ(s.view(3).size(), 100u);
    EXPECT_EQ(out.notes.size(), 1u);
}

TEST(FavouriteTitles, TrimmedAndCutTo32) {
    Sample s;
    // All ten titles are written, blank ones too, which is why view 7 loses "Sport" and its
    // caption falls back to its number.
    std::array<std::string, 10> titles;
    titles[0] = "  News  ";
    titles[1] = std::string(40, 'T');
    ASSERT_TRUE(setFavouriteTitles(s.doc, titles).ok());
    EXPECT_EQ(s.doc.db().favourite(0).title(), "News");
    EXPECT_EQ(s.title(1), "News");
    EXPECT_EQ(s.doc.db().favourite(1).title(), std::string(32, 'T'));
    EXPECT_EQ(s.title(2), std::string(32, 'T'));
    EXPECT_EQ(s.title(7), "");
    EXPECT_EQ(favouriteCaption(s.doc.favViews()[6], 7), "Favori #7");
}

TEST(FavouriteSort, ColumnsSortAsTextWithoutRegardToCase) {
    Sample s;
    ASSERT_TRUE(sortFavouriteView(s.doc, 4, FavouriteSort::Name, false).ok());
    // "Alpha" and "alpha" compare equal and keep their order.
    EXPECT_EQ(s.view(4), (std::vector<int>{1, 5, 3, 2, 0, 4}));
    sortFavouriteView(s.doc, 4, FavouriteSort::Id, true);
    EXPECT_EQ(s.view(4), (std::vector<int>{5, 4, 3, 2, 1, 0}));
    // The sort is stable: 4, 2, 0 without a CA id and 5, 3, 1 with one each keep the descending
    // order left by the sort before.
    sortFavouriteView(s.doc, 4, FavouriteSort::Cas, false); // " " sorts before "$"
    EXPECT_EQ(s.view(4), (std::vector<int>{4, 2, 0, 5, 3, 1}));
    writeBackFavourites(s.doc);
    EXPECT_EQ(entries(s.doc.db().favourite(3)), (std::vector<int>{4, 2, 0, 5, 3, 1}));
}
