// The favourite views (the working copy of the ten favourite lists) and their write-back.
#pragma once

#include "database/database.h"

#include <array>
#include <string>
#include <vector>

namespace teshhd {

// One favourite view: its group caption and one row per channel slot, in view order.
struct FavouriteView {
    std::string title;
    std::vector<int> rows;
    bool operator==(const FavouriteView&) const = default;
};
using FavouriteViews = std::array<FavouriteView, layout::kFavouriteLists>;

// A list reference is valid when it names a channel slot whose isUsed is set.
bool isValidFavouriteReference(const Database& db, int slot);

// Builds view n (0..9) from list n: its title and its valid entries below count.
void buildFavouriteView(const Database& db, int n, FavouriteView& view);
// FillFav: builds all ten views from the lists.
void FillFav(const Database& db, FavouriteViews& views);
// SaveFav: writes the ten lists from the views (valid rows, at most 500, duplicates thinned,
// -1 behind the counts); with `refresh` the views are rebuilt from the lists afterwards.
void SaveFav(Database& db, FavouriteViews& views, bool refresh);
// The entries SaveFav would write into each list.
std::array<std::vector<int16_t>, layout::kFavouriteLists> writtenFavourites(const Database& db,
                                                                            const FavouriteViews& views);
// Whether SaveFav would leave the lists as they are.
bool favouritesWrittenBack(const Database& db, const FavouriteViews& views);

} // namespace teshhd
