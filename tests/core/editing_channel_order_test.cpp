// Channel order: block moves inside a view and the global list's order saved into the table.
#include "editing/channel_order.h"
#include "support/builder.h"
#include "support/documents.h"
#include "views/main_list.h"

#include <gtest/gtest.h>
#include <numeric>

using namespace teshhd;

namespace {

using test::entries;

// Each value equals its starting index, so an expected order can be read directly as the old
// positions.
std::vector<int> iota(int n) {
    std::vector<int> v(size_t(n), 0);
    std::iota(v.begin(), v.end(), 0);
    return v;
}

} // namespace

TEST(RowBlockMove, MovesTheSelectedRowsAsOneBlock) {
    struct Case {
        const char* what;
        int rows;
        std::vector<int> selected;
        RowMove move;
        std::vector<int> want;      // the new order; empty: unchanged
        std::vector<int> selection; // selected afterwards
    } cases[] = {
        {"rows 3 and 5 up", 7, {5, 3}, RowMove::up(), {0, 1, 3, 5, 2, 4, 6}, {2, 3}},
        {"up from the first row", 4, {0, 2}, RowMove::up(), {}, {}},
        {"down one place", 5, {1, 2}, RowMove::down(), {0, 3, 1, 2, 4}, {2, 3}},
        {"down to the last row", 5, {2, 3}, RowMove::down(), {0, 1, 4, 2, 3}, {3, 4}},
        {"down when ending on the last row", 5, {3, 4}, RowMove::down(), {}, {3}},
        {"position 1", 6, {4, 2}, RowMove::to(1), {2, 4, 0, 1, 3, 5}, {0, 1}},
        {"position past the rows left", 6, {0, 1}, RowMove::to(6), {2, 3, 4, 5, 0, 1}, {4, 5}},
        {"position 0", 6, {1}, RowMove::to(0), {}, {}},
        {"no selection", 6, {}, RowMove::down(), {}, {}},
        {"rows out of range ignored", 3, {-1, 1, 9}, RowMove::up(), {1, 0, 2}, {0}},
        {"empty view", 0, {0}, RowMove::up(), {}, {}},
    };
    // The selection may come unsorted, as {5, 3} does, but the block keeps view order. Moving up
    // puts it one place above its topmost row: 3 and 5 land on 2 and 3, and row 2 slides below
    // them. Positions count from 1, so 0 moves nothing. A position too far down is cut to the end:
    // with two of six rows selected, position 6 puts them at indexes 4 and 5.
    for (const Case& c : cases) {
        std::vector<int> rows = iota(c.rows); // a favourite view's slots
        const RowBlockPlan plan = moveRowBlock(rows, c.selected, c.move);
        // An empty expected order stands for "unchanged", and the same test gives the expected
        // moved flag. The selection is compared separately, since a plan that moves nothing can
        // still return one, as the {3, 4} case does.
        EXPECT_EQ(rows, c.want.empty() ? iota(c.rows) : c.want) << c.what;
        EXPECT_EQ(plan.moved, !c.want.empty()) << c.what;
        EXPECT_EQ(plan.selection, c.selection) << c.what;
    }
    // At most 100 rows move: the first 100 in view order.
    std::vector<int> rows = iota(150);
    std::vector<int> selected(120);
    // Rows 20 to 139 are selected, 120 in all. Only 20 to 119 move, so old row 0 ends up at index
    // 100, right behind the block.
    std::iota(selected.begin(), selected.end(), 20);
    const RowBlockPlan plan = moveRowBlock(rows, selected, RowMove::to(1));
    EXPECT_EQ(plan.selection.size(), 100u);
    EXPECT_EQ(rows[0], 20);
    EXPECT_EQ(rows[99], 119);
    EXPECT_EQ(rows[100], 0);
}

TEST(GlobalOrder, PacksTheTableKeepsEveryChannelAndRenumbersFavourites) {
    test::Builder b;
    const int s = b.addSatellite("Astra");
    b.addTransponder(s);
    b.addTransponder(s, 11000000);
    b.db.transponder(s, 1).setIsUsed(0); // its channel shows as a blank row
    b.addChannel(s, 0, test::channelSpec("A"), 2);
    b.addChannel(s, 0, test::channelSpec("Radio", 2), 5);
    b.addChannel(s, 1, test::channelSpec("Blank"), 7);
    b.addChannel(s, 0, test::channelSpec("B"), 9);
    b.addChannel(s, 0, test::channelSpec("Orphan"), 11);
    b.db.channel(11).setSatId(200); // beyond the table: the list cannot show it
    b.setFavourites(0, {9, 2, 11});
    b.setFavourites(3, {7});
    Document doc;
    test::open(doc, b);
    {
        EditScope scope(doc, "copy"); // a row not yet written back
        // Only the view holds this row. The save has to write it back before it renumbers, or
        // channel 5 would be missing from list 1 afterwards.
        scope.favViews()[1].rows = {5};
    }

    // The global list, its last row moved to the top as the position field does.
    MainList list = buildMainList(doc.db(), ViewState{}, DisplayMode::Global);
    ASSERT_EQ(list.groups.size(), 1u);
    std::vector<Row>& rows = list.groups[0].rows;
    // Four rows for five channels: the orphan has no row, so the order passed to the save below
    // never names it.
    ASSERT_EQ(rows.size(), 4u);
    const int last[] = {3};
    moveRowBlock(rows, last, RowMove::to(1));
    std::vector<int> channels;
    for (const Row& r : rows)
        channels.push_back(r.channel);
    // The rows began as 2, 5, 7, 9, and the last one now leads.
    EXPECT_EQ(channels, (std::vector<int>{9, 2, 5, 7}));

    ASSERT_TRUE(saveGlobalOrder(doc, channels).ok());
    const Database& db = doc.db();
    // Slots follow the order passed in, and the channel it leaves out is added behind them, not
    // dropped: old channel 11 becomes 4.
    const char* names[] = {"B", "A", "Radio", "Blank", "Orphan"};
    for (int c = 0; c < 5; ++c) {
        EXPECT_TRUE(db.channel(c).inUse()) << c;
        EXPECT_EQ(db.channel(c).servicename(), names[c]) << c;
    }
    for (int c = 5; c < 12; ++c)
        EXPECT_FALSE(db.channel(c).inUse()) << c;
    EXPECT_EQ(db.channel(4).satId(), 200);
    EXPECT_EQ(db.channelCount(), 5u);
    // New slot 2 is the radio channel, so it is left out here and stands in the radio list
    // instead.
    EXPECT_EQ(entries(db.tvList()), (std::vector<int>{0, 1, 3, 4}));
    EXPECT_EQ(entries(db.radioList()), (std::vector<int>{2}));
    // The list keeps its own order while its numbers change: 9, 2, 11 become 0, 1, 4.
    EXPECT_EQ(entries(db.favourite(0)), (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(entries(db.favourite(1)), (std::vector<int>{2}));
    EXPECT_EQ(entries(db.favourite(3)), (std::vector<int>{3}));
    EXPECT_EQ(doc.favViews()[0].rows, (std::vector<int>{0, 1, 4}));

    // No rows: nothing happens.
    const Database before = db;
    // An empty order must be caught early. It gives no refusal, and the table stays as it was.
    EXPECT_FALSE(saveGlobalOrder(doc, {}).refusal);
    EXPECT_TRUE(doc.db() == before);
}
