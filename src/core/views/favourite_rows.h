// The rows of a favourite view: twelve column texts per channel slot.
#pragma once

#include "database/database.h"

#include <array>
#include <string>
#include <vector>

namespace teshhd {

// Columns of a favourite view row, in display order.
enum FavouriteColumn {
    FavId,
    FavCa,
    FavLock,
    FavName,
    FavProvider,
    FavTransponder,
    FavServiceId,
    FavAudioPid,
    FavVideoPid,
    FavTeletextPid,
    FavSatellite,
    FavServiceType,
    FavouriteColumnCount
};
extern const std::array<const char*, FavouriteColumnCount> kFavouriteColumnCaptions;

struct FavouriteRow {
    int channel = -1;
    bool bold = false;                                     // added since the last save
    std::array<std::string, FavouriteColumnCount> columns; // UTF-8
};

// One row per slot, in the given order. The transponder and the satellite are those of the
// channel's own satellite; a slot that is no channel, or whose references name no slot,
// gives a row with the slot alone.
std::vector<FavouriteRow> buildFavouriteRows(const Database& db, const std::vector<int>& channels);

// "%05d-%s-%05d%s%s": MHz, first letter of the polarisation, symbol rate, `gap`, FEC label.
std::string transponderShortLine(const ConstTransponder& tp, const char* gap);

} // namespace teshhd
