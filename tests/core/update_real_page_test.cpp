// A real page of the satellite listing web site (2025) read and merged into an empty satellite,
// then merged once more.
#include "support/site_pages.h"
#include "support/update_log.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace teshhd;
using namespace teshhd::update;

namespace {

// The saved page is also a seed of the page-extraction fuzz target.
using test::site::realPage;

// Splits at LF only, so a CR stays at the end of each line and the expected texts can check it. A
// file ending in LF gives an extra empty last element. A file that cannot be opened gives no
// lines, which the size assertions catch before any indexing.
std::vector<std::string> fileLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    std::vector<std::string> lines;
    for (const QByteArray& l : f.readAll().split('\n'))
        lines.push_back(l.toStdString());
    return lines;
}

TEST(UpdateRealPage, AllTranspondersAndChannelsReachAnEmptySatellite) {
    const std::string page = realPage();
    ASSERT_FALSE(page.empty());
    test::Builder b;
    const int sat = b.addSatellite("Astra 2E/2F/2G", 282, 2);
    QTemporaryDir dir;
    test::LogLines log;
    SatelliteUpdate run;
    run.slot = sat;
    run.options.downloadType = DownloadType::TvAndRadios;
    run.options.saveIni = run.options.saveXml = true;
    run.bonusDir = dir.path();
    // A fixed date and clock make the log's start line and the date in the XML comment exact: 14,
    // 5, 9, 27 is logged as 14h 05m 09s 027ms.
    run.today = QDate(2025, 4, 17);
    run.now = [] { return QTime(14, 5, 9, 27); };
    SatelliteUpdateResult r = updateSatelliteFromPage(b.db, run, page, log.hooks());

    ASSERT_TRUE(r.merged);
    EXPECT_TRUE(r.merge.completed);
    EXPECT_EQ(r.page.eTp.size(), 39u);
    EXPECT_EQ(r.page.positions, std::vector<std::string>{"28.2\xC2\xB0"
                                                         "E"});
    EXPECT_FALSE(r.page.transpondersCut || r.page.channelsCut);
    // The counters have to agree with each other and with the database: 249 TV and 28 radio
    // channels make 277, and the satellite's block holds the same 39 transponders.
    EXPECT_EQ(r.counters.tpAdded, 39);
    EXPECT_EQ(r.counters.tvAdded, 249);
    EXPECT_EQ(r.counters.radioAdded, 28);
    EXPECT_EQ(r.counters.channelsAdded, 277);
    EXPECT_EQ(b.db.block(sat).tpCount(), 39u);
    EXPECT_EQ(b.db.channelCount(), 277u);
    EXPECT_EQ(b.db.tvList().count(), 249);
    EXPECT_EQ(b.db.radioList().count(), 28);
    // Guards the fixed indexes 2 to 4 below.
    ASSERT_GE(log.lines.size(), 5u);
    EXPECT_EQ(log.lines[2], "[14h 05m 09s 027ms] - Update Astra 2E/2F/2G (28.2E)");
    EXPECT_EQ(log.lines[3], "Transponders: Found 39 - Old 0 - New/Update 39. Channels: Found 277");
    EXPECT_EQ(log.lines[4], "Add a transponder: 10773-H-23000 3/4 (E)");

    // The first channel of the page, as stored.
    ConstChannel first = std::as_const(b.db).channel(0);
    EXPECT_EQ(first.servicename(), "BBC Parliament HD");
    EXPECT_EQ(first.provider(), "Sky Digital");
    EXPECT_EQ(first.serviceId(), 6308);
    EXPECT_EQ(first.videopid(), 5400);
    EXPECT_EQ(first.audiopid(), 5401);
    EXPECT_EQ(first.txtpid(), 5403);
    EXPECT_EQ(first.languageCode(1), "ENG");
    EXPECT_EQ(first.serviceType(), 17); // HD TV on an 8PSK transponder
    ConstTransponder tp = std::as_const(b.db).transponder(sat, 0);
    // Stored in kHz: the 10773 of the log line times 1000.
    EXPECT_EQ(tp.frequency(), 10773000u);
    EXPECT_EQ(tp.modulation(), 3u);
    EXPECT_EQ(tp.tponId(), 2u);
    EXPECT_EQ(tp.tptsId(), 2045u);

    // The file name comes from the satellite's name, with the space turned into an underscore and
    // the slashes dropped.
    const std::vector<std::string> ini = fileLines(QDir(dir.path()).filePath("Astra_2E2F2G.ini"));
    ASSERT_GE(ini.size(), 4u);
    // The degree sign is the single byte \xB0 here, not the two UTF-8 bytes of the page. The
    // literal is split so that the E is not read as part of the hex escape.
    EXPECT_EQ(ini[0], "Title: Astra 2E / Astra 2F / Astra 2G (28.2\xB0"
                      "E)\r");
    EXPECT_EQ(ini[3], "10773;H;23000;3/4;50.1 Mb/s;2;2045\r");
    const std::vector<std::string> xml = fileLines(QDir(dir.path()).filePath("Astra_2E2F2G.xml"));
    ASSERT_GE(xml.size(), 9u);
    EXPECT_EQ(xml[2], "<!-- Created by TESH HD v4.08 -  04/17/2025\r");
    EXPECT_EQ(xml[7],
              "    <tr frq=\"10773\"  pol = \"0\"  std= \"DVB-S2\"  mod= \"8PSK\" rate= \"23000\" "
              "fec= \"3/4\" onid=\"2\" tpId=\"2045\">\r");
    EXPECT_EQ(xml.back(), ""); // the last line ends with CR LF too

    // Merged again: every transponder and channel is found.
    log.lines.clear();
    r = updateSatelliteFromPage(b.db, run, page, log.hooks());
    EXPECT_EQ(r.counters.tpUpdated, 39);
    EXPECT_EQ(r.counters.tpAdded, 0);
    EXPECT_EQ(r.counters.channelsExisting, 277);
    EXPECT_EQ(r.counters.channelsAdded, 0);
    EXPECT_EQ(b.db.channelCount(), 277u);
    // Old counts the transponders already stored, and New/Update is the rest: 39 - 39 = 0, against
    // 39 - 0 = 39 the first time.
    EXPECT_EQ(log.lines[3], "Transponders: Found 39 - Old 39 - New/Update 0. Channels: Found 277");
}

