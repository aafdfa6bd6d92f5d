/*
 * Applies copy, move, swap, drop, title and sort commands to the row vectors of the favourite
 * views. Commands that take a selection first check it against the document, then cut it to their
 * limit, then test the capacity of the target, and only after that open an EditScope and change
 * rows. Titles are the one thing written to the database lists here as well. Each completed change
 * returns the refresh the user interface needs, while a request with nothing to do returns a
 * default Outcome.
 */
#include "editing/favourite_edits.h"

#include "base/cp1252.h"

#include <algorithm>
#include <cstdio>

namespace teshhd {

using layout::kFavouriteCapacity;

namespace {

// Here rows is the size the view would have reached, not its present size, and target is 1-based.
Outcome refuseOverCapacity(const Document& doc, int target, size_t rows) {
    return Outcome::refused(Message(
        "The favourite list \"%s\" would hold %s channels; a favourite list holds at "
        "most 500.\nNothing was changed.",
        {favouriteCaption(doc.favViews()[size_t(target - 1)], target), std::to_string(rows)}));
}

// The main list depends on the favourite views only in the ByFavourites mode, so it is refreshed
// only then.
Refresh favouritesRefresh(const Document& doc) {
    return Refresh::Favourites |
           (doc.view.displayMode == DisplayMode::ByFavourites ? Refresh::MainList : Refresh::None);
}

// Copy and move share everything but the rows leaving their view.
Outcome appendRows(Document& doc, const ChannelSelection& selected, int target, bool move) {
    if (!isFavouriteView(target) || selected.empty()) return {};
    // The whole selection is checked before it is cut, so a stale row beyond the limit also
    // refuses the command.
    if (auto refused = refuseStaleSelection(doc, selected)) return *refused;
    bool cut = false;
    const ChannelSelection sel = firstRows(selected, kSelectionLimit, &cut);
    // A move from the main list acts as a copy, since there is no favourite view to take the rows
    // from.
    const bool leaves = move && isFavouriteView(sel.source);
    // Moving a view onto itself changes nothing, whereas copying a view onto itself goes on and
    // appends duplicates.
    if (leaves && sel.source == target) return {};
    // Leaving rows earn no credit, as they come from a different view: 450 rows plus 60 selected
    // make 510 and are refused.
    const size_t rows = doc.favViews()[size_t(target - 1)].rows.size() + sel.channels.size();
    if (rows > size_t(kFavouriteCapacity)) return refuseOverCapacity(doc, target, rows);

    EditScope scope(doc, move ? "Move channels to a favourite list"
                              : "Copy channels to a "
                                "favourite list");
    // The positions were checked against this view as it stands, so they are used before anything
    // else alters it.
    if (leaves) eraseRows(scope.favViews()[size_t(sel.source - 1)].rows, sel.positions);
    std::vector<int>& to = scope.favViews()[size_t(target - 1)].rows;
    to.insert(to.end(), sel.channels.begin(), sel.channels.end());
    Outcome out = Outcome::changed(favouritesRefresh(doc));
    if (cut) out.notes.push_back(cutNote(kSelectionLimit, selected.channels.size()));
    return out;
}

// The text a view is sorted by in `column`.
std::string sortKey(const Database& db, int c, FavouriteSort column) {
    // An entry that is no channel slot gets an empty key instead of reading a record outside the
    // table.
    if (!Database::isChannelSlot(c)) return {};
    ConstChannel ch = db.channel(c);
    switch (column) {
    case FavouriteSort::Id: {
        char buf[8];
        // Keys are compared as text, so zero padding makes that order numeric: "0042" comes before
        // "0100", while plain "42" would come after "100".
        std::snprintf(buf, sizeof buf, "%04d", c);
        return buf;
    }
    case FavouriteSort::Cas:
        // Only the value 1 counts as crypted, while any nonzero minage counts as locked.
        return ch.crypted() == 1 ? "$" : " ";
    case FavouriteSort::Lock:
        return ch.minage() != 0 ? "*" : " ";
    case FavouriteSort::Name:
        return ch.servicename();
    }
    return {};
}

} // namespace

std::string favouriteCaption(const FavouriteView& view, int n) {
    // The title is trimmed as Windows-1252 text and converted afterwards; a title of blanks alone
    // counts as empty.
    const std::string_view title = text::trimmed(view.title);
    if (title.empty()) return std::string("Favori #").append(std::to_string(n));
    return text::cp1252ToUtf8(title);
}

Outcome copyToFavourite(Document& doc, const ChannelSelection& sel, int target) {
    return appendRows(doc, sel, target, false);
}

Outcome moveToFavourite(Document& doc, const ChannelSelection& sel, int target) {
    return appendRows(doc, sel, target, true);
}

Outcome swapFavourites(Document& doc, int shown, int other) {
    if (!isFavouriteView(shown) || !isFavouriteView(other) || shown == other) return {};
    EditScope scope(doc, "Swap favourite lists");
    FavouriteViews& views = scope.favViews();
    std::swap(views[size_t(shown - 1)], views[size_t(other - 1)]);
    // The views have already been exchanged, so each list receives the title now standing at its
    // own number. The views and the database lists are both indexed from 0.
    for (int n : {shown, other})
        scope.db().favourite(n - 1).setTitle(text::trimmed(views[size_t(n - 1)].title));
    return Outcome::changed(favouritesRefresh(doc));
}

Outcome dropOnFavourite(Document& doc, const ChannelSelection& selected, int target,
                        int insertIndex, bool copy) {
    if (!isFavouriteView(target) || selected.empty()) return {};
    if (auto refused = refuseStaleSelection(doc, selected)) return *refused;
    bool cut = false;
    const ChannelSelection sel = firstRows(selected, kDropLimit, &cut);
    const std::vector<int>& rows = doc.favViews()[size_t(target - 1)].rows;
    // A drop within the target view is a move even when copy is set, because leaves is only about
    // another favourite view.
    const bool within = sel.source == target;
    const bool leaves = isFavouriteView(sel.source) && !within && !copy;
    // A drop within one view takes out as many rows as it puts back, so the capacity cannot be
    // exceeded and is not tested.
    if (!within && rows.size() + sel.channels.size() > size_t(kFavouriteCapacity))
        return refuseOverCapacity(doc, target, rows.size() + sel.channels.size());
    int at = std::clamp(insertIndex, 0, int(rows.size()));

    EditScope scope(doc, within ? "Reorder a favourite list" : "Drop channels on a favourite list");
    std::vector<int>& to = scope.favViews()[size_t(target - 1)].rows;
    // Example: with rows A to F, positions {1, 3} and insertion index 4, two rows lie above the
    // index, so it becomes 2. Erasing leaves A C E F, and the insert gives A C B D E F. The index
    // must be adjusted before the rows are erased, as both use the old numbering.
    if (within) {
        // The block leaves its places; the insertion point moves up by the rows above it.
        at -= int(std::count_if(sel.positions.begin(), sel.positions.end(),
                                [&](int p) { return p < at; }));
        eraseRows(to, sel.positions);
    } else if (leaves) {
        eraseRows(scope.favViews()[size_t(sel.source - 1)].rows, sel.positions);
    }
    to.insert(to.begin() + at, sel.channels.begin(), sel.channels.end());
    Outcome out = Outcome::changed(favouritesRefresh(doc));
    if (cut) out.notes.push_back(cutNote(kDropLimit, selected.channels.size()));
    return out;
}

Outcome setFavouriteTitles(Document& doc, const std::array<std::string, 10>& titles) {
    EditScope scope(doc, "Edit titles of favourite lists");
    for (int n = 0; n < layout::kFavouriteLists; ++n) {
        ChannelList list = scope.db().favourite(n);
        list.setTitle(text::trimmed(titles[size_t(n)]));
        // Reading the title back from the list gives the view the text as the list holds it, not
        // as it was typed.
        scope.favViews()[size_t(n)].title = list.title();
    }
    return Outcome::changed(favouritesRefresh(doc));
}

Outcome sortFavouriteView(Document& doc, int n, FavouriteSort column, bool descending) {
    if (!isFavouriteView(n)) return {};
    const Database& db = doc.db();
    std::vector<int> rows = doc.favViews()[size_t(n - 1)].rows;
    std::vector<std::pair<std::string, int>> keyed;
    // Keys are built once per row, so the comparisons during the sort need not read channel
    // records again.
    keyed.reserve(rows.size());
    for (int c : rows)
        keyed.emplace_back(sortKey(db, c, column), c);
    std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        const int cmp = text::compareNoCaseCp1252(a.first, b.first);
        // Descending order turns the comparison round instead of reversing the result, so rows
        // with equal keys keep their present order in both directions. Both tests are strict, as
        // stable_sort requires.
        return descending ? cmp > 0 : cmp < 0;
    });
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = keyed[i].second;
    EditScope scope(doc, "Sort a favourite list");
    scope.favViews()[size_t(n - 1)].rows = std::move(rows);
    return Outcome::changed(favouritesRefresh(doc));
}

} // namespace teshhd
