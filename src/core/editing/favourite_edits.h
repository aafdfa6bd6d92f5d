// Changes of the favourite views, the working copy of the ten favourite lists: copy, move,
// swap, drop, titles and sorting. Lists are numbered 1..10 as the views are.
#pragma once

#include "document/document.h"
#include "document/outcome.h"
#include "editing/channel_selection.h"

#include <array>
#include <string>

namespace teshhd {

// The title a list shows in menus: its trimmed title, "Favori #n" when that is empty (UTF-8).
std::string favouriteCaption(const FavouriteView& view, int n);

// Appends the selected rows (at most 1,000) at the end of view `target`. Duplicates stay until
// the write-back thins them. Refused, nothing changed, when the view would pass 500 rows.
Outcome copyToFavourite(Document& doc, const ChannelSelection& sel, int target);

// As the copy, and the rows leave their favourite view. Rows of the main list stay there.
Outcome moveToFavourite(Document& doc, const ChannelSelection& sel, int target);

// Views `shown` and `other` exchange their rows and titles; the two lists take the new titles
// at once (trimmed), the rows at the next write-back.
Outcome swapFavourites(Document& doc, int shown, int other);

// Drops the selected rows (at most 100) on view `target` before row `insertIndex` (clamped to
// the view). Within one view the block moves; from another favourite view the rows move
// unless `copy` (a Ctrl key held); from the main list they are copied. Refused when the view
// would pass 500 rows.
Outcome dropOnFavourite(Document& doc, const ChannelSelection& sel, int target, int insertIndex,
                        bool copy);

// Stores the ten titles (Windows-1252, trimmed, at most 32 characters) in the lists and views.
Outcome setFavouriteTitles(Document& doc, const std::array<std::string, 10>& titles);

// The columns a favourite view can be sorted by, compared as their texts without regard to case.
enum class FavouriteSort { Id, Cas, Lock, Name };
// Sorts view n (stable); the next write-back stores the new order.
Outcome sortFavouriteView(Document& doc, int n, FavouriteSort column, bool descending);

} // namespace teshhd
