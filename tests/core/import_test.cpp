// The import from a second file: the file checks, the satellite match, the preparation and the
// merge of transponders, channels and favourite lists, the summary lines and the run's end.
#include "import/import_run.h"

#include "support/builder.h"
#include "support/documents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace teshhd;
using namespace teshhd::import;
using namespace teshhd::test;

namespace {

// The lines of a run as the log shows them, and the boxes it asked for.
struct Collected {
    std::vector<std::string> log;
    std::vector<std::string> notices;
    std::vector<Refusal> refused;
    ImportHooks hooks() {
        ImportHooks h;
        h.pass.finding = [this](const Finding& f) {
            (f.kind == FindingKind::Notice ? notices : log).push_back(renderMessage(f.message));
        };
        h.refused = [this](const Refusal& r) { refused.push_back(r); };
        return h;
    }
};

const std::vector<std::string> kEndLines = {" ", "-------------------------------",
                                            "All imports are completed...",
                                            "-------------------------------", " "};

std::vector<std::string> summary(int tps, int channels) {
    return {"opd2_5", std::to_string(tps) + " opd2_6", std::to_string(channels) + " opd2_7", " "};
}

// Satellite 0 "Astra" at 19.2E with transponders 10714 H 22000 (slot 0) and 11000 V 27500
// (slot 1); channels A (sid 1) and B (sid 2) on slot 0, radio R (sid 3) on slot 1.
Builder astra() {
    Builder b;
    const int s = b.addSatellite("Astra", 192, 2);
    b.addTransponder(s, 10714000, 0, 22000);
    b.addTransponder(s, 11000000, 1, 27500);
    ChannelSpec a = channelSpec("A");
    a.serviceId = 1;
    b.addChannel(s, 0, a);
    ChannelSpec bb = channelSpec("B");
    bb.serviceId = 2;
    b.addChannel(s, 0, bb);
    ChannelSpec r = channelSpec("R", 2);
    r.serviceId = 3;
    b.addChannel(s, 1, r);
    return b;
}

class ImportTest : public ::testing::Test {
  protected:
    // Opens `open`, writes `other` as the second file and runs the import of `satellites`.
    std::vector<SatelliteImport> run(const Builder& open, const Builder& other,
                                     std::vector<int> satellites, const ImportOptions& o = {}) {
        test::open(doc, open);
        path = other.write(dir.path(), "other.zcl");
        EXPECT_FALSE(readImportedFile(path, file));
        return runAgain(satellites, o);
    }
    std::vector<SatelliteImport> runAgain(std::vector<int> satellites,
                                          const ImportOptions& o = {}) {
        got = Collected{};
        std::vector<SatelliteImport> report;
        const Outcome out =
            importFromFile(doc, file, ImportRequest{satellites, o}, got.hooks(), &report);
        EXPECT_TRUE(out.ok());
        return report;
    }
    const Database& db() const { return doc.db(); }
    std::vector<std::string> logWithoutEnd() const {
        std::vector<std::string> lines = got.log;
        if (lines.size() >= kEndLines.size()) lines.resize(lines.size() - kEndLines.size());
        return lines;
    }
    std::vector<int16_t> favourites(int n) const {
        std::vector<int16_t> out;
        ConstChannelList l = db().favourite(n);
        for (int i = 0; i < l.count(); ++i)
            out.push_back(l.entry(i));
        return out;
    }
    // The channel slots of satellite s, in slot order.
    std::vector<int> channelsOf(int s) const {
        std::vector<int> out;
        db().scanChannels([&](int c) {
            if (db().channel(c).satId() == s) out.push_back(c);
        });
        return out;
    }

