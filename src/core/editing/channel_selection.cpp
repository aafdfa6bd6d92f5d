/*
 * Builds selections of channel rows, checks them against the document and cuts them to a limit. A
 * selection carries copies of channel numbers and positions, so the views can change after it was
 * made. Commands therefore pass it through refuseStaleSelection before they use its positions.
 * firstRows and eraseRows do no checking of their own and rely on that step.
 */
#include "editing/channel_selection.h"

namespace teshhd {

ChannelSelection ChannelSelection::ofFavouriteView(const Document& doc, int n,
                                                   std::vector<int> positions) {
    ChannelSelection sel;
    sel.source = n;
    if (!isFavouriteView(n)) return sel;
    const std::vector<int>& rows = doc.favViews()[size_t(n - 1)].rows;
    // A position outside the view yields -1 instead of being skipped, which keeps channels
    // parallel to positions; selectionProblem then rejects that position.
    for (int p : positions)
        sel.channels.push_back(p >= 0 && p < int(rows.size()) ? rows[size_t(p)] : -1);
    sel.positions = std::move(positions);
    return sel;
}

ChannelSelection ChannelSelection::ofMainList(std::vector<int> channels) {
    ChannelSelection sel;
    sel.source = kMainListView;
    sel.channels = std::move(channels);
    return sel;
}

std::optional<std::string> selectionProblem(const Document& doc, const ChannelSelection& sel) {
    if (sel.source == kMainListView) {
        if (!sel.positions.empty()) return "rows of the main list are named by their channels";
        for (int c : sel.channels)
            if (!Database::isChannelSlot(c)) return "a selected row names no channel slot";
        return std::nullopt;
    }
    if (!isFavouriteView(sel.source)) return "no source view";
    if (sel.positions.size() != sel.channels.size())
        return "positions and channels differ in number";
    const std::vector<int>& rows = doc.favViews()[size_t(sel.source - 1)].rows;
    // Starting at -1 lets the one test p <= last catch negative, repeated and descending
    // positions: {2, 5, 5} fails at its third entry.
    int last = -1;
    for (size_t i = 0; i < sel.positions.size(); ++i) {
        const int p = sel.positions[i];
        if (p <= last || p >= int(rows.size())) return "a selected row is not in the view";
        // The position may still exist while the view has changed, so the channel shown there is
        // compared as well.
        if (rows[size_t(p)] != sel.channels[i]) return "a selected row shows another channel";
        last = p;
    }
    return std::nullopt;
}

std::optional<Outcome> refuseStaleSelection(const Document& doc, const ChannelSelection& sel) {
    if (std::optional<std::string> problem = selectionProblem(doc, sel))
        return Outcome::refused(Message(
            "The selection does not match the list (%s); nothing was changed.", {*problem}));
    return std::nullopt;
}

void eraseRows(std::vector<int>& rows, const std::vector<int>& positions) {
    // One pass with two cursors: rows {10, 11, 12, 13} with positions {1, 3} become {10, 12}. The
    // positions must ascend, because next waits for each in turn; with {3, 1} row 1 would stay.
    size_t kept = 0, next = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (next < positions.size() && positions[next] == int(i)) {
            ++next;
            continue;
        }
        rows[kept++] = rows[i];
    }
    rows.resize(kept);
}

ChannelSelection firstRows(const ChannelSelection& sel, int limit, bool* cut) {
    const bool over = int(sel.channels.size()) > limit;
    if (cut) *cut = over;
    if (!over) return sel;
    ChannelSelection out;
    out.source = sel.source;
    out.channels.assign(sel.channels.begin(), sel.channels.begin() + limit);
    // Main list selections have no positions; otherwise there must be as many as channels, or this
    // would read past the end.
    if (!sel.positions.empty())
        out.positions.assign(sel.positions.begin(), sel.positions.begin() + limit);
    return out;
}

Message cutNote(int taken, size_t selected) {
    return Message("Only the first %s of the %s selected rows were taken.",
                   {std::to_string(taken), std::to_string(selected)});
}

} // namespace teshhd
