// Building the favourite views from the lists and writing them back.
#include "document/favourite_views.h"
#include "support/builder.h"

#include <gtest/gtest.h>

using namespace teshhd;

namespace {

test::Builder withChannels() {
    test::Builder b;
    int s = b.addSatellite("Astra");
    int t = b.addTransponder(s);
    for (int i = 0; i < 6; ++i)
        b.addChannel(s, t);
    b.addChannel(s, t, {}, 9500);
    return b;
}

std::vector<int> entries(const Database& db, int n) {
    return test::entries(db.favourite(n));
}

} // namespace

TEST(FavouriteViews, BuildKeepsValidEntriesOnly) {
    test::Builder b = withChannels();
    // A free slot (7), a slot beyond the table, -1 and an in-use slot 9,500.
    b.setFavourites(4, {3, 7, 12000, -1, 9500, 3});
    b.db.favourite(4).setTitle("Sport");
    FavouriteViews views;
    FillFav(b.db, views);
    EXPECT_EQ(views[4].title, "Sport");
    EXPECT_EQ(views[4].rows, (std::vector<int>{3, 9500, 3}));
    // A count beyond 500 reads no further than the list.
    b.db.favourite(5).setCount(65535);
    FillFav(b.db, views);
    EXPECT_TRUE(views[5].rows.empty());
}

TEST(FavouriteViews, WriteBackThinsDuplicatesAndCaps) {
    test::Builder b = withChannels();
    FavouriteViews views;
    FillFav(b.db, views);
    struct Case {
        std::vector<int> rows;
        std::vector<int> want;
    } cases[] = {
        {{2, 2}, {2}},
        {{2, 2, 2}, {2, 2}}, // three copies keep two
        {{1, 2, 1, 2, 1}, {1, 2, 1}},
        {{5, 7, -1, 10000, 0}, {5, 0}}, // invalid references dropped
        {{}, {}},
    };
    for (const Case& c : cases) {
        views[0].rows = c.rows;
        SaveFav(b.db, views, false);
        EXPECT_EQ(entries(b.db, 0), c.want);
        EXPECT_EQ(views[0].rows, c.rows); // views untouched without the refresh request
        for (int i = int(c.want.size()); i < 500; ++i)
            ASSERT_EQ(b.db.favourite(0).entry(i), -1);
    }

    // More than 500 rows: the first 500 valid ones are taken, then thinned.
    std::vector<int> many(600, 9500);
    many[0] = 1;
    views[1].rows = many;
    SaveFav(b.db, views, true);
    // 1, then 499 copies of 9500: each kept copy drops the next one, 250 remain.
    EXPECT_EQ(b.db.favourite(1).count(), 251);
    EXPECT_EQ(views[1].rows.size(), 251u); // refreshed from the list
}
