// FillItem: the column texts of one channel row, with what one list build shares between rows.
#pragma once

#include "database/database.h"
#include "views/favourite_index.h"
#include "views/main_list.h"

#include <array>
#include <optional>

namespace teshhd {

// True when a channel can have a row at all: its satId names a satellite slot (0..79) and its
// tpIndex a transponder slot (0..199). Other channels are left out of every view.
bool hasRowReferences(const Database& db, int c);

class RowFiller {
  public:
    RowFiller(Database& db, bool decimal);

    // FillItem: fills `row` for channel c, looking its transponder up in satellite k's block.
    // A transponder slot not in use leaves the row blank. A name that is empty once trimmed
    // is replaced in the database by "NoName SID <serviceId>". False (row untouched) when k,
    // c or the channel's tpIndex names no slot.
    bool FillItem(Row& row, int k, int c);

    int renamed() const { return renamed_; }

  private:
    const std::string& satelliteName(int k);

    Database& db_;
    bool decimal_;
    FavouriteIndex favourites_;
    std::array<std::optional<std::string>, layout::kMaxSatellites> satNames_;
    int renamed_ = 0;
};

} // namespace teshhd
