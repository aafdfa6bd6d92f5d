// The options of an import from file, as the import wizard's Options and Favourites pages set
// them.
#pragma once

#include "database/layout.h"

#include <array>
#include <cstdint>

namespace teshhd::import {

// rgimport: which service types are taken.
enum class ImportType {
    Tv = 0,          // every type but 2 and 10
    Radio = 1,       // types 2 and 10
    TvAndRadios = 2, // all
};

// rgUpperNameBis: whose names are capitalised.
enum class CapitalScope {
    ImportedOrNew = 0, // "Only imported or new  channels": the channels the import adds
    AllChannels = 1,   // "All channels": also every channel of the satellite being merged
};

struct ImportOptions {
    ImportType rgimport = ImportType::TvAndRadios;
    bool cbImportFav = false; // map the second file's favourite lists
    bool cbNewTp = true;      // add transponders the open satellite lacks
    bool cbOnlyFav = false;   // only channels of the second file's favourite lists
    bool cbUpperNameBis = false;
    CapitalScope rgUpperNameBis = CapitalScope::ImportedOrNew;
    bool cbImportTitleFav = false;
    // impf0..impf9: list n of the second file is copied; cbimp0..cbimp9: into list cbimp[n]
    // of the open database (0..9; anything else means the first list).
    std::array<bool, layout::kFavouriteLists> impf{true, true, true, true, true,
                                                   true, true, true, true, true};
    std::array<int, layout::kFavouriteLists> cbimp{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

    // The linked boxes: "only favourites" and "titles" act only with favourites on.
    bool onlyFavourites() const { return cbImportFav && cbOnlyFav; }
    bool importTitles() const { return cbImportFav && cbImportTitleFav; }
    int targetList(int n) const {
        const int k = cbimp[size_t(n)];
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