    QTemporaryDir dir;
    QString path;
    Document doc;
    ImportedFile file;
    Collected got;
};

TEST_F(ImportTest, FileChecksGiveTheImportMessages) {
    const std::vector<uint8_t> good = astra().file();
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
        const char* message;
        const char* title;
    };
    const std::vector<Case> cases = {
        {"type", [](auto& f) { f[0] = 'X'; }, "Error : Wrong file type...\n", "File Error"},
        {"tag", [](auto& f) { f[12] = 'X'; }, "Error: Wrong format of ZCL File.\n", "File Error"},
        {"length", [](auto& f) { f[32] = 0; }, "Error XXX: ....\n", "File Error"},
        {"short satellites", [](auto& f) { f.resize(64 + 100); }, "Bad signature of the data.\n",
         "Erreur fichier"},
        {"satellite magic", [](auto& f) { f[64] = 0; }, "Bad signature of the data.\n",
         "File Error"},
        {"short transponders", [](auto& f) { f.resize(64 + 8048 + 10); },
         "Transponder data corrupted.\n", "Erreur fichier"},
        {"transponder version", [](auto& f) { f[64 + 8048 + 4] = 4; },
         "Wrong version of the database of the transponders.\n", "File Error"},
        {"short channels", [](auto& f) { f.resize(f.size() - 2); },
         "Wrong version of the database of the channels\n", "File Error"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.spoil(bytes);
        const QString p = dir.filePath(QString::fromLatin1(c.what) + ".zcl");
        writeFile(p, bytes);
        ImportedFile f;
        const std::optional<Refusal> r = readImportedFile(p, f);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->message.key, c.message) << c.what;
        EXPECT_EQ(r->title.key, c.title) << c.what;
        EXPECT_FALSE(f.valid);
    }
    ImportedFile f;
    for (const QString& p : {dir.filePath("missing.zcl"), dir.path()}) {
        const std::optional<Refusal> r = readImportedFile(p, f);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->message.key, "Error[1] : Could'nt open ZCL file.\n");
        EXPECT_EQ(r->title.key, "Error");
    }
    // A read-only file can be imported: the import only reads it.
    const QString readOnly = astra().write(dir.path(), "ro.zcl");
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
    EXPECT_FALSE(readImportedFile(readOnly, f));
    EXPECT_TRUE(f.valid);
}

TEST_F(ImportTest, SatellitesMatchOnDegreesAndDirectionWhateverTheirNames) {
    Builder other;
    other.addSatellite("Astra West", 192, 1);
    other.addSatellite("Hotbird", 130, 2);
    other.addSatellite("Astra 1KR", 192, 2);
    other.addSatellite("Twin", 192, 2);
    EXPECT_EQ(satelliteAtPosition(other.db, 192, 2), 2); // the first at 19.2 east
    EXPECT_EQ(satelliteAtPosition(other.db, 192, 1), 0);
    EXPECT_EQ(satelliteAtPosition(other.db, 130, 2), 1);
    EXPECT_EQ(satelliteAtPosition(other.db, 130, 1), -1);
    EXPECT_EQ(satelliteAtPosition(other.db, 193, 2), -1);
    // A free slot in the range is no satellite, even at the position of a free slot (0N).
    other.db.satellite(0).setDbStaus(0);
    other.db.setSatCount(3);
    EXPECT_EQ(satelliteAtPosition(other.db, 192, 1), -1);
    EXPECT_EQ(satelliteAtPosition(other.db, 0, 0), -1);
}

TEST_F(ImportTest, ImportingAFileIntoItselfAddsNothing) {
    Builder b = astra();
    b.addSatellite("Hotbird", 130, 2);
    b.addTransponder(1, 11200000, 0, 27500);
    b.addChannel(1, 0, channelSpec("H"));
    b.setFavourites(0, {2, 0, 3});
    b.setFavourites(4, {1});
    const std::vector<SatelliteImport> r = run(b, b, {1, 0});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(r[0].nothingNew && r[1].nothingNew);
    // Each satellite logs only its start line; its box says why.
    EXPECT_EQ(logWithoutEnd(), std::vector<std::string>({"Import data from Astra (19.2°E)",
                                                         "Import data from Hotbird (13°E)"}));
    EXPECT_EQ(got.notices, std::vector<std::string>(2, "opd3_3"));
    EXPECT_EQ(db().channelCount(), 4u);
    EXPECT_EQ(db().block(0).tpCount(), 2u);

    // With favourites every channel is present: the lists map onto themselves and the
    // write-back thins the copies away.
    ImportOptions fav;
    fav.copyFavourites = true;
    runAgain({0, 1}, fav);
    EXPECT_TRUE(got.notices.empty());
    EXPECT_EQ(logWithoutEnd().size(), 10u);
    EXPECT_EQ(std::vector<std::string>(got.log.begin() + 1, got.log.begin() + 5), summary(0, 0));
    EXPECT_EQ(db().channelCount(), 4u);
    EXPECT_EQ(favourites(0), std::vector<int16_t>({2, 0, 3}));
    EXPECT_EQ(favourites(4), std::vector<int16_t>({1}));
}

