// The listing site's current page layout: transponder tables with their stream summaries,
// 13-cell channel rows, tables that hold no satellite channels; both layouts on one page; the
// reading's limits and the cost of nested tables.
#include "support/site_pages.h"
#include "support/update_log.h"
#include "update/html_page.h"

#include <gtest/gtest.h>

using namespace teshhd;
using namespace teshhd::update;
namespace site = teshhd::test::site;

namespace {

const SatelliteTexts kSat{"Astra 2E/2F/2G", "28.2E"};
const QDate kToday(2026, 10, 20);

PageExtraction extract(const std::string& page, DownloadType type = DownloadType::TvAndRadios,
                       const PassHooks& hooks = {}) {
    return extractPage(page, kSat, type, kToday, hooks);
}

// The XML lines between the header (6 lines) and the two closing lines.
std::vector<std::string> xmlBody(const PageExtraction& x) {
    if (x.mXML.size() < 8) return {};
    return std::vector<std::string>(x.mXML.begin() + 6, x.mXML.end() - 2);
}

TpEntry tp(std::string ordinal, std::string frq, std::string pol, std::string standard,
           std::string mod, std::string rate, std::string fec, std::string onid, std::string tpId) {
    return TpEntry{std::move(ordinal),  std::move(frq),  std::move(pol),
                   std::move(standard), std::move(mod),  std::move(rate),
                   std::move(fec),      std::move(onid), std::move(tpId)};
}

// type, scramble, name, sid, vid, aud, Prov, lng, caID, pcr, video format, pmt, txt
std::vector<std::string> fields(const ChannelEntry& e) {
    return {e.type, e.scramble, e.name, e.sid,         e.vid, e.aud, e.Prov,
            e.lng,  e.caID,     e.pcr,  e.videoFormat, e.pmt, e.txt};
}

TEST(UpdateCurrentLayout, TheSmallPageThroughExtraction) {
    const PageExtraction x = extract(site::currentLayoutPage());
    ASSERT_EQ(x.eTp.size(), 3u);
    EXPECT_EQ(x.eTp[0], tp("1", "10773", "H", "DVB-S2", "8PSK", "23000", "3/4", "2", "2045"));
    // The summary names no NID; the third transponder has no summary and no FEC.
    EXPECT_EQ(x.eTp[1], tp("2", "11023", "V", "DVB-S", "QPSK", "27500", "2/3", "0", "2055"));
    EXPECT_EQ(x.eTp[2], tp("3", "12188", "H", "DVB-S2", "QPSK", "29500", "NONE", "0", "0"));
    EXPECT_EQ(x.positions, std::vector<std::string>{"28.2\xC2\xB0"
                                                    "E"});

    ASSERT_EQ(x.eList.size(), 3u);
    ASSERT_EQ(x.eList[0].entries.size(), 3u); // the heading and data rows are no channels
    ASSERT_EQ(x.eList[1].entries.size(), 2u);
    ASSERT_EQ(x.eList[2].entries.size(), 1u); // nothing of the IP and DAB tables
    EXPECT_EQ(x.keptChannels, 6);
    using V = std::vector<std::string>;
    EXPECT_EQ(fields(x.eList[0].entries[0]),
              (V{"TV", " ", "BBC One HD", "6301", "5100", "5101", "Sky Digital", "ENG", "", "5100",
                 "HD", "256", "5103"}));
    // CA lines joined; the first audio PID is the main one, its language the font on its
    // line (not the word "nar" before it).
    EXPECT_EQ(fields(x.eList[0].entries[1]),
              (V{"TV", "$", "Sky Cinema", "4001", "2305", "2306", "Sky Digital", "DEU",
                 "Nagravision 3,Videoguard", "2305", "SD", "260", "0000"}));
    // audio.png is a radio; a first PID alone on its line has no language (the next line's
    // PID is not one).
    EXPECT_EQ(fields(x.eList[0].entries[2]),
              (V{"RA", " ", "BBC Radio 4", "6340", "0000", "6021", "Sky Digital", "", "", "6021",
                 "SD", "310", "0000"}));
    EXPECT_EQ(fields(x.eList[1].entries[0]),
              (V{"TV", " ", "Kanal SD", "7001", "1001", "1002", "Sky Digital", "SPA", "", "5100",
                 "SD", "256", "5103"}));
    EXPECT_EQ(x.eList[1].entries[1].type, "RA");
    EXPECT_EQ(x.eList[2].entries[0].name, "Last One");
    for (const ChannelGroup& g : x.eList)
        for (const ChannelEntry& e : g.entries)
            EXPECT_TRUE(e.complete) << e.name;

    const std::vector<std::string> xml = xmlBody(x);
    const std::vector<std::string> expected = {
        "    <tr frq=\"10773\"  pol = \"0\"  std= \"DVB-S2\"  mod= \"8PSK\" rate= \"23000\" fec= "
        "\"3/4\" onid=\"2\" tpId=\"2045\">",
        "         <chan type=\"TV\" name=\"BBC One HD\" Prov=\"Sky Digital\" scr=\"0\" caID=\"\" "
        "sid=\"6301\" vid=\"5100\" aud=\"5101\" lng=\"eng\" pmt=\"256\" pcr=\"5100\" "
        "txt=\"5103\"/>",
        "         <chan type=\"TV\" name=\"Sky Cinema\" Prov=\"Sky Digital\" scr=\"1\" "
        "caID=\"Nagravision 3,Videoguard\" sid=\"4001\" vid=\"2305\" aud=\"2306\" lng=\"deu\" "
        "pmt=\"260\" pcr=\"2305\" txt=\"0000\"/>",
        "         <chan type=\"RA\" name=\"BBC Radio 4\" Prov=\"Sky Digital\" scr=\"0\" caID=\"\" "
        "sid=\"6340\" vid=\"\" aud=\"6021\" lng=\"\" pmt=\"310\" pcr=\"6021\" txt=\"0000\"/>",
        "</tr>",
        // No NID: no onid attribute.
        "    <tr frq=\"11023\"  pol= \"1\"  std= \"DVB-S\"  mod= \"QPSK\" rate= \"27500\" fec= "
        "\"2/3\" tpId=\"2055\">",
        "         <chan type=\"TV\" name=\"Kanal SD\" Prov=\"Sky Digital\" scr=\"0\" caID=\"\" "
        "sid=\"7001\" vid=\"1001\" aud=\"1002\" lng=\"spa\" pmt=\"256\" pcr=\"5100\" "
        "txt=\"5103\"/>",
        "         <chan type=\"RA\" name=\"Radio Zwei\" Prov=\"Sky Digital\" scr=\"0\" caID=\"\" "
        "sid=\"7002\" vid=\"\" aud=\"1102\" lng=\"\" pmt=\"310\" pcr=\"6021\" txt=\"0000\"/>",
        "</tr>",
        // Without a stream id no transponder line, as a row of the older layout without TID.
        "         <chan type=\"TV\" name=\"Last One\" Prov=\"Sky Digital\" scr=\"0\" caID=\"\" "
        "sid=\"8001\" vid=\"3001\" aud=\"3002\" lng=\"\" pmt=\"256\" pcr=\"5100\" "
        "txt=\"5103\"/>",
    };
    EXPECT_EQ(xml, expected);

    ASSERT_GE(x.mParse.size(), 5u);
    EXPECT_EQ(x.mParse[0], "Title: Astra 2E / Astra 2F (28.2\xB0"
                           "E)");
    EXPECT_EQ(x.mParse[2], "10773;H;23000;3/4;2;2045");
    EXPECT_EQ(x.mParse[3], "      "); // the heading row, dropped as a data row is
    EXPECT_EQ(x.mParse[4],
              "       TV;BBC One HD;Sky Digital;Clear;6301;5100;5101 eng;256;5100;5103");
    const auto has = [&](const std::string& line) {
        return std::find(x.mParse.begin(), x.mParse.end(), line) != x.mParse.end();
    };
    EXPECT_TRUE(has("11023;V;27500;2/3;;2055"));
    EXPECT_TRUE(has("12188;H;29500;;;"));
}

TEST(UpdateCurrentLayout, TransponderRowsAndSummaries) {
    struct Case {
        const char* what;
        site::CurrentTransponder t;
        TpEntry entry;
        std::string xml; // the transponder line, empty when none is written
    };
    auto with = [](auto change) {
        site::CurrentTransponder t;
        change(t);
        return t;
    };
    const std::string head = "    <tr frq=\"10773\"  pol = \"0\"  std= \"DVB-S2\"  mod= \"8PSK\"";
    const std::vector<Case> cases = {
        {"as the site writes it",
         {},
         tp("1", "10773", "H", "DVB-S2", "8PSK", "23000", "3/4", "2", "2045"),
         head + " rate= \"23000\" fec= \"3/4\" onid=\"2\" tpId=\"2045\">"},
        {"no TSID: no transponder line", with([](site::CurrentTransponder& t) { t.ids = "NID 2"; }),
         tp("1", "10773", "H", "DVB-S2", "8PSK", "23000", "3/4", "2", "0"), ""},
        {"ids written with colons",
         with([](site::CurrentTransponder& t) { t.ids = "NID: 85 - TSID:1047"; }),
         tp("1", "10773", "H", "DVB-S2", "8PSK", "23000", "3/4", "85", "1047"),
         head + " rate= \"23000\" fec= \"3/4\" onid=\"85\" tpId=\"1047\">"},
        {"an empty id cell", with([](site::CurrentTransponder& t) { t.ids = ""; }),
         tp("1", "10773", "H", "DVB-S2", "8PSK", "23000", "3/4", "0", "0"), ""},
        {"no rate: no rate and FEC attributes", with([](site::CurrentTransponder& t) {
             t.symbolRate = "";
             t.fec = "";
         }),
         tp("1", "10773", "H", "DVB-S2", "8PSK", "0", "NONE", "2", "2045"),
         head + " onid=\"2\" tpId=\"2045\">"},
        {"a frequency without decimals, circular polarisation",
         with([](site::CurrentTransponder& t) { t.frequency = "10773 L"; }),
         tp("1", "10773", "L", "DVB-S2", "8PSK", "23000", "3/4", "2", "2045"),
         "    <tr frq=\"10773\"  pol= \"2\"  std= \"DVB-S2\"  mod= \"8PSK\" rate= \"23000\" fec= "
         "\"3/4\" onid=\"2\" tpId=\"2045\">"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PageExtraction x = extract(site::page(site::currentTransponder(c.t)));
        ASSERT_EQ(x.eTp.size(), 1u);
        EXPECT_EQ(x.eTp[0], c.entry);
        EXPECT_EQ(xmlBody(x),
                  c.xml.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.xml});
    }

    // A row whose frequency is not a number gives no entry; a summary without a transponder
    // before it changes nothing.
    site::CurrentTransponder heading;
    heading.frequency = "Frequency";
    const PageExtraction x =
        extract(site::page(site::currentTransponder(heading) + site::currentTransponder({})));
    ASSERT_EQ(x.eTp.size(), 1u);
    EXPECT_EQ(x.eTp[0].ordinal, "1");
    EXPECT_EQ(x.eTp[0].tpId, "2045");
}

TEST(UpdateCurrentLayout, LayoutIsDecidedPerTable) {
    // Older layout: marker cell, then icon, name, country, genre, provider, CA, SID, video,
    // audio, PMT, PCR, teletext, date (14 cells).
    const std::string older =
        "<table class=\"frq\"><tr><td>28.2&deg;E</td><td>Astra 2F</td><td>11344.00</td>"
        "<td>H</td><td>3</td><td>Europe</td><td>DVB-S2</td><td>8PSK</td><td>27500 2/3</td>"
        "<td>x</td><td>2</td><td>2050</td><td></td></tr></table>\n"
        "<table class=\"fl\"><tr><td></td><td><img src=\"/radio.gif\"></td>"
        "<td><a class=\"A3\" title=\"Id\">Older Radio</a></td><td>UK</td><td>Radio</td>"
        "<td>BBC</td><td>Clear</td><td>6501</td><td></td><td>6601 eng</td><td>300</td>"
        "<td>6601</td><td></td><td>2025-01-01</td></tr>"
        // A 13-cell row outside a current channel table is read with the older columns: its
        // icon cell is cell 1, which holds a name here, so it is a data row and dropped.
        "<tr><td><img src=\"/zap.gif\"></td><td><a class=\"A3\" title=\"Id\">Odd</a></td>"
        "<td>UK</td><td>General</td><td>BBC</td><td>Clear</td><td>6502</td><td>100</td>"
        "<td>101 eng</td><td>300</td><td>100</td><td></td><td>2025-01-01</td></tr></table>\n";
    // In the current layout a radio icon is audio.png; radio.gif is still a radio.
    site::CurrentChannel radio;
    radio.icon = "<img src=\"/audio.png\">";
    radio.name = "Current Radio";
    const std::string current =
        site::currentTransponder({}) +
        site::currentChannelTable(site::currentChannelRow({}) + site::currentChannelRow(radio));
    const PageExtraction x = extract(site::page(older + current));
    ASSERT_EQ(x.eTp.size(), 2u);
    EXPECT_EQ(x.eTp[0].frq, "11344");
    EXPECT_EQ(x.eTp[0].tpId, "2050");
    EXPECT_EQ(x.eTp[1].frq, "10773");
    ASSERT_EQ(x.eList[0].entries.size(), 1u);
    EXPECT_EQ(x.eList[0].entries[0].name, "Older Radio");
    EXPECT_EQ(x.eList[0].entries[0].type, "RA");
    EXPECT_EQ(x.eList[0].entries[0].lng, "ENG");
    ASSERT_EQ(x.eList[1].entries.size(), 2u);
    EXPECT_EQ(x.eList[1].entries[0].type, "TV");
    EXPECT_EQ(x.eList[1].entries[1].type, "RA");
    EXPECT_EQ(x.positions, std::vector<std::string>{"28.2\xC2\xB0"
                                                    "E"});
    // The frequency tables of both layouts are separated by "</tr>" in the XML text.
    const std::vector<std::string> xml = xmlBody(x);
    ASSERT_EQ(xml.size(), 6u);
    EXPECT_EQ(xml[2], "</tr>");
}

TEST(UpdateCurrentLayout, TablesOfIpStreamsAndDabServicesHoldNoChannels) {
    const std::string rows = site::currentChannelRow({});
    for (const char* classes : {"fl kos-ip-table", "fl kos-dab-table"}) {
        SCOPED_TRACE(classes);
        // Inside an enclosing table too: their links do not make it a channel table.
        const PageExtraction x = extract(site::page(
            site::currentTransponder({}) + site::currentChannelTable(rows, classes) +
            "<table><tr><td>" + site::currentChannelTable(rows, classes) + "</td></tr></table>"));
        ASSERT_EQ(x.eList.size(), 1u);
        EXPECT_TRUE(x.eList[0].entries.empty());
        EXPECT_EQ(x.keptChannels, 0);
    }
}

TEST(UpdateCurrentLayout, ThroughTheMergeIntoAnEmptySatellite) {
    test::Builder b;
    const int sat = b.addSatellite("Astra 2E/2F/2G", 282, 2);
    test::LogLines log;
    SatelliteUpdate run;
    run.slot = sat;
    run.options.downloadType = DownloadType::TvAndRadios;
    run.today = kToday;
    const SatelliteUpdateResult r =
        updateSatelliteFromPage(b.db, run, site::currentLayoutPage(), log.hooks());
    ASSERT_TRUE(r.merged);
    EXPECT_TRUE(r.merge.completed) << renderMessage(r.merge.problem);
    EXPECT_EQ(r.counters.tpAdded, 3);
    EXPECT_EQ(r.counters.tvAdded, 4);
    EXPECT_EQ(r.counters.radioAdded, 2);
    EXPECT_EQ(r.counters.tvCrypted, 1);
    ASSERT_GE(log.lines.size(), 4u);
    EXPECT_EQ(log.lines[3], "Transponders: Found 3 - Old 0 - New/Update 3. Channels: Found 6");

    const Database& db = b.db;
    ASSERT_EQ(db.block(sat).tpCount(), 3u);
    struct Tp {
        uint32_t khz, pol, fec, modulation, onid, tsid;
    };
    const Tp tps[] = {{10773000, 0, 6, 3, 2, 2045},
                      {11023000, 1, 5, 9, 0, 2055}, // DVB-S in QPSK keeps 9
                      {12188000, 0, 0, 1, 0, 0}};
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(t);
        ConstTransponder x = db.transponder(sat, t);
        EXPECT_EQ(x.frequency(), tps[t].khz);
        EXPECT_EQ(x.pol(), tps[t].pol);
        EXPECT_EQ(x.fec(), tps[t].fec);
        EXPECT_EQ(x.modulation(), tps[t].modulation);
        EXPECT_EQ(x.tponId(), tps[t].onid);
        EXPECT_EQ(x.tptsId(), tps[t].tsid);
    }
    struct Ch {
        const char* name;
        int tp;
        uint16_t sid, vpid, apid, txt;
        const char* lang;
        uint8_t serviceType;
        uint8_t crypted;
    };
    const Ch chs[] = {{"BBC One HD", 0, 6301, 5100, 5101, 5103, "ENG", 17, 0},
                      {"Sky Cinema", 0, 4001, 2305, 2306, 0, "DEU", 1, 1},
                      {"BBC Radio 4", 0, 6340, 0, 6021, 0, "", 2, 0},
                      {"Kanal SD", 1, 7001, 1001, 1002, 5103, "SPA", 1, 0},
                      {"Radio Zwei", 1, 7002, 0, 1102, 0, "", 2, 0},
                      {"Last One", 2, 8001, 3001, 3002, 5103, "", 22, 0}};
    ASSERT_EQ(db.channelCount(), 6u);
    for (int c = 0; c < 6; ++c) {
        SCOPED_TRACE(chs[c].name);
        ConstChannel ch = db.channel(c);
        EXPECT_EQ(ch.servicename(), chs[c].name);
        EXPECT_EQ(ch.tpIndex(), chs[c].tp);
        EXPECT_EQ(ch.serviceId(), chs[c].sid);
        EXPECT_EQ(ch.videopid(), chs[c].vpid);
        EXPECT_EQ(ch.audiopid(), chs[c].apid);
        EXPECT_EQ(ch.txtpid(), chs[c].txt);
        EXPECT_EQ(ch.languageCode(1), chs[c].lang);
        EXPECT_EQ(ch.serviceType(), chs[c].serviceType);
        EXPECT_EQ(ch.crypted(), chs[c].crypted);
        EXPECT_EQ(ch.provider(), "Sky Digital");
    }
    EXPECT_EQ(db.channel(1).casId(0), 0x1800); // Nagravision
    EXPECT_EQ(db.tvList().count(), 4);
    EXPECT_EQ(db.radioList().count(), 2);
}

