/*
 * Wraps small corrections of names and favourite lists in fix-up scopes, so they join the current
 * history point instead of becoming steps. The storing function takes a bare database, which lets
 * a caller that already holds a scope use it directly.
 */
#include "document/fixups.h"

namespace teshhd {

void storeChannelNames(Database& db, const std::vector<ChannelRename>& renames) {
    for (const ChannelRename& r : renames)
        if (Database::isChannelSlot(r.channel)) db.channel(r.channel).setServicename(r.name);
}

void applyChannelRenames(Document& doc, const std::vector<ChannelRename>& renames) {
    if (renames.empty()) return;
    EditScope scope(doc, "Name unnamed channels", EditScope::FixUp);
    storeChannelNames(scope.db(), renames);
}

void writeBackAndRebuildFavourites(Document& doc) {
    EditScope scope(doc, "Write back favourites", EditScope::FixUp);
    SaveFav(scope.db(), scope.favViews(), true);
}

void writeBackFavourites(Document& doc) {
    // Compared first because opening an outermost scope copies the whole document state.
    if (favouritesWrittenBack(doc.db(), doc.favViews())) return;
    EditScope scope(doc, "Write back favourites", EditScope::FixUp);
    SaveFav(scope.db(), scope.favViews(), false);
}

} // namespace teshhd
