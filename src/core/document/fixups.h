// Changes that belong to the current point of the history rather than being steps of their
// own: names shown for unnamed channels, and the favourite views written back for reading.
#pragma once

#include "document/document.h"
#include "views/main_list.h"

namespace teshhd {

// Stores the names a list build gave to unnamed channels. Nothing happens when there are none.
void storeChannelNames(Database& db, const std::vector<ChannelRename>& renames);
void applyChannelRenames(Document& doc, const std::vector<ChannelRename>& renames);

// Writes the favourite views into the lists (SaveFav without refresh) before the lists are
// read, for example by the list of favourites. Nothing happens when they already agree.
void writeBackFavourites(Document& doc);
// The same, then the views built again from the lists (SaveFav with its refresh): what closing
// the satellite or transponder editor does after a change.
void writeBackAndRebuildFavourites(Document& doc);

} // namespace teshhd
