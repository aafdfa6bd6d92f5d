// Page extraction: the column rules of transponder and channel rows, the table markers, the
// visible text of cells, the XML and semicolon texts and the bonus files.
#include "support/update_log.h"
#include "update/bonus_files.h"
#include "update/html_page.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace teshhd;
using namespace teshhd::update;

namespace {

const SatelliteTexts kSat{"Astra 1KR", "19.2E"};
const QDate kToday(2015, 10, 20);

std::string cells(const std::vector<std::string>& texts) {
    std::string s;
    for (const std::string& t : texts)
        s += "<td>" + t + "</td>";
    return s;
}

// A frequency table of the site's older layout with one transponder row: Pos, Satellite,
// Frequency, Pol, Txp, Coverage, Standard, Modulation, SR/FEC, Network, NID, TID, edit.
std::string tpTable(const std::string& freq, const std::string& pol, const std::string& srFec,
                    const std::string& nid = "1", const std::string& tid = "1035",
                    const std::string& standard = "DVB-S2", const std::string& mod = "8PSK",
                    const std::string& tableClass = "frq") {
    return "<table class=\"" + tableClass + "\"><tr>" +
           cells({"19.2&deg;E", "Astra 1KR", freq, pol, "1", "Europe", standard, mod, srFec,
                  "ASTRA, 50.1 Mb/s&nbsp;", nid, tid, ""}) +
           "</tr></table>";
}

// The fields of a channel row, by column.
struct Channel {
    std::string icon = "<img src=\"/zap.gif\">";
    std::string name = "<a title=\"Id: Das Erste\" class=\"A3\">Das Erste</a>";
    std::string provider = "ARD";
    std::string ca = "Clear";
    std::string sid = "28106";
    std::string vid = "101 <a title=\"High Definition\"><img src=\"/hd.gif\"></a>";
    std::string aud = "102 <a title=\"German\"><font color=\"blue\">deu</font></a>&nbsp;";
    std::string pmt = "100&nbsp;";
    std::string pcr = "101&nbsp;";
    std::string txt = "104&nbsp;";
};

// Older layout, 14 cells: marker, icon, name, country, genre, provider, CA, SID, video, audio,
// PMT, PCR, teletext, date.
std::string oldRow(const Channel& c) {
    return "<tr>" +
           cells({"", c.icon, c.name, "Germany", "General", c.provider, c.ca, c.sid, c.vid, c.aud,
                  c.pmt, c.pcr, c.txt, "2025-04-17"}) +
           "</tr>";
}
// Older layout without country and genre: 11 cells (the extraction shifts cells 3 on by 2).
std::string shortRow(const Channel& c) {
    return "<tr>" +
           cells({"", c.icon, c.name, c.provider, c.ca, c.sid, c.vid, c.aud, c.pmt, c.pcr, c.txt}) +
           "</tr>";
}
// Current layout, 13 cells: the type icon in the first cell (in a "kos-channel-table" table).
std::string newRow(const Channel& c) {
    return "<tr>" +
           cells({c.icon, c.name, "Germany", "General", c.provider, c.ca, c.sid, c.vid, c.aud,
                  c.pmt, c.pcr, c.txt, "2025-04-17"}) +
           "</tr>";
}

std::string chTable(const std::string& rows, const std::string& tableClass = "fl") {
    return "<table class=\"" + tableClass + "\">" + rows + "</table>";
}

std::string page(const std::string& body,
                 const std::string& title = "Astra 1KR (19.2&deg;E) - All transmissions") {
    return "<!DOCTYPE html><html><head><title>" + title + "</title></head><body>" + body +
           "</body></html>";
}

PageExtraction extract(const std::string& body, DownloadType type = DownloadType::TvAndRadios) {
    return extractPage(page(body), kSat, type, kToday);
}

// The XML lines between the header (6 lines) and the two closing lines.
std::vector<std::string> xmlBody(const PageExtraction& x) {
    if (x.mXML.size() < 8) return {};
    return std::vector<std::string>(x.mXML.begin() + 6, x.mXML.end() - 2);
}

TEST(UpdateExtraction, TransponderColumns) {
    struct Case {
        const char* what;
        std::string html;
        TpEntry entry;
        std::string xml; // the transponder line, empty when none is written
    };
    auto entry = [](std::string frq, std::string pol, std::string rate, std::string fec,
                    std::string onid = "1", std::string tpId = "1035") {
        TpEntry e;
        e.ordinal = "1";
        e.frq = frq;
        e.pol = pol;
        e.standard = "DVB-S2";
        e.mod = "8PSK";
        e.rate = rate;
        e.fec = fec;
        e.onid = onid;
        e.tpId = tpId;
        return e;
    };
    const std::string sd = "  std= \"DVB-S2\"  mod= \"8PSK\"";
    const std::vector<Case> cases = {
        {"frequency cut at its first dot", tpTable("10714.25", "H", "22000 5/6"),
         entry("10714", "H", "22000", "5/6"),
         "    <tr frq=\"10714\"  pol = \"0\"" + sd +
             " rate= \"22000\" fec= \"5/6\" onid=\"1\" tpId=\"1035\">"},
        {"rate and FEC", tpTable("11303", "V", "27500 3/4"), entry("11303", "V", "27500", "3/4"),
         "    <tr frq=\"11303\"  pol= \"1\"" + sd +
             " rate= \"27500\" fec= \"3/4\" onid=\"1\" tpId=\"1035\">"},
        {"a rate alone is taken as the FEC", tpTable("11303", "V", "27500"),
         entry("11303", "V", "", "27500"),
         "    <tr frq=\"11303\"  pol= \"1\"" + sd +
             " rate= \"\" fec= \"27500\" onid=\"1\" tpId=\"1035\">"},
        {"empty rate cell", tpTable("11303", "L", ""), entry("11303", "L", "0", "NONE"),
         "    <tr frq=\"11303\"  pol= \"2\"" + sd + " onid=\"1\" tpId=\"1035\">"},
        {"circular right, lower case", tpTable("11303", "r", "27500 3/4"),
         entry("11303", "R", "27500", "3/4"),
         "    <tr frq=\"11303\"  pol= \"3\"" + sd +
             " rate= \"27500\" fec= \"3/4\" onid=\"1\" tpId=\"1035\">"},
        {"unknown polarisation writes no part", tpTable("11303", "X", "27500 3/4"),
         entry("11303", "X", "27500", "3/4"),
         "    <tr frq=\"11303\"" + sd + " rate= \"27500\" fec= \"3/4\" onid=\"1\" tpId=\"1035\">"},
        {"ids after their colon", tpTable("11303", "H", "27500 3/4", "NID: 85", "TID:1047"),
         entry("11303", "H", "27500", "3/4", "85", "1047"),
         "    <tr frq=\"11303\"  pol = \"0\"" + sd +
             " rate= \"27500\" fec= \"3/4\" onid=\"85\" tpId=\"1047\">"},
        {"empty NID and TID cells: entry kept, no XML line",
         tpTable("11303", "H", "27500 3/4", "", ""), entry("11303", "H", "27500", "3/4", "0", "0"),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageExtraction x = extract(c.html);
        ASSERT_EQ(x.eTp.size(), 1u);
        EXPECT_EQ(x.eTp[0], c.entry);
        ASSERT_EQ(x.eList.size(), 1u);
        EXPECT_TRUE(x.eList[0].entries.empty());
        EXPECT_EQ(xmlBody(x),
                  c.xml.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.xml});
    }
}

TEST(UpdateExtraction, StandardPartAndModulationText) {
    PageExtraction x = extract(tpTable("11303", "H", "27500 3/4", "1", "2", "dvb-s", "qpsk"));
    ASSERT_EQ(x.eTp.size(), 1u);
    EXPECT_EQ(x.eTp[0].standard, "DVB-S");
    EXPECT_EQ(x.eTp[0].mod, "QPSK");
    EXPECT_EQ(xmlBody(x)[0],
              "    <tr frq=\"11303\"  pol = \"0\"  std= \"DVB-S\"  mod= \"qpsk\" rate= "
              "\"27500\" fec= \"3/4\" onid=\"1\" tpId=\"2\">");
    x = extract(tpTable("11303", "H", "27500 3/4", "1", "2", "DVB-T", ""));
    EXPECT_EQ(xmlBody(x)[0], "    <tr frq=\"11303\"  pol = \"0\"  mod= \"\" rate= \"27500\" fec= "
                             "\"3/4\" onid=\"1\" tpId=\"2\">");
}

TEST(UpdateExtraction, RowsWithoutAWholeFrequencyAreNoTransponders) {
    const std::string header =
        "<table class=\"frq\"><tr>" +
        cells({"Pos", "Satellite", "Frequency", "Pol", "Txp", "Coverage area", "Standard",
               "Modulation", "SR/FEC", "Network, Bitrate", "NID", "TID", ""}) +
        "</tr></table>";
    for (const std::string& freq :
         {std::string("Frequency"), std::string(""), std::string("-10714"), std::string("10 714"),
          std::string("1234567890")}) {
        SCOPED_TRACE(freq);
        PageExtraction x = extract(tpTable(freq, "H", "27500 3/4") + chTable(oldRow({})));
        EXPECT_TRUE(x.eTp.empty());
        EXPECT_TRUE(x.eList.empty());
        EXPECT_EQ(x.keptChannels, 0);     // no transponder before it: the channel row is ignored
        EXPECT_EQ(xmlBody(x).size(), 1u); // only the channel line
    }
    PageExtraction x =
        extract(header + tpTable("10714.25", "H", "22000 5/6") + chTable(oldRow({})));
    ASSERT_EQ(x.eTp.size(), 1u);
    EXPECT_EQ(x.eTp[0].ordinal, "1");
    EXPECT_EQ(x.eList[0].entries.size(), 1u);
    // The header row's semicolon line stays.
    EXPECT_EQ(x.mParse[2], "Frequency;Pol;SR/FEC;Network, Bitrate;NID;TID");
    EXPECT_EQ(x.mParse[3], "10714;H;22000;5/6;ASTRA, 50.1 Mb/s;1;1035");
    // Every frequency table after the first is preceded by "</tr>".
    EXPECT_EQ(xmlBody(x)[0], "</tr>");
}

TEST(UpdateExtraction, ChannelColumns) {
    struct Case {
        const char* what;
        Channel row;
        std::vector<std::string> fields; // type, scramble, name, sid, vid, aud, Prov, lng, caID,
                                         // pcr, video format, pmt, txt
        std::string xml;
    };
    const std::vector<std::string> base = {"TV",  " ", "Das Erste", "28106", "101", "102", "ARD",
                                           "DEU", "",  "101",       "HD",    "100", "104"};
    auto with = [&](std::initializer_list<std::pair<int, std::string>> changes) {
        std::vector<std::string> f = base;
        for (auto& [i, v] : changes)
            f[size_t(i)] = v;
        return f;
    };
    auto xml = [](std::string ca, std::string vid, std::string aud, std::string lng,
                  std::string name = "Das Erste", std::string prov = "ARD", std::string type = "TV",
                  std::string pcr = "101", std::string txt = "104") {
        return "         <chan type=\"" + type + "\" name=\"" + name + "\" Prov=\"" + prov + "\"" +
               ca + " sid=\"28106\" vid=\"" + vid + "\" aud=\"" + aud + "\" lng=\"" + lng +
               "\" pmt=\"100\" pcr=\"" + pcr + "\" txt=\"" + txt + "\"/>";
    };
    const std::string clear = " scr=\"0\" caID=\"\"";
    Channel radio;
    radio.icon = "<img src=\"/radio.gif\">";
    radio.vid = "";
    Channel ca;
    ca.ca = "Viaccess 3.0<br>Nagravision 3";
    Channel clair;
    clair.ca = "Clair";
    Channel esp;
    esp.aud = "102 esp";
    Channel fra;
    fra.aud = "102 FRA";
    Channel alone;
    alone.aud = "102";
    Channel blank;
    blank.aud = "102 &nbsp;";
    Channel two;
    two.aud = "5505 nar<br>5501 eng&nbsp;";
    Channel longProv;
    longProv.provider = std::string(40, 'P');
    Channel amp;
    amp.name = "<a title=\"x\" class=\"A3\">Tom &amp; \"Jerry\" &lt;3</a>";
    Channel bare;
    bare.vid = "";
    bare.pcr = "";
    bare.txt = "&nbsp;";
    Channel longVid;
    longVid.vid = "12345";
    Channel tv;
    tv.icon = "<img src=\"/tv.gif\">";

    const std::vector<Case> cases = {
        {"free-to-air HD channel", Channel{}, base, xml(clear, "101", "102", "deu")},
        {"radio", radio, with({{0, "RA"}, {4, "0000"}, {10, "SD"}}),
         xml(clear, "", "102", "deu", "Das Erste", "ARD", "RA")},
        {"tv.gif is TV too", tv, base, xml(clear, "101", "102", "deu")},
        {"CA lines joined with commas", ca, with({{1, "$"}, {8, "Viaccess 3.0,Nagravision 3"}}),
         xml(" scr=\"1\" caID=\"Viaccess 3.0,Nagravision 3\"", "101", "102", "deu")},
        {"\"Clair\" is not \"Clear\"", clair, with({{1, "$"}, {8, "Clair"}}),
         xml(" scr=\"1\" caID=\"Clair\"", "101", "102", "deu")},
        {"esp becomes spa", esp, with({{7, "SPA"}}), xml(clear, "101", "102", "spa")},
        {"fra becomes fre", fra, with({{7, "FRE"}}), xml(clear, "101", "102", "fre")},
        {"audio alone: no language", alone, with({{7, ""}}), xml(clear, "101", "102", "")},
        {"audio and a blank: UND", blank, with({{7, "UND"}}), xml(clear, "101", "102", "UND")},
        {"two audio lines: the first word after the first blank", two,
         with({{5, "5505"}, {7, "NAR"}}), xml(clear, "101", "5505", "nar")},
        {"provider of 40 characters", longProv, with({{6, std::string(30, 'P') + ".."}}),
         xml(clear, "101", "102", "deu", "Das Erste", std::string(30, 'P') + "..")},
        {"name escaped in the XML text", amp, with({{2, "Tom & \"Jerry\" <3"}}),
         xml(clear, "101", "102", "deu", "Tom &amp; &quot;Jerry&quot; &lt;3")},
        {"empty PIDs", bare, with({{4, "0000"}, {9, "0000"}, {10, "SD"}, {12, "0000"}}),
         xml(clear, "", "102", "deu", "Das Erste", "ARD", "TV", "0000", "0000")},
        {"video PID cut to four characters", longVid, with({{4, "1234"}, {10, "SD"}}),
         xml(clear, "12345", "102", "deu")},
    };
    for (const Case& c : cases) {
        for (auto layout : {&oldRow, &shortRow, &newRow}) {
            SCOPED_TRACE(std::string(c.what) + (layout == &oldRow ? " (14 cells)"
                                                : layout == &shortRow
                                                    ? " (11 cells)"
                                                    : " (13 cells, current layout)"));
            const std::string table = layout == &newRow ? "fl kos-channel-table" : "fl";
            PageExtraction x =
                extract(tpTable("11303", "H", "27500 3/4") + chTable(layout(c.row), table));
            ASSERT_EQ(x.eList.size(), 1u);
            ASSERT_EQ(x.eList[0].entries.size(), 1u);
            const ChannelEntry& e = x.eList[0].entries[0];
            EXPECT_TRUE(e.complete);
            EXPECT_EQ(e.ordinal, "0");
            EXPECT_EQ(
                (std::vector<std::string>{e.type, e.scramble, e.name, e.sid, e.vid, e.aud, e.Prov,
                                          e.lng, e.caID, e.pcr, e.videoFormat, e.pmt, e.txt}),
                c.fields);
            ASSERT_EQ(xmlBody(x).size(), 2u);
            EXPECT_EQ(xmlBody(x)[1], c.xml);
        }
    }
}

TEST(UpdateExtraction, TypeFilter) {
    Channel radio;
    radio.icon = "<img src=\"/radio.gif\">";
    Channel feed;
    feed.icon = "";
    const std::string body =
        tpTable("11303", "H", "27500 3/4") + chTable(oldRow({}) + oldRow(radio) + oldRow(feed));
    struct Case {
        DownloadType type;
        std::vector<std::string> kept;
    };
    for (const Case& c : {Case{DownloadType::Tv, {"TV"}}, Case{DownloadType::Radio, {"RA"}},
                          Case{DownloadType::TvAndRadios, {"TV", "RA"}}}) {
        SCOPED_TRACE(int(c.type));
        PageExtraction x = extract(body, c.type);
        std::vector<std::string> kept;
        for (const ChannelEntry& e : x.eList[0].entries)
            kept.push_back(e.type);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(x.keptChannels, int(c.kept.size()));
        EXPECT_EQ(x.eList[0].entries.back().ordinal, std::to_string(c.kept.size() - 1));
        // A dropped row leaves a line of six spaces.
        int sixSpaces = 0;
        for (const std::string& l : x.mParse)
            sixSpaces += l == "      ";
        EXPECT_EQ(sixSpaces, 3 - int(c.kept.size()));
    }
    PageExtraction x = extract(body, DownloadType::Tv);
    EXPECT_EQ(x.mParse[3], "       TV;Das Erste;ARD;Clear;28106;101;102 deu;100;101;104");
}

TEST(UpdateExtraction, SemicolonLinesOfShortAndCurrentRows) {
    const std::string tp = tpTable("11303", "H", "27500 3/4");
    // An 11-cell row collects by position: its provider and CA cells (3 and 4) are not collected.
    EXPECT_EQ(extract(tp + chTable(shortRow({}))).mParse[3],
              "       TV;Das Erste;28106;101;102 deu;100;101;104");
    EXPECT_EQ(extract(tp + chTable(newRow({}), "fl kos-channel-table")).mParse[3],
              "       TV;Das Erste;ARD;Clear;28106;101;102 deu;100;101;104");
}

TEST(UpdateExtraction, RowsEndingEarlyAndRowsBeforeAnyTransponder) {
    Channel c;
    std::string early = "<tr>" +
                        cells({"", c.icon, c.name, "Germany", "General", c.provider, c.ca, c.sid}) +
                        "</tr>";
    PageExtraction x =
        extract(chTable(oldRow({})) + tpTable("11303", "H", "27500 3/4") + chTable(early));
    EXPECT_EQ(x.keptChannels, 1);
    ASSERT_EQ(x.eList[0].entries.size(), 1u);
    EXPECT_FALSE(x.eList[0].entries[0].complete);
    EXPECT_EQ(x.eList[0].entries[0].ordinal, "0");
    // The row before the transponder still writes its XML line; the early one writes none.
    EXPECT_EQ(xmlBody(x).size(), 2u);
}

TEST(UpdateExtraction, TableMarkers) {
    const std::string tp = tpTable("11303", "H", "27500 3/4");
    const std::string rows = oldRow({});
    Channel noLink;
    noLink.name = "<a class=\"A3\">Das Erste</a>"; // no title attribute
    struct Case {
        const char* what;
        std::string body;
        int transponders;
        int channels;
    };
    const std::vector<Case> cases = {
        {"older classes", tp + chTable(rows), 1, 1},
        {"current classes",
         tpTable("11303", "H", "27500 3/4", "1", "2", "DVB-S2", "8PSK",
                 "frequencies-table frq kos-frequency-header") +
             chTable(rows, "fl kos-channel-table"),
         1, 1},
        {"class tokens, not substrings",
         tpTable("11303", "H", "27500 3/4", "1", "2", "DVB-S2", "8PSK", "frqx") + chTable(rows), 0,
         0},
        {"a channel table needs an A3 link with a title", tp + chTable(oldRow(noLink)), 1, 0},
        {"a frequency table with an A3 link stays a frequency table",
         tpTable("11303", "H", "27500 3/4", "1", "<a class=\"A3\" title=\"t\">2</a>"), 1, 0},
        {"rows of tables inside are not the table's rows",
         "<table><tr><td>" + tp + chTable(rows) + "</td></tr></table>", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageExtraction x = extract(c.body);
        EXPECT_EQ(int(x.eTp.size()), c.transponders);
        EXPECT_EQ(x.keptChannels, c.channels);
    }
}

TEST(UpdateExtraction, HeaderAndClosingLines) {
    PageExtraction x =
        extractPage(page(tpTable("11303", "H", "27500 3/4")), SatelliteTexts{"Tom & Jerry", "0.8W"},
                    DownloadType::Tv, QDate(2015, 3, 7));
    ASSERT_GE(x.mXML.size(), 9u);
    EXPECT_EQ(x.mXML[0], "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>");
    EXPECT_EQ(x.mXML[1], " ");
    EXPECT_EQ(x.mXML[2], "<!-- Created by TESH HD v4.08 -  03/07/2015");
    EXPECT_EQ(x.mXML[3], "Do not edit or change line, please.-->");
    EXPECT_EQ(x.mXML[4], " ");
    EXPECT_EQ(x.mXML[5], "<zap name=\"Tom &amp; Jerry\" flags=\"1\" position=\"0.8W\">");
    EXPECT_EQ(x.mXML[x.mXML.size() - 2], "    </tr>");
    EXPECT_EQ(x.mXML.back(), "</zap>");
    EXPECT_EQ(x.mParse[0], "Title: Astra 1KR (19.2\xB0"
                           "E)");
    EXPECT_EQ(x.mParse[1], " ");

    EXPECT_EQ(
        extractPage(page("", "  Astra\n 1KR   - All  "), kSat, DownloadType::Tv, kToday).mParse[0],
        "Title: Astra 1KR");
    EXPECT_EQ(
        extractPage(page("", "Astra 1KR - frequencies"), kSat, DownloadType::Tv, kToday).mParse[0],
        "Title: ");
    // Nothing but text: the frame of both texts and nothing else.
    EXPECT_EQ(extractPage(std::string_view(), kSat, DownloadType::Tv, kToday).mXML.size(), 8u);
    x = extractPage("not a page at all", kSat, DownloadType::Tv, kToday);
    EXPECT_TRUE(x.eTp.empty());
    EXPECT_EQ(x.mXML.size(), 8u);
    EXPECT_EQ(x.mParse, (std::vector<std::string>{"Title: ", " "}));
}

TEST(UpdateExtraction, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    Channel c;
    c.name =
        "<a title=\"x\" class=\"A3\">Caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD</a>"; // é € and a CJK
                                                                                 // character
    PageExtraction x = extract(tpTable("11303", "H", "27500 3/4") + chTable(oldRow(c)));
    EXPECT_EQ(x.eList[0].entries[0].name, "Caf\xE9 \x80 ?");
}

TEST(UpdateVisibleText, CellsAsTheyRender) {
    struct Case {
        std::string html;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"  a \n\t b  ", "a b"},
        {"a<br>b", "a\r\nb"},
        {"a<br><br>b", "a\r\n\r\nb"},
        {"a<br>", "a"},
        {"<div>a</div><div>b</div>c", "a\r\nb\r\nc"},
        {"a<b> b</b> <i>c</i>", "a b c"},
        {"x<script>var y = 1;</script><style>p{}</style>z", "xz"},
        {"5403&nbsp;", "5403\xC2\xA0"},
        {" <br> a ", "\r\na"},
        {"<p> a </p><p>b</p>", "a\r\nb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        HtmlPage p("<table><tr><td>" + c.html + "</td></tr></table>");
        std::string text = "(none)";
        HtmlPage::walk(p.document(), [&](HtmlPage::Node e) {
            if (HtmlPage::isTag(e, "td") && text == "(none)") text = HtmlPage::visibleText(e);
        });
        EXPECT_EQ(text, c.text);
    }
}

TEST(UpdateBonusFiles, NamesAndBytes) {
    EXPECT_EQ(bonusXmlFileName("Astra 1KR/1L/1M/1N"), "Astra_1KR1L1M1N.xml");
    EXPECT_EQ(bonusIniFileName("Astra 1KR/1L/1M/1N"), "Astra_1KR1L1M1N.ini");
    EXPECT_EQ(bonusIniFileName("Hot Bird 13\xB0"
                               "E \xE9"),
              "Hot_Bird_13E_\xC3\xA9.ini");

    QTemporaryDir dir;
    const QString path = dir.filePath("x.ini");
    ASSERT_TRUE(writeBonusFile(path, {"old content that is longer"}));
    ASSERT_TRUE(writeBonusFile(path, {"Title: Caf\xE9", " ", "last"}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Title: Caf\xE9\r\n \r\nlast\r\n"));

    QString error;
    EXPECT_FALSE(writeBonusFile(dir.filePath("missing/x.ini"), {"a"}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(UpdateSite, AddressesAndKeys) {
    test::Builder b;
    const int a = b.addSatellite("Astra", 192, 2);
    const int h = b.addSatellite("Hot Bird", 130, 2);
    const int w = b.addSatellite("Thor", 8, 1);
    const int n = b.addSatellite("None", 0, 0);
    b.db.satellite(n).setDbStaus(0);
    EXPECT_EQ(satelliteTexts(b.db, a).key, "19.2E");
    EXPECT_EQ(satelliteTexts(b.db, h).key, "13E");
    EXPECT_EQ(satelliteTexts(b.db, w).key, "0.8W");
    EXPECT_EQ(satelliteTexts(b.db, n).key, "0N");
    EXPECT_EQ(satelliteTexts(b.db, n).name, "(deleted)");
    EXPECT_EQ(satelliteTexts(b.db, a).name, "Astra");
    EXPECT_EQ(pageAddress(0, "19.2E", kDefaultHost),
              "http://en.kingofsat.net/"
              "freqs.php?&pos=19.2E&standard=Digital&ordre=freq&filtre=no&aff=list");
    EXPECT_EQ(pageAddress(1, "19.2E", "127.0.0.1:8080"), "http://127.0.0.1:8080/pos-19.2E.php");
    EXPECT_EQ(pageTimeLimit(0), 26);
    EXPECT_EQ(pageTimeLimit(1), 13);
}

} // namespace
