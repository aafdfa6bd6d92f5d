// The options of an import from file, as the import wizard's Options and Favourites pages set
// them (the window maps its controls onto these fields).
#pragma once

#include "database/layout.h"

#include <array>
#include <cstdint>

namespace teshhd::import {

// Which service types are taken (the wizard's "Import type").
enum class ImportType {
    Tv = 0,          // every type but 2 and 10
    Radio = 1,       // types 2 and 10
    TvAndRadios = 2, // all
};

// Whose names are capitalised.
enum class CapitalScope {
    ImportedOrNew = 0, // "Only imported or new  channels": the channels the import adds
    AllChannels = 1,   // "All channels": also every channel of the satellite being merged
};

struct ImportOptions {
    ImportType types = ImportType::TvAndRadios;
    bool addTransponders = true; // add transponders the open satellite lacks
    bool copyFavourites = false; // map the second file's favourite lists
    // Only channels of the second file's favourite lists (acts only with copyFavourites).
    bool onlyFavouriteChannels = false;
    bool capitalise = false; // capitalise names, in capitalScope
    CapitalScope capitalScope = CapitalScope::ImportedOrNew;
    // Take the lists' titles too (acts only with copyFavourites).
    bool favouriteTitles = false;
    // copyList[n]: list n of the second file is copied, into list listTarget[n] of the open
    // database (0..9; anything else means the first list).
    std::array<bool, layout::kFavouriteLists> copyList{true, true, true, true, true,
                                                       true, true, true, true, true};
    std::array<int, layout::kFavouriteLists> listTarget{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

    // The linked choices: "only favourites" and "titles" act only with favourites on.
    bool onlyFavourites() const { return copyFavourites && onlyFavouriteChannels; }
    bool importTitles() const { return copyFavourites && favouriteTitles; }
    int targetList(int n) const {
        const int k = listTarget[size_t(n)];
        return k >= 0 && k < layout::kFavouriteLists ? k : 0;
    }
};

inline bool takesServiceType(ImportType type, uint8_t serviceType) {
    const bool radio = serviceType == 2 || serviceType == 10;
    switch (type) {
    case ImportType::Tv:
        return !radio;
    case ImportType::Radio:
        return radio;
    case ImportType::TvAndRadios:
        return true;
    }
    return true;
}

} // namespace teshhd::import
