/*
 * Assembles HTML test pages by joining strings: td makes cells, the row and table functions join
 * cells, and page wraps the result. currentLayoutPage puts these pieces together into one small
 * mixed page. The nested and the large page write their markup directly, in a different column
 * layout. realPage is the exception, as it reads a saved page from the source tree.
 */
#include "support/site_pages.h"

#include <fstream>
#include <sstream>

namespace teshhd::test::site {

std::string realPagePath() {
    return std::string(TESHHD_SOURCE_DIR) + "/fuzz/corpus/update/astra-28.2E-frequencies.html";
}

std::string realPage() {
    // Binary mode keeps the bytes as saved, without translating line ends.
    std::ifstream f(realPagePath(), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

namespace {
// The content goes in unescaped, so a cell can hold tags and entities of its own.
std::string td(const std::string& content, const std::string& cls = {}) {
    return (cls.empty() ? "<td>" : "<td class=\"" + cls + "\">") + content + "</td>";
}
} // namespace

// Cells are found by position, so their order matters: position, satellite, frequency, transponder
// number, beam, standard, modulation, symbol rate, FEC, an empty cell and the date.
std::string currentTransponder(const CurrentTransponder& t) {
    std::string s = "<table class=\"frequencies-table frq kos-frequency-header\">"
                    "<tr class=\"frequency-row\">" +
                    td(t.position, "pos") +
                    td("<img src=\"/action_collapse.gif\"><span class=\"nbc\">3</span>"
                       "<a class=\"bld\">Astra 2E</a>") +
                    td(t.frequency, "bld") + td("<a class=\"bld\" href=\"tp.php?tp=503\">45</a>") +
                    td("<a href=\"beams.php?b=288\">U.K.</a>") +
                    td("<span>" + t.standard + "</span>") + td(t.modulation) +
                    td("<a class=\"bld\">" + t.symbolRate + "</a>") + td(t.fec) + td("") +
                    td("2026-10-01") + "</tr></table>\n";
    // The ids appear only in this separate table behind the row; without it the page gives none
    // for the transponder.
    if (t.summary)
        s += "<div><table class=\"frq kos-stream-summary\"><tr>" + td("TS", "stream-type") +
             td(t.ids, "stream-nidtid") + td("50.1 Mb/s", "stream-bitrate") +
             "</tr></table></div>\n";
    return s;
}

// The cells follow the same order as the heading cells in currentChannelTable, so a column added
// or moved here has to change there too.
std::string currentChannelRow(const CurrentChannel& c) {
    return "<tr>" + td(c.icon, "vrd") + td("<a class=\"A3\">" + c.name + "</a>", "ch") +
           td(c.country) + td(c.genre) + td(c.package) + td(c.encryption) + td(c.sid, "s") +
           td(c.video, "vpid") + td(c.audio, "audio") + td(c.pmt) + td(c.pcr) + td(c.teletext) +
           td("2026-10-01") + "</tr>\n";
}

std::string currentChannelTable(const std::string& rows, const std::string& classes) {
    // The heading is built from ordinary td cells, 13 of them like a channel row, so only its
    // contents tell it apart: the SID column, for example, holds the text SID instead of a number.
    return "<table class=\"" + classes + "\">\n<tr>" + td("<img src=\"/zap.jpg\">") + td("Name") +
           td("Country") + td("Category") + td("Package") + td("Encryption") + td("SID") +
           td("VPID") + td("Audio") + td("PMT") + td("PCR") + td("TXT") + td("Updated") +
           "</tr>\n" + rows + "</table>\n";
}

std::string page(const std::string& body, const std::string& title) {
    return "<!DOCTYPE html><html><head><title>" + title + "</title></head><body>\n" + body +
           "</body></html>\n";
}

std::string currentLayoutPage() {
    CurrentChannel tvHd; // HD, clear, English
    CurrentChannel scrambled;
    scrambled.icon = "<img src=\"/tv.gif\">";
    scrambled.name = "Sky Cinema";
    scrambled.encryption = "<span>Nagravision 3<br>Videoguard</span>";
    scrambled.sid = "4001";
    scrambled.video = "<span>2305</span>";
    // Two tracks share the cell: 2306 has the plain text nar ahead of its marked language deu, and
    // 2307 follows after a line break with eng.
    scrambled.audio = "<span>2306</span> nar <img src=\"/dd.gif\"> <font color=\"blue\">deu</font>"
                      "<br><span>2307</span> <font color=\"blue\">eng</font>";
    scrambled.pmt = "260&nbsp;";
    scrambled.pcr = "2305&nbsp;";
    scrambled.teletext = "";
    CurrentChannel radio;
    radio.icon = "<img src=\"/audio.png\">";
    radio.name = "BBC Radio 4";
    radio.sid = "6340";
    radio.video = "";
    // The first track has no language, only the second one does.
    radio.audio = "<span>6021</span><br><span>6022</span> <font color=\"blue\">eng</font>";
    radio.pmt = "310&nbsp;";
    radio.pcr = "6021&nbsp;";
    radio.teletext = "";
    // Keeps the default video and audio cells with 5100 and 5101, so the empty icon is what
    // separates this row from a TV channel.
    CurrentChannel data;
    data.icon = "";
    data.name = "Data service";
    data.sid = "6399";

    CurrentChannel sd;
    sd.name = "Kanal SD";
    sd.sid = "7001";
    sd.video = "<span>1001</span>";
    sd.audio = "<span>1002</span> <font color=\"blue\">esp</font>";
    // The copy keeps the audio icon and the empty video cell, which make the row a radio channel.
    CurrentChannel radio2 = radio;
    radio2.name = "Radio Zwei";
    radio2.sid = "7002";
    radio2.audio = "<span>1102</span>";
    CurrentChannel last;
    last.name = "Last One";
    last.sid = "8001";
    last.video = "<span>3001</span>";
    last.audio = "<span>3002</span>";

    CurrentTransponder second;
    second.frequency = "11023.00 V";
    second.standard = "DVB-S";
    second.modulation = "QPSK";
    second.symbolRate = "27500";
    second.fec = "2/3";
    second.ids = "TSID 2055";
    CurrentTransponder third;
    // Written without decimals, unlike 10773.25 H and 11023.00 V above it.
    third.frequency = "12188 H";
    third.modulation = "QPSK";
    third.symbolRate = "29500";
    third.fec = "";
    // The default ids stay in the struct but never reach the page.
    third.summary = false;

    CurrentChannel ip; // an IP stream and a DAB service look like channels but are none
    ip.name = "IP stream";
    ip.sid = "9001";
    // Nothing but position ties channels to a transponder, so each transponder has to stand
    // directly before its table. The last two tables hold the same row as each other and differ in
    // their class alone.
    return page(currentTransponder({}) +
                currentChannelTable(currentChannelRow(tvHd) + currentChannelRow(scrambled) +
                                    currentChannelRow(radio) + currentChannelRow(data)) +
                currentTransponder(second) +
                currentChannelTable(currentChannelRow(sd) + currentChannelRow(radio2)) +
                currentTransponder(third) + currentChannelTable(currentChannelRow(last)) +
                currentChannelTable(currentChannelRow(ip), "fl kos-ip-table") +
                currentChannelTable(currentChannelRow(ip), "fl kos-dab-table"));
}

std::string nestedChannelTables(int n) {
    std::string s = "<html><head><title>Nested (28.2&deg;E) - All</title></head><body>";
    // Each pass leaves its cell, row and table open, so the next table starts inside that cell and
    // the depth reaches n. With n 0 just the head and the opening body tag remain.
    for (int i = 0; i < n; ++i)
        s +=
            "<table class=\"fl\"><tr><td><a class=\"A3\" title=\"x\">" + std::to_string(i) + "</a>";
    return s;
}

std::string ordinaryRowsPage(size_t bytes, int rowsPerTransponder, int radioEvery) {
    std::string s = "<html><head><title>Rows (28.2&deg;E) - All</title></head><body>\n";
    // The size is tested only between transponders, so the last one can run past bytes; the extra
    // 64 KiB leaves room for that without another allocation.
    s.reserve(bytes + 65536);
    // Counts on across transponders, so names stay unique and the radio pattern does not restart.
    // With 3 rows per transponder and radioEvery 5, channels 0 and 5 are radios: the first row of
    // the first table and the last row of the second.
    long channel = 0;
    // The frequency and the id grow with t, from 10700 and 2000, which keeps the transponders
    // distinct.
    for (int t = 0; s.size() < bytes; ++t) {
        s += "<table class=\"frq\"><tr><td class=\"pos\">28.2&deg;E</td><td>Astra 2E</td><td>" +
             std::to_string(10700 + t) +
             ".00</td><td>H</td><td>45</td><td>U.K.</td><td>DVB-S2</td><td>8PSK</td>"
             "<td>23000 3/4</td><td>50.1 Mb/s</td><td>2</td><td>" +
             std::to_string(2000 + t) + "</td><td></td></tr></table>\n<table class=\"fl\">\n";
        for (int r = 0; r < rowsPerTransponder; ++r, ++channel) {
            // Testing radioEvery first avoids a division by zero; 0 gives a page without radios.
            const bool radio = radioEvery > 0 && channel % radioEvery == 0;
            const std::string n = std::to_string(channel);
            // The service id wraps to stay within 16 bits: channel 65536 gets id 0 but keeps its
            // full number in the name.
            s += std::string("<tr><td class=\"v\"></td><td><img src=\"/") +
                 (radio ? "radio.gif" : "zap.gif") +
                 "\"></td><td class=\"ch\"><a title=\"Id: " + n + "\" class=\"A3\">Channel " + n +
                 "</a></td><td>United Kingdom</td><td>General</td><td><a class=\"bq\">Sky "
                 "Digital</a></td><td class=\"cr\">Clear</td><td class=\"s\">" +
                 std::to_string(channel % 65536) +
                 "</td><td>5400 <a title=\"High Definition\"><img src=\"/hd.gif\"></a></td>"
                 "<td>5401<a title=\"AC3\"><img src=\"/dd51.gif\"></a><a title=\"English\"> "
                 "<font color=\"blue\">eng</font></a>&nbsp;</td><td>256&nbsp;</td>"
                 "<td>5400&nbsp;</td><td>5403&nbsp;</td><td class=\"maj\"><a>2023-02-21</a>"
                 "</td></tr>\n";
        }
        s += "</table>\n";
    }
    s += "</body></html>\n";
    return s;
}

} // namespace teshhd::test::site