TEST_F(ImportTest, TransponderDifferingInSymbolRateOnlyIsNewWithItsChannels) {
    Builder open;
    open.addSatellite("Astra", 192, 2);
    open.addTransponder(0, 10714000, 0, 22000);
    Builder other;
    other.addSatellite("Astra 1KR", 192, 2);
    other.addTransponder(0, 10714400, 0, 27500); // same MHz and polarisation
    Transponder source = other.db.transponder(0, 0);
    source.setTptsId(1089);
    source.setTponId(1);
    other.addChannel(0, 0, channelSpec("New"));

    struct Case {
        bool newTp;
        bool onlyFav;
        int tps;
        int channels;
    };
    for (const Case& c :
         {Case{true, false, 2, 1}, Case{false, false, 1, 0}, Case{false, true, 2, 0}}) {
        ImportOptions o;
        o.addTransponders = c.newTp;
        o.copyFavourites = c.onlyFav;
        o.onlyFavouriteChannels = c.onlyFav;
        run(open, other, {0}, o);
        EXPECT_EQ(int(db().block(0).tpCount()), c.tps) << c.newTp << c.onlyFav;
        EXPECT_EQ(int(db().channelCount()), c.channels) << c.newTp << c.onlyFav;
        EXPECT_EQ(std::vector<std::string>(got.log.begin() + 1, got.log.begin() + 5),
                  summary(c.tps - 1, c.channels));
        if (c.tps == 2) {
            // The whole record, its slot appended to the order, the ids of the source.
            ConstTransponder added = db().transponder(0, 1);
            EXPECT_EQ(0, std::memcmp(added.data(), source.data(), layout::kTpRecordSize));
            EXPECT_EQ(db().block(0).order(1), 1);
        }
        if (c.channels == 1) {
            ConstChannel ch = db().channel(0);
            EXPECT_EQ(ch.servicename(), "New");
            EXPECT_EQ(ch.satId(), 0);
            EXPECT_EQ(ch.tpIndex(), 1);
            // The end's rebuild with the status reset ends the new mark.
            EXPECT_EQ(ch.providerCharSet(), 2);
        }
    }
}

TEST_F(ImportTest, MatchedTransponderTakesTheSourceIdsAndKeepsTheRest) {
    Builder open = astra();
    Builder other = astra();
    Transponder tp = other.db.transponder(0, 1);
    tp.setTptsId(77);
    tp.setTponId(88);
    tp.setFec(3);
    other.db.channel(2).setServiceId(33); // R is new
    run(open, other, {0});
    ConstTransponder got1 = db().transponder(0, 1);
    EXPECT_EQ(got1.tptsId(), 77u);
    EXPECT_EQ(got1.tponId(), 88u);
    EXPECT_EQ(got1.fec(), 8u);
    EXPECT_EQ(db().block(0).tpCount(), 2u);
    // The new channel lands in the lowest free slot and in the radio list.
    EXPECT_EQ(db().channelCount(), 4u);
    EXPECT_EQ(db().channel(3).serviceId(), 33);
    EXPECT_EQ(db().radioList().count(), 2);
    EXPECT_EQ(db().radioList().entry(1), 3);
}

