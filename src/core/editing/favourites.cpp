#include "editing/favourites.h"

namespace teshhd {

using namespace layout;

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

void SaveFav(Database& db, FavouriteViews& views, bool refresh) {
    std::vector<uint8_t> seen(kMaxChannels, 0); // per slot: an odd number of copies met so far
    for (int n = 0; n < kFavouriteLists; ++n) {
        std::vector<int16_t> taken;
        for (int slot : views[size_t(n)].rows) {
            if (int(taken.size()) >= kFavouriteCapacity) break;
            if (isValidFavouriteReference(db, slot)) taken.push_back(int16_t(slot));
        }
        // Thin duplicates: each position drops the first later copy of its slot. Walking in
        // order, the copies of a slot therefore alternate kept, dropped, kept, ...
        std::vector<int16_t> thinned;
        thinned.reserve(taken.size());
        for (int16_t slot : taken)
            if ((seen[size_t(slot)] ^= 1) == 1) thinned.push_back(slot);
        for (int16_t slot : taken) seen[size_t(slot)] = 0;
        taken.swap(thinned);
        ChannelList list = db.favourite(n);
        for (size_t i = 0; i < taken.size(); ++i) list.setEntry(int(i), taken[i]);
        list.setCount(uint16_t(taken.size()));
    }
    for (int n = 0; n < kFavouriteLists; ++n) {
        ChannelList list = db.favourite(n);
        for (int i = list.count(); i < kFavouriteCapacity; ++i) list.setEntry(i, -1);
    }
    if (refresh) FillFav(db, views);
}

} // namespace teshhd