// Both parts use one database: the radio merge comes first and leaves its channels there, so the
// failing update starts from a filled satellite.
TEST(UpdateRealPage, TypeFilterAndBonusFailure) {
    const std::string page = realPage();
    test::Builder b;
    const int sat = b.addSatellite("Astra 2E/2F/2G", 282, 2);
    test::LogLines log;
    SatelliteUpdate run;
    run.slot = sat;
    run.options.downloadType = DownloadType::Radio;
    SatelliteUpdateResult r = updateSatelliteFromPage(b.db, run, page, log.hooks());
    EXPECT_EQ(r.counters.radioAdded, 28);
    EXPECT_EQ(r.counters.tvAdded, 0);

    // A bonus file that cannot be written: its message, and no merge.
    QTemporaryDir dir;
    run.options.downloadType = DownloadType::Tv;
    run.options.saveXml = true;
    // A folder that is never created inside the temporary one, so the XML file cannot be opened
    // for writing.
    run.bonusDir = dir.filePath("missing");
    // Taken after the radio merge, so the comparison covers only what the failing update might
    // change.
    const Database before = b.db;
    r = updateSatelliteFromPage(b.db, run, page, log.hooks());
    // The bonus file's failure ends the update before the merge: a problem is reported and the
    // database stays equal to the copy.
    EXPECT_FALSE(r.merged);
    EXPECT_FALSE(r.problem.empty());
    EXPECT_EQ(b.db, before);
}

} // namespace