TEST_F(ImportTest, ImportTypeChoosesServiceTypes) {
    Builder open;
    open.addSatellite("Astra", 192, 2);
    Builder other;
    other.addSatellite("Astra", 192, 2);
    other.addTransponder(0);
    const uint8_t types[] = {1, 2, 10, 17, 12, 0, 25};
    for (uint8_t t : types) {
        ChannelSpec s = channelSpec(std::to_string(t), t);
        s.serviceId = t;
        other.addChannel(0, 0, s);
    }
    struct Case {
        ImportType type;
        std::vector<uint8_t> taken;
    };
    for (const Case& c :
         {Case{ImportType::Tv, {1, 17, 12, 0, 25}}, Case{ImportType::Radio, {2, 10}},
          Case{ImportType::TvAndRadios, {1, 2, 10, 17, 12, 0, 25}}}) {
        ImportOptions o;
        o.types = c.type;
        run(open, other, {0}, o);
        std::vector<uint8_t> taken;
        for (int ch : channelsOf(0))
            taken.push_back(db().channel(ch).serviceType());
        EXPECT_EQ(taken, c.taken) << int(c.type);
    }
}

TEST_F(ImportTest, FavouritesMapToPresentTwinsAndNewChannels) {
    // The open file holds A and B at other slots than the second file does.
    Builder open;
    open.addSatellite("Astra", 192, 2);
    open.addTransponder(0, 10714000, 0, 22000);
    ChannelSpec x = channelSpec("X");
    x.serviceId = 9;
    open.addChannel(0, 0, x);
    ChannelSpec b = channelSpec("B");
    b.serviceId = 2;
    open.addChannel(0, 0, b);
    open.db.channel(1).setVideopidWord(0xE100); // top bits differ; the 13 PID bits decide
    ChannelSpec a = channelSpec("A");
    a.serviceId = 1;
    open.addChannel(0, 0, a);
    open.setFavourites(0, {0});

    Builder other = astra(); // A 0, B 1, R 2
    ChannelSpec n = channelSpec("N");
    n.serviceId = 5;
    other.addChannel(0, 0, n);            // slot 3, new
    other.setFavourites(0, {3, 0, 2, 1}); // N, A, R, B
    other.setFavourites(1, {1, 9999});    // B, and a reference past 8,000
    ImportOptions o;
    o.copyFavourites = true;
    o.types = ImportType::Tv; // R is not taken: its references are not mapped
    run(open, other, {0}, o);
    // A and B present (1 and 2 in the open file), N added in slot 3.
    EXPECT_EQ(db().channelCount(), 4u);
    EXPECT_EQ(db().channel(3).servicename(), "N");
    EXPECT_EQ(favourites(0), std::vector<int16_t>({0, 3, 2, 1}));
    EXPECT_EQ(favourites(1), std::vector<int16_t>({1}));
    // R's transponder is new; R itself is radio and not taken, nor are its references.
    EXPECT_EQ(std::vector<std::string>(got.log.begin() + 1, got.log.begin() + 5), summary(1, 1));
    // The views were written back and rebuilt.
    EXPECT_EQ(doc.favViews()[0].rows, std::vector<int>({0, 3, 2, 1}));
}

TEST_F(ImportTest, OnlyFavouritesTakesChannelsOfAnyListOfTheSecondFile) {
    Builder open;
    open.addSatellite("Astra", 192, 2);
    Builder other = astra();
    other.setFavourites(9, {1}); // B, in a list that is not copied
    ImportOptions o;
    o.copyFavourites = true;
    o.onlyFavouriteChannels = true;
    o.copyList.fill(false);
    o.addTransponders = false;
    run(open, other, {0}, o);
    ASSERT_EQ(db().channelCount(), 1u);
    EXPECT_EQ(db().channel(0).servicename(), "B");
    // Missing transponders are added though new transponders are off.
    EXPECT_EQ(db().block(0).tpCount(), 2u);
    for (int n = 0; n < 10; ++n)
        EXPECT_TRUE(favourites(n).empty());

    // Without favourites the box does nothing.
    o.copyFavourites = false;
    o.addTransponders = true;
    run(open, other, {0}, o);
    EXPECT_EQ(db().channelCount(), 3u);
}

