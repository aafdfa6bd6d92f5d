// The intermediate lists of the Internet update, its options and its counters.
#pragma once

#include "text/site_address.h"

#include <string>
#include <string_view>
#include <vector>

namespace teshhd::update {

// The host of the satellite listing web site unless configured otherwise.
inline constexpr std::string_view kDefaultHost = text::kDefaultSiteHost;

// One transponder row of the page (texts in Windows-1252).
struct TpEntry {
    std::string ordinal;  // 1-based number of the entry
    std::string frq;      // MHz, the cell text before its first "."
    std::string pol;      // upper-cased cell text
    std::string standard; // std: "DVB-S2"
    std::string mod;      // modulation, "8PSK"
    std::string rate = "0";
    std::string fec = "NONE";
    std::string onid = "0";
    std::string tpId = "0";
    bool operator==(const TpEntry&) const = default;
};

// One kept channel row of the page (texts in Windows-1252). A row that ended before its
// teletext column has no texts (`complete` false) and the merge skips it.
struct ChannelEntry {
    bool complete = false;
    std::string ordinal;  // running number of the kept channel rows, from 0
    std::string type;     // "TV" or "RA"
    std::string scramble; // " " free-to-air, "$" scrambled
    std::string name;
    std::string sid;
    std::string vid;         // at most 4 characters, "0000" when empty
    std::string aud;         // at most 4 characters, "0000" when empty
    std::string Prov;        // provider, cut to 30 characters + ".." from 34 characters on
    std::string lng;         // upper-cased language
    std::string caID;        // CA lines joined with ","; empty for free-to-air
    std::string pcr;         // "0000" when empty
    std::string videoFormat; // "HD" or "SD"
    std::string pmt;
    std::string txt; // "0000" when empty
    bool operator==(const ChannelEntry&) const = default;
};

// The channel entries that follow one transponder row; group k belongs to eTp[k].
struct ChannelGroup {
    std::string title; // "TP: " frq "-" pol "-" rate " " fec
    std::vector<ChannelEntry> entries;
};

// Which channel rows of the page are read: TV, radio, or both.
enum class DownloadType { Tv = 0, Radio = 1, TvAndRadios = 2 };
// What the merge writes: transponders only, or their channels too.
enum class UpdateScope { OnlyTp = 0, TpAndChannels = 1 };
// Whose names are written in capitals: the updated or new channels, or all of the satellite's.
enum class UpperNameScope { UpdatedOrNew = 0, AllChannels = 1 };

// The options of the update wizard, with their initial values.
struct UpdateOptions {
    DownloadType downloadType = DownloadType::Tv;
    UpdateScope scope = UpdateScope::TpAndChannels;
    int method = 0; // page and time limit: 0 "#1 (by default)", 1 "#2  (powerful PC)"
    bool saveXml = false;
    bool saveIni = false;
    bool keepOldNames = true;
    bool capitalizeNames = false;
    UpperNameScope capitalizeScope = UpperNameScope::UpdatedOrNew;
    bool foldContiguous = false;
};

// The counters of one satellite's update, all 0 when the satellite starts.
struct UpdateCounters {
    int channelsAdded = 0;     // 0
    int tvAdded = 0;           // 1
    int radioAdded = 0;        // 2
    int channelsExisting = 0;  // 3: duplicated or existing
    int channelsUpdated = 0;   // 4: no event counts it
    int channelsCorrupted = 0; // 5: no event counts it
    int channelsMoved = 0;     // 6: channels moved to an adjacent transponder
    int tpAdded = 0;           // 7
    int tpUpdated = 0;         // 8: verified or updated
    int tvClear = 0;           // 9
    int tvCrypted = 0;         // 10
    int radioClear = 0;        // 11
    int radioCrypted = 0;      // 12
    // New channels left out because the TV (8,000) or radio (2,000) list was full.
    int tvLeftOut = 0;
    int radioLeftOut = 0;
    bool operator==(const UpdateCounters&) const = default;
};

} // namespace teshhd::update
