/*
 * Copies the ten favourite lists out of the database into editable views and back again. Both
 * directions put entries through the same validity test, so references to unused channels drop out
 * on the way. Writing back and checking whether a write is needed share one computation of the
 * target lists, which keeps the two in agreement.
 */
#include "document/favourite_views.h"

namespace teshhd {

using namespace layout;

// The slot test comes first so that db.channel is not asked for a slot that isChannelSlot rejects.
bool isValidFavouriteReference(const Database& db, int slot) {
    return Database::isChannelSlot(slot) && db.channel(slot).isUsed() != 0;
}

void buildFavouriteView(const Database& db, int n, FavouriteView& view) {
    ConstChannelList list = db.favourite(n);
    view.title = list.title();
    view.rows.clear();
    const int count = list.usedCount();
    for (int i = 0; i < count; ++i) {
        int slot = list.entry(i);
        if (isValidFavouriteReference(db, slot)) view.rows.push_back(slot);
    }
}

void FillFav(const Database& db, FavouriteViews& views) {
    for (int n = 0; n < kFavouriteLists; ++n) buildFavouriteView(db, n, views[size_t(n)]);
}

std::array<std::vector<int16_t>, kFavouriteLists> writtenFavourites(const Database& db,
                                                                   const FavouriteViews& views) {
    std::array<std::vector<int16_t>, kFavouriteLists> out;
    std::vector<uint8_t> seen(kMaxChannels, 0); // per slot: an odd number of copies met so far
    for (int n = 0; n < kFavouriteLists; ++n) {
        std::vector<int16_t> taken;
        for (int slot : views[size_t(n)].rows) {
            // The limit counts valid rows before thinning, so a view with duplicates can yield
            // fewer entries than the capacity even when more rows follow.
            if (int(taken.size()) >= kFavouriteCapacity) break;
            if (isValidFavouriteReference(db, slot)) taken.push_back(int16_t(slot));
        }
        // Thin duplicates: each position drops the first later copy of its slot. Walking in
        // order, the copies of a slot therefore alternate kept, dropped, kept, ...
        std::vector<int16_t>& thinned = out[size_t(n)];
        thinned.reserve(taken.size());
        // Rows 7, 7, 7, 9 flip the flag of 7 to 1, 0, 1 and that of 9 to 1, so 7, 7, 9 remain.
        for (int16_t slot : taken)
            if ((seen[size_t(slot)] ^= 1) == 1) thinned.push_back(slot);
        // Clearing just the slots met gives the next list a fresh start without wiping the whole
        // table.
        for (int16_t slot : taken) seen[size_t(slot)] = 0;
    }
    return out;
}

bool favouritesWrittenBack(const Database& db, const FavouriteViews& views) {
    const auto lists = writtenFavourites(db, views);
    for (int n = 0; n < kFavouriteLists; ++n) {
        ConstChannelList list = db.favourite(n);
        const std::vector<int16_t>& want = lists[size_t(n)];
        if (list.count() != want.size()) return false;
        // The tail counts as well: SaveFav fills it with -1, so a leftover entry there is a
        // difference.
        for (int i = 0; i < kFavouriteCapacity; ++i)
            if (list.entry(i) != (i < int(want.size()) ? want[size_t(i)] : int16_t(-1))) return false;
    }
    return true;
}

void SaveFav(Database& db, FavouriteViews& views, bool refresh) {
    const auto lists = writtenFavourites(db, views);
    for (int n = 0; n < kFavouriteLists; ++n) {
        const std::vector<int16_t>& taken = lists[size_t(n)];
        ChannelList list = db.favourite(n);
        for (size_t i = 0; i < taken.size(); ++i) list.setEntry(int(i), taken[i]);
        list.setCount(uint16_t(taken.size()));
        for (int i = int(taken.size()); i < kFavouriteCapacity; ++i) list.setEntry(i, -1);
    }
    if (refresh) FillFav(db, views);
}

} // namespace teshhd