TEST(UpdateReadingLimits, TranspondersAndChannelsBeyondWhatTheMergeTakes) {
    // 201 transponders: the reading stops at the 201st, with its channels.
    std::string body;
    for (int t = 0; t <= 200; ++t) {
        site::CurrentTransponder tp;
        tp.frequency = std::to_string(10700 + t) + ".00 H";
        site::CurrentChannel ch;
        ch.sid = std::to_string(t + 1);
        body +=
            site::currentTransponder(tp) + site::currentChannelTable(site::currentChannelRow(ch));
    }
    test::LogLines log;
    PageExtraction x = extract(site::page(body), DownloadType::TvAndRadios, log.hooks());
    EXPECT_EQ(x.eTp.size(), 200u);
    EXPECT_EQ(x.keptChannels, 200);
    EXPECT_TRUE(x.transpondersCut);
    EXPECT_FALSE(x.channelsCut);
    EXPECT_EQ(x.eTp.back().frq, "10899");
    EXPECT_EQ(log.lines, std::vector<std::string>{
                             "The page lists more than 200 transponders; the rest of the page "
                             "was not read."});

    // 10,001 channels kept: the rows after the 10,000th are not read; later transponders are.
    std::string rows;
    for (int c = 0; c <= 10000; ++c) {
        site::CurrentChannel ch; // short cells: ten thousand rows
        for (std::string* cell : {&ch.country, &ch.genre, &ch.package, &ch.pmt, &ch.pcr,
                                  &ch.teletext, &ch.video, &ch.audio})
            cell->clear();
        ch.sid = std::to_string(c);
        ch.name = std::to_string(c);
        ch.name.insert(0, 1, 'C'); // not "C" + ...: GCC 12 misreads that short literal copy
        rows += site::currentChannelRow(ch);
    }
    site::CurrentTransponder later;
    later.frequency = "12000.00 V";
    log.lines.clear();
    x = extract(site::page(site::currentTransponder({}) + site::currentChannelTable(rows) +
                           site::currentTransponder(later) +
                           site::currentChannelTable(site::currentChannelRow({}))),
                DownloadType::TvAndRadios, log.hooks());
    EXPECT_EQ(x.keptChannels, 10000);
    EXPECT_TRUE(x.channelsCut);
    EXPECT_FALSE(x.transpondersCut);
    ASSERT_EQ(x.eTp.size(), 2u);
    EXPECT_EQ(x.eList[0].entries.back().name, "C9999");
    EXPECT_TRUE(x.eList[1].entries.empty());
    EXPECT_EQ(log.lines, std::vector<std::string>{"The page lists more than 10000 channels; the "
                                                  "channel rows after that were not read."});
}

