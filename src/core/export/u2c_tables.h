// The three tables of a U2C file (satellites, transponders, channels) built from the database.
#pragma once

#include "database/database.h"
#include "export/text_table.h"
#include "text/site_address.h"

namespace teshhd::exports {

using text::kDefaultSiteHost;
using text::PageMethod;

inline constexpr int kSatListFields = 12;
inline constexpr int kTpListFields = 10;
inline constexpr int kChannelFields = 18;

struct U2COptions {
    bool excludeHD = true; // "Exclude HD channels.": service types 17 and 25 are left out
    PageMethod method = PageMethod::FrequencyList;
    std::string host = std::string(kDefaultSiteHost);
};

struct U2CTables {
    TextTable satellites;   // e_SatList: one row per satellite slot, then an empty row
    TextTable transponders; // e_TpList: one row per converted transponder, then the pending row
    TextTable channels;     // e_TR: an empty row, then one row per exported channel
    // A transponder with frequency or symbol rate 0 was skipped together with its channels.
    bool notConverted = false;
};

// Builds the tables over satellite slots 0 to satCount-1 (whatever their status), their
// transponder slots in slot order and the channels of each transponder in slot order.
// Texts of the database (Windows-1252) come out as UTF-8.
U2CTables buildU2CTables(const Database& db, const U2COptions& options);

} // namespace teshhd::exports