TEST_F(ImportTest, TwoListsSentToOneTargetAppendBehindItWithTheLastTitle) {
    Builder open;
    open.addSatellite("Astra", 192, 2);
    open.addTransponder(0, 12000000, 0, 22000);
    open.addChannel(0, 0, channelSpec("Old"));
    open.setFavourites(2, {0});
    open.db.favourite(5).setTitle("  Spaced  ");
    Builder other = astra();
    other.setFavourites(0, {0, 1});
    other.setFavourites(3, {2, 0});
    other.setFavourites(6, {1});
    other.db.favourite(0).setTitle("  Movies");
    other.db.favourite(3).setTitle("News and more news, far more than fits ");
    other.db.favourite(6).setTitle("Unused");
    ImportOptions o;
    o.copyFavourites = true;
    o.favouriteTitles = true;
    o.copyList.fill(false);
    o.copyList[0] = o.copyList[3] = true;
    o.listTarget[0] = o.listTarget[3] = 2;
    run(open, other, {0}, o);
    // A 1, B 2, R 3 added; list 1 then list 4 appended behind the target's own entry; the
    // second copy of A is thinned by the write-back.
    EXPECT_EQ(favourites(2), std::vector<int16_t>({0, 1, 2, 3}));
    EXPECT_TRUE(favourites(0).empty());
    EXPECT_TRUE(favourites(3).empty());
    EXPECT_TRUE(favourites(6).empty());
    // The last contributing list names the target: trimmed, cut to 32, NULs to the end.
    ConstChannelList target = db().favourite(2);
    EXPECT_EQ(target.title(), "News and more news, far more tha");
    const uint8_t* field = target.data() + 3;
    EXPECT_EQ(field[32], 0);
    // Every title is stored trimmed, as the title editor stores them.
    EXPECT_EQ(db().favourite(5).title(), "Spaced");
    EXPECT_EQ(doc.favViews()[5].title, "Spaced");
    EXPECT_EQ(db().favourite(0).title(), "Favorites 1");

    // Without the titles box the titles stay.
    o.favouriteTitles = false;
    run(open, other, {0}, o);
    EXPECT_EQ(db().favourite(2).title(), "Favorites 3");
    EXPECT_EQ(db().favourite(5).title(), "  Spaced  ");
}

TEST_F(ImportTest, FavouriteTargetNeverPassesFiveHundred) {
    Builder open;
    open.addSatellite("Astra", 192, 2);
    open.addTransponder(0, 12000000, 0, 22000);
    std::vector<int16_t> full;
    for (int c = 0; c < 499; ++c)
        full.push_back(int16_t(open.addChannel(0, 0, [&] {
            ChannelSpec s = channelSpec("F");
            s.serviceId = uint16_t(1000 + c);
            return s;
        }())));
    open.setFavourites(0, full);
    Builder other = astra();
    other.setFavourites(0, {0, 1, 2});
    ImportOptions o;
    o.copyFavourites = true;
    run(open, other, {0}, o);
    EXPECT_EQ(db().favourite(0).count(), 500);
    EXPECT_EQ(db().favourite(0).entry(499), 499); // A, the first taken over
}

