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
    RowFiller(const Database& db, bool decimal);

    // FillItem: fills `row` for channel c, looking its transponder up in satellite k's block.
    // A transponder slot not in use leaves the row blank. A name that is empty once trimmed
    // shows as "NoName SID <serviceId>", and the channel joins renames() once. False (row
    // untouched) when k, c or the channel's tpIndex names no slot.
    bool FillItem(Row& row, int k, int c);

    // The names given to unnamed channels, in the order their rows were filled.
    const std::vector<ChannelRename>& renames() const { return renames_; }
    std::vector<ChannelRename> takeRenames() { return std::move(renames_); }

    // The name a row shows for a channel without one (Windows-1252).
    static std::string noNameText(uint16_t serviceId);

  private:
    const std::string& satelliteName(int k);
    std::string nameOf(const ConstChannel& ch, int c);

    const Database& db_;
    bool decimal_;
    FavouriteIndex favourites_;
    std::array<std::optional<std::string>, layout::kMaxSatellites> satNames_;
    std::vector<ChannelRename> renames_;
};

} // namespace teshhd
