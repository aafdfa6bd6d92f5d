// The merge of one satellite from the second file: the satellite match, the preparation
// (states and present twins), the merge of transponders and channels, the favourite mapping
// and the summary lines.
#pragma once

#include "base/findings.h"
#include "document/favourite_views.h"
#include "import/import_options.h"
#include "import/imported_file.h"

#include <array>
#include <cstdint>
#include <vector>

namespace teshhd::import {

// The first satellite in use in the second file (slot order) at the same orbital
// position: the same tenths of a degree and the same direction letter (N, W or E); -1 when
// none is.
int satelliteAtPosition(const Database& imported, uint16_t degrees, uint32_t westEastFlag);
// The match of the open database's satellite slot `open`.
int matchingSatellite(const Database& imported, const Database& db, int open);

// What becomes of a channel of the second file while one satellite is merged.
enum ChannelState : uint8_t {
    kNotTaken = 0, // another satellite's, or present and favourites are off
    kToAdd = 1,    // added to the open database
    kPresent = 2,  // present in the open satellite (favourites on): only its references map
};

// The states of the second file's channels for open satellite `open` and its match `imported`.
struct Preparation {
    int open = -1;
    int imported = -1;
    // The imported satellite's channels, less those already present.
    int candidates = 0;
    std::vector<uint8_t> state;   // per channel slot of the second file
    std::vector<int16_t> present; // state kPresent: the slot of the present channel
    // The imported satellite's channels that are not kNotTaken, by transponder slot, in
    // position order.
    std::array<std::vector<int>, layout::kMaxTransponders> onTransponder;

    // "No new channel found. Update not necessary.": nothing to merge.
    bool nothingNew(const ImportOptions& o) const { return candidates < 1 && !o.copyFavourites; }
};

// A present twin is an in-use channel of the open satellite (the first in position order)
// whose transponder has the same frequency in MHz, symbol rate and polarisation, with the same
// service id and the same video and audio PIDs (13 bits). The search is indexed: one pass
// over each table.
Preparation prepareSatelliteImport(const Database& db, int open, const Database& imported,
                                   int importedSat, const ImportOptions& options);

// The slot for a new channel: the first slot below channelCount whose isUsed is 0,
// else the slot channelCount (or, should that one be in use, the first free one after it);
// -1 when there is none below 10,000. `hint`: no slot below it is free (0 to start; the merge
// only fills slots, so each search goes on where the last one stopped).
int freeChannelSlot(const Database& db, int& hint);
// The slot for a new transponder of satellite `sat`: the first slot below its
// tpCount whose isUsed is 0, else tpCount (200 when the block is full).
int freeTransponderSlot(const Database& db, int sat);

// Per slot of each of the second file's lists: the open database's position of the channel it
// names once that channel was added or found there; -1 while not taken over.
struct FavouriteMarks {
    std::array<std::array<int16_t, layout::kFavouriteCapacity>, layout::kFavouriteLists> taken;
    FavouriteMarks() {
        for (auto& list : taken)
            list.fill(-1);
    }
};

// Whether channel slot c of the second file is named by one of its ten lists.
bool isInFavourites(const ImportedFile& file, int c);

// Appends the taken-over slots of each copied list n (lists in order, slots in
// order) behind the current count of its target list, never beyond 500; with titles, a target
// that received a reference takes list n's title, trimmed (the last such list wins).
void appendTakenFavourites(Database& db, const Database& imported, const FavouriteMarks& marks,
                           const ImportOptions& options);

// Every list's title stored from its view, trimmed, cut to 32 characters and
// NUL-filled to the end of the field; the views take the stored titles.
void storeFavouriteTitles(Database& db, FavouriteViews& views);

struct MergeCounters {
    int newTransponders = 0;
    int newChannels = 0;
    // The transponder table was found full; the counters at that moment (the last time).
    bool transponderTableFull = false;
    int fullTransponders = 0;
    int fullChannels = 0;
};

struct MergeResult {
    MergeCounters counters;
    // The channel table was full: the merge stopped there (no favourites, no summary).
    bool channelTableFull = false;
};

// Merges the prepared satellite into the open database and the favourite
// views: transponders matched (their ids taken over) or added, channels added with the new
// mark or found present, favourites mapped, titles and capitals, then the summary lines.
MergeResult mergeSatellite(Database& db, FavouriteViews& views, const ImportedFile& file,
                           const Preparation& prep, const ImportOptions& options,
                           const PassHooks& hooks);

} // namespace teshhd::import
