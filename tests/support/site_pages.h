// Pages of the satellite listing web site made in code: the tables and rows of its current
// layout, a small page of that layout, and the large generated pages of the benchmark.
#pragma once

#include <cstddef>
#include <string>

namespace teshhd::test::site {

// The saved page of the real site (Astra 28.2E, 2025) in the fuzz corpus, read whole; empty
// when it cannot be read.
std::string realPage();
// Its path.
std::string realPagePath();

// A transponder of the current layout: its own table with one 11-cell row, then the stream
// summary table that names its ids.
struct CurrentTransponder {
    std::string position = "28.2&deg;E";
    std::string frequency = "10773.25 H"; // frequency with decimals and polarisation, one cell
    std::string standard = "DVB-S2";
    std::string modulation = "8PSK";
    std::string symbolRate = "23000";
    std::string fec = "3/4";
    bool summary = true;                   // the stream summary table follows
    std::string ids = "NID 2 - TSID 2045"; // its "stream-nidtid" cell
};
std::string currentTransponder(const CurrentTransponder& t);

// A channel row of the current layout (13 cells); the fields are cell contents (markup).
struct CurrentChannel {
    std::string icon = "<img src=\"/zap.gif\">";
    std::string name = "BBC One HD";
    std::string country = "United Kingdom";
    std::string genre = "General";
    std::string package = "<a class=\"bq\">Sky Digital</a>";
    std::string encryption = "<span>Clear</span>";
    std::string sid = "6301";
    std::string video = "<span>5100</span> <img src=\"/hd.gif\">";
    std::string audio = "<span>5101</span> <img src=\"/dd.gif\"> <font color=\"blue\">eng</font>";
    std::string pmt = "256&nbsp;";
    std::string pcr = "5100&nbsp;";
    std::string teletext = "5103&nbsp;";
};
std::string currentChannelRow(const CurrentChannel& c);

// A table of channel rows with its heading row first; `classes` "fl kos-channel-table" is the
// satellite channels' table, "fl kos-ip-table" and "fl kos-dab-table" those of IP streams and
// DAB services.
std::string currentChannelTable(const std::string& rows,
                                const std::string& classes = "fl kos-channel-table");

// A whole page around `body`.
std::string page(const std::string& body,
                 const std::string& title = "Astra 2E / Astra 2F (28.2&deg;E) - All transmissions");

// A small page of the current layout at 28.2°E: three transponders (the second's summary
// without NID, the third without summary and FEC) with 4 TV and 2 radio channels, a data
// service, heading rows, and an IP and a DAB table that hold no satellite channels.
std::string currentLayoutPage();

// n channel tables each nested in the previous one's cell, none closed.
std::string nestedChannelTables(int n);
// Transponders of the older layout, each followed by a channel table of `rowsPerTransponder`
// ordinary rows (every `radioEvery`-th a radio), until the page holds at least `bytes` bytes.
std::string ordinaryRowsPage(size_t bytes, int rowsPerTransponder, int radioEvery);

} // namespace teshhd::test::site
