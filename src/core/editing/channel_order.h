// Channel order: moving a block of selected rows inside a view (the main list or a favourite
// view), and writing the order of the global list into the channel table.
#pragma once

#include "document/document.h"
#include "document/outcome.h"

#include <span>
#include <utility>
#include <vector>

namespace teshhd {

// Up or down one place, or to a position typed by the user (1-based).
struct RowMove {
    enum Kind { Up, Down, ToPosition };
    Kind kind = Up;
    int position = 0;
    static RowMove up() { return {Up, 0}; }
    static RowMove down() { return {Down, 0}; }
    static RowMove to(int p) { return {ToPosition, p}; }
};

// At most this many selected rows move at once.
constexpr int kMaxMovedRows = 100;

// What a block move does to a view of `rowCount` rows.
struct RowBlockPlan {
    bool moved = false;         // the order changed
    std::vector<int> order;     // new position i holds the row formerly at order[i]
    std::vector<int> selection; // the rows to select afterwards (the first one focused);
                                // empty when nothing happens
};

// Plans the move of the selected rows (view positions; taken in view order, at most 100, out
// of range positions ignored) as one block: taken out, then inserted in their previous order
// at the insertion index, which is the row before the first selected one (up), the row after
// it (down) or position-1 (clamped to the rows left). Up from the first row does nothing;
// down when the block cannot go lower only selects the first selected row again.
RowBlockPlan planRowBlockMove(int rowCount, std::span<const int> selected, RowMove move);

// Moves the selected rows of a view as planned. Rows are anything the view holds (main list
// rows, favourite view slots); only their order changes.
template <typename R>
RowBlockPlan moveRowBlock(std::vector<R>& rows, std::span<const int> selected, RowMove move) {
    RowBlockPlan plan = planRowBlockMove(int(rows.size()), selected, move);
    if (plan.moved) {
        std::vector<R> out;
        out.reserve(rows.size());
        for (int i : plan.order)
            out.push_back(std::move(rows[size_t(i)]));
        rows = std::move(out);
    }
    return plan;
}

// Moves the rows at `positions` (view order) of favourite view n (1..10) as one block; `plan`
// receives the rows to select afterwards. The list of favourites shows the change once the
// views are written back.
Outcome moveFavouriteRows(Document& doc, int n, std::span<const int> positions, RowMove move,
                          RowBlockPlan* plan);

// "Save the global list with current sort": rewrites the channel table so that the channels
// of `rowChannels` (the global list's rows in view order, blank rows included) occupy slots
// 0, 1, 2, ... in that order, followed in ascending slot order by the channels in use that
// the list cannot show; every other slot is freed. The favourite views are written back
// first and every favourite entry is renumbered to its channel's new slot; the channel table
// rebuild then brings the TV and radio lists in line. Nothing happens for an empty list.
Outcome saveGlobalOrder(Document& doc, std::span<const int> rowChannels);

} // namespace teshhd