TEST(UpdateReadingLimits, NestedTablesAreReadOnceEach) {
    // Each table nested in the previous one's cell: each is a channel table of its own, and a
    // cell's text leaves out the tables inside it.
    const std::string nested = site::nestedChannelTables(3);
    HtmlPage page(nested);
    std::vector<std::string> cellTexts;
    HtmlPage::walk(page.document(), [&](HtmlPage::Node e) {
        if (HtmlPage::isTag(e, "td")) cellTexts.push_back(HtmlPage::visibleText(e));
    });
    EXPECT_EQ(cellTexts, (std::vector<std::string>{"0", "1", "2"}));

    // Thousands of them: every table is met (one dropped row each) without the cost growing
    // with the square of the page.
    const PageExtraction x =
        extract(site::page("<table class=\"frq\"><tr><td>28.2&deg;E</td><td>A</td><td>10773"
                           "</td><td>H</td><td></td><td></td><td>DVB-S2</td><td>8PSK</td>"
                           "<td>23000 3/4</td><td></td><td>2</td><td>2045</td></tr></table>" +
                           site::nestedChannelTables(5000)));
    EXPECT_EQ(x.eTp.size(), 1u);
    EXPECT_EQ(x.keptChannels, 0);
    EXPECT_EQ(x.mParse.size(), 2u + 1u + 5000u);
}

} // namespace