TEST_F(ImportTest, FullTransponderTableGivesTheWarningSummary) {
    Builder open;
    open.addSatellite("Astra", 192, 2);
    for (int t = 0; t < 200; ++t)
        open.addTransponder(0, 10700000 + 1000u * uint32_t(t), 0, 22000);
    Builder other;
    other.addSatellite("Astra", 192, 2);
    other.addTransponder(0, 10700000, 0, 22000); // present
    other.addTransponder(0, 12500000, 0, 22000); // new: the table is full
    other.addTransponder(0, 10701000, 0, 22000); // present
    other.addTransponder(0, 12600000, 1, 22000); // new: full again
    for (int t : {0, 1, 2, 2, 3}) {
        ChannelSpec s = channelSpec("C");
        s.serviceId = uint16_t(other.db.channelCount() + 1);
        other.addChannel(0, t, s);
    }
    run(open, other, {0});
    EXPECT_EQ(db().block(0).tpCount(), 200u);
    EXPECT_EQ(db().channelCount(), 3u);
    EXPECT_EQ(logWithoutEnd(),
              std::vector<std::string>({"Import data from Astra (19.2°E)", "opd1_17", "opd1_18",
                                        "opd1_19", "0/0 opd2_6", "3/3 opd2_7", " "}));
}

TEST_F(ImportTest, NewTransponderFillsAFreeSlotInsideTheCountWithoutGrowingIt) {
    Builder open;
    open.addSatellite("Astra", 192, 2);
    for (int t = 0; t < 3; ++t)
        open.addTransponder(0, 10700000 + 1000u * uint32_t(t), 0, 22000);
    open.db.transponder(0, 1).setIsUsed(0);
    Builder other;
    other.addSatellite("Astra", 192, 2);
    other.addTransponder(0, 12500000, 0, 22000);
    other.addChannel(0, 0, channelSpec("C"));
    run(open, other, {0});
    EXPECT_EQ(db().block(0).tpCount(), 3u);
    EXPECT_EQ(db().transponder(0, 1).frequency(), 12500000u);
    EXPECT_EQ(db().channel(0).tpIndex(), 1);
}

TEST_F(ImportTest, FullChannelTableEndsTheSatelliteAndTheRunGoesOn) {
    Builder open;
    open.addSatellite("Astra", 192, 2);
    open.addSatellite("Hotbird", 130, 2);
    open.addTransponder(0, 12000000, 0, 22000);
    open.addTransponder(1, 12000000, 0, 22000);
    for (int c = 0; c < layout::kMaxChannels - 1; ++c) {
        ChannelSpec s = channelSpec("F");
        s.serviceId = uint16_t(c);
        open.addChannel(0, 0, s, c);
    }
    Builder other = astra();
    other.addSatellite("Hotbird", 130, 2);
    other.addTransponder(1, 12000000, 0, 22000);
    ChannelSpec h = channelSpec("H");
    h.serviceId = 60000;
    other.addChannel(1, 0, h);
    other.setFavourites(0, {0});
    ImportOptions o;
    o.copyFavourites = true;
    const std::vector<SatelliteImport> r = run(open, other, {0, 1}, o);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(r[0].merge.channelTableFull);
    EXPECT_TRUE(r[1].merge.channelTableFull);
    // Astra takes A into the last slot, then stops at B; Hotbird stops at once.
    EXPECT_EQ(db().channelCount(), 10000u);
    EXPECT_EQ(db().channel(9999).servicename(), "A");
    EXPECT_EQ(logWithoutEnd(),
              std::vector<std::string>({"Import data from Astra (19.2°E)", "opd1_16",
                                        "Import data from Hotbird (13°E)", "opd1_16"}));
    // No favourite mapping for a satellite that stopped.
    EXPECT_TRUE(favourites(0).empty());
}

TEST_F(ImportTest, CapitalsForNewChannelsOrForTheWholeSatellite) {
    Builder open;
    open.addSatellite("Astra", 192, 2);
    open.addSatellite("Hotbird", 130, 2);
    open.addTransponder(0, 12000000, 0, 22000);
    open.addTransponder(1, 12000000, 0, 22000);
    ChannelSpec present = channelSpec("present \xE9t\xE9");
    present.serviceId = 500;
    open.addChannel(0, 0, present);
    open.addChannel(1, 0, channelSpec("other satellite"));
    Builder other;
    other.addSatellite("Astra", 192, 2);
    other.addTransponder(0, 10714000, 0, 22000);
    other.addChannel(0, 0, channelSpec(std::string("  canal\xE9 plus ")));
    struct Case {
        CapitalScope scope;
        const char* present;
    };
    for (const Case& c : {Case{CapitalScope::ImportedOrNew, "present \xE9t\xE9"},
                          Case{CapitalScope::AllChannels, "PRESENT \xC9T\xC9"}}) {
        ImportOptions o;
        o.capitalise = true;
        o.capitalScope = c.scope;
        run(open, other, {0}, o);
        EXPECT_EQ(db().channel(2).servicename(), "CANAL\xC9 PLUS");
        EXPECT_EQ(db().channel(0).servicename(), c.present);
        EXPECT_EQ(db().channel(1).servicename(), "other satellite");
    }
}

