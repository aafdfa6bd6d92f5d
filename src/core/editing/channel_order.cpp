#include "editing/channel_order.h"

#include "editing/channel_table_order.h"

#include <algorithm>

namespace teshhd {

using namespace layout;

RowBlockPlan planRowBlockMove(int rowCount, std::span<const int> selected, RowMove move) {
    RowBlockPlan plan;
    std::vector<int> rows;
    for (int r : selected)
        if (r >= 0 && r < rowCount) rows.push_back(r);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.size() > size_t(kMaxMovedRows)) rows.resize(size_t(kMaxMovedRows));
    if (rows.empty()) return plan;

    const int first = rows.front();
    const int k = int(rows.size());
    const int left = rowCount - k; // rows outside the block
    int at = 0;
    switch (move.kind) {
    case RowMove::Up:
        if (first == 0) return plan;
        at = first - 1;
        break;
    case RowMove::Down:
        // The block goes in after the row that follows its first row; when no such place is
        // left, the block already sits as low as it can.
        if (first + 1 > left) {
            plan.selection = {first};
            return plan;
        }
        at = first + 1;
        break;
    case RowMove::ToPosition:
        if (move.position < 1) return plan;
        at = std::min(move.position - 1, left);
        break;
    }

    std::vector<uint8_t> inBlock(size_t(rowCount), 0);
    for (int r : rows)
        inBlock[size_t(r)] = 1;
    std::vector<int> rest;
    rest.reserve(size_t(left));
    for (int r = 0; r < rowCount; ++r)
        if (!inBlock[size_t(r)]) rest.push_back(r);
    plan.order.reserve(size_t(rowCount));
    plan.order.insert(plan.order.end(), rest.begin(), rest.begin() + at);
    plan.order.insert(plan.order.end(), rows.begin(), rows.end());
    plan.order.insert(plan.order.end(), rest.begin() + at, rest.end());
    for (int i = 0; i < k; ++i)
        plan.selection.push_back(at + i);
    for (int i = 0; i < rowCount && !plan.moved; ++i)
        plan.moved = plan.order[size_t(i)] != i;
    return plan;
}

Outcome moveFavouriteRows(Document& doc, int n, std::span<const int> positions, RowMove move,
                          RowBlockPlan* plan) {
    if (n < 1 || n > layout::kFavouriteLists || positions.empty()) return {};
    EditScope scope(doc, "Move channels");
    RowBlockPlan done = moveRowBlock(scope.favViews()[size_t(n - 1)].rows, positions, move);
    if (plan) *plan = done;
    if (!done.moved) return {};
    Refresh r = Refresh::Favourites;
    if (doc.view.displayMode == DisplayMode::ByFavourites) r |= Refresh::MainList;
    return Outcome::changed(r);
}

Outcome saveGlobalOrder(Document& doc, std::span<const int> rowChannels) {
    const Database& current = doc.db();
    std::vector<int> order; // old slots in their new order
    std::vector<int> newSlot(kMaxChannels, -1);
    auto take = [&](int c) {
        if (!Database::isChannelSlot(c) || newSlot[size_t(c)] >= 0 || !current.channel(c).inUse())
            return;
        newSlot[size_t(c)] = int(order.size());
        order.push_back(c);
    };
    for (int c : rowChannels)
        take(c);
    if (order.empty()) return {};
    // Channels the list cannot show (a satellite or transponder reference beyond the tables)
    // keep their records, behind the listed ones.
    for (int c = 0; c < kMaxChannels; ++c)
        take(c);

    EditScope scope(doc, "Save the global list order");
    Database& db = scope.db();
    SaveFav(db, scope.favViews(), false);
    reorderChannelTable(db, order);
    // The TV and radio lists are rebuilt in slot order at once.
    VerifyIntegrity(db, scope.table());
    FillFav(db, scope.favViews());
    return Outcome::changed(Refresh::All);
}

} // namespace teshhd