TEST_F(ImportTest, SecondFileIsReadAgainWhenItChangedAndSkippedWhenGone) {
    Builder open;
    open.addSatellite("Astra", 192, 2);
    open.addSatellite("Hotbird", 130, 2);
    Builder other = astra();
    other.addSatellite("Hotbird", 130, 2);
    other.addTransponder(1, 11200000, 0, 27500);
    other.addChannel(1, 0, channelSpec("H"));
    test::open(doc, open);
    path = other.write(dir.path(), "other.zcl");
    ASSERT_FALSE(readImportedFile(path, file));

    // Changed on disk (another size): read again with the later read's title.
    std::vector<uint8_t> bytes = other.file();
    bytes.resize(64 + 100);
    writeFile(path, bytes);
    runAgain({0, 1});
    ASSERT_EQ(got.refused.size(), 2u); // one box per satellite
    EXPECT_EQ(got.refused[1].message.key, "Bad signature of the data.\n");
    EXPECT_EQ(got.refused[1].title.key, "File Error");
    EXPECT_EQ(db().channelCount(), 0u);

    // Gone: skipped without a word.
    QFile::remove(path);
    runAgain({0, 1});
    EXPECT_TRUE(got.refused.empty());
    EXPECT_EQ(got.log, kEndLines);

    // Back, and changed: read again and merged.
    other.write(dir.path(), "other.zcl");
    runAgain({0, 1});
    EXPECT_EQ(db().channelCount(), 4u);
    EXPECT_TRUE(file.valid);
}

TEST_F(ImportTest, RunIsOneStepInSlotOrderAndCanBeCancelled) {
    Builder open;
    open.addSatellite("Astra", 192, 2);
    open.addSatellite("Hotbird", 130, 2);
    open.addSatellite("Unmatched", 100, 1);
    Builder other = astra();
    other.addSatellite("Hotbird", 130, 2);
    other.addTransponder(1, 11200000, 0, 27500);
    other.addChannel(1, 0, channelSpec("H"));
    run(open, other, {2, 1, 0, 1});
    EXPECT_EQ(logWithoutEnd()[0], "Import data from Astra (19.2°E)");
    EXPECT_EQ(logWithoutEnd()[5], "Import data from Hotbird (13°E)");
    EXPECT_EQ(logWithoutEnd().size(), 10u);
    EXPECT_EQ(got.log.size(), 15u);
    EXPECT_EQ(db().channelCount(), 4u);
    EXPECT_EQ(doc.view.displayMode, DisplayMode::Global);
    EXPECT_EQ(doc.view.satChoice, 0);
    ASSERT_EQ(doc.history().size(), 1u);
    EXPECT_EQ(doc.history().step(0).label, "Import from other.zcl");
    EXPECT_TRUE(doc.undo());
    EXPECT_EQ(db().channelCount(), 0u);
    EXPECT_EQ(db().block(0).tpCount(), 0u);

    // A cancel before the second satellite: the end still runs.
    int asked = 0;
    ImportHooks h = got.hooks();
    h.pass.cancelled = [&] { return ++asked > 1; };
    got = Collected{};
    importFromFile(doc, file, ImportRequest{{0, 1}, {}}, h);
    EXPECT_EQ(db().channelCount(), 3u);
    EXPECT_EQ(std::vector<std::string>(got.log.end() - 5, got.log.end()), kEndLines);
}

} // namespace
