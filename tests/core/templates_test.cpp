// The built-in templates and the new-file command.
#include "database/templates.h"
#include "document/file_commands.h"
#include "support/builder.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace teshhd;
using namespace teshhd::layout;

namespace {

// Checks the two built-in templates and the command that makes a new file. Each template is
// produced as a complete container and decoded from memory by the container reader with its CRC
// check on, so the template tests see the database as a reader of the file would. Shared helpers
// then compare satellite names, positions and LNB settings slot by slot. The new-file tests start
// from an empty Document, run the command, and save the result to a temporary directory to check
// the written bytes or the refusal.
Database loadTemplate(int which, HeaderInfo* info = nullptr) {
    std::vector<uint8_t> file = templateContainer(which);
    EXPECT_EQ(file.size(), kFileSize);
    QByteArray data(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()));
    // QBuffer keeps a pointer to the byte array instead of copying it, so the array must outlive
    // the buffer.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    Database db;
    HeaderInfo local;
    // The reader's result is false on success. A failure is recorded without stopping, so the
    // caller still gets a database and its own expectations run on it.
    EXPECT_FALSE(readContainer(buffer, db, info ? *info : local, CrcCheck::Verify));
    return db;
}

// A position is a magnitude in tenths of a degree plus a direction flag: 192 with 2 is 19.2 east,
// 300 with 1 is 30.0 west.
struct SatExpect {
    int slot;
    const char* name; // Windows-1252
    int tenths;
    int flag;
};

void expectSatellites(const Database& db, std::initializer_list<SatExpect> sats) {
    for (const auto& e : sats) {
        ConstSatellite s = db.satellite(e.slot);
        EXPECT_EQ(s.name(), e.name) << e.slot;
        EXPECT_EQ(s.degrees(), e.tenths) << e.slot;
        EXPECT_EQ(s.westEastFlag(), uint32_t(e.flag)) << e.slot;
    }
}

// Satellite k has the standard LNB settings; `singleTuner` ones lack repeat and tuner 2.
void expectLnb(const Database& db, int k, bool singleTuner, bool port1 = true) {
    auto s = db.satellite(k);
    SCOPED_TRACE(k);
    EXPECT_EQ(s.satId(), uint32_t(k));
    EXPECT_EQ(s.dbStaus(), 1);
    EXPECT_EQ(s.nameCharSet(), 2);
    EXPECT_EQ(s.isSatActive(), 0);
    EXPECT_EQ(s.isLnbCfgActive(), port1 ? 1 : 0);
    EXPECT_EQ(s.freqLo(), 9750000u);
    EXPECT_EQ(s.freqHi(), 10600000u);
    EXPECT_EQ(s.toneburstId(), k == 0 ? 1 : 0);
    // OR-ing the fields gives 0 exactly when each of them is 0, so one expectation covers them
    // all.
    EXPECT_EQ(s.diseqc10Id() | s.diseqc11Id() | s.SMATV() | s.diseqc12Pos(), 0);
    EXPECT_EQ(s.diseqc11Rep(), singleTuner ? 0 : 1);
    if (singleTuner) {
        // The second tuner's settings are checked as raw bytes 76 to 93, the end being exclusive,
        // so a stray value in any of them fails. The return below skips the checks that expect
        // these settings to be filled in.
        EXPECT_TRUE(std::all_of(s.data() + 76, s.data() + 94, [](uint8_t v) { return v == 0; }));
        return;
    }
    EXPECT_EQ(s.isLnbCfgActive2(), 1);
    EXPECT_EQ(s.freqLo2(), 9750000u);
    EXPECT_EQ(s.freqHi2(), 10600000u);
    EXPECT_EQ(s.toneburstId2() | s.diseqc10Id2() | s.diseqc11Id2() | s.SMATV2() | s.diseqc12Pos2(),
              0);
    EXPECT_EQ(s.diseqc11Rep2(), 1);
}

TEST(Template, OlderNames) {
    HeaderInfo info;
    Database db = loadTemplate(0, &info);
    EXPECT_EQ(info.crcOk, true);
    EXPECT_EQ(info.model, "ZEROZ-VI100");
    EXPECT_EQ(info.words[0], 0xA1A1);
    EXPECT_EQ(info.words[1], 0x00A1);
    EXPECT_EQ(info.words[2], 0x00A1);
    EXPECT_EQ(std::memcmp(info.header.data(), "DRAV", 4), 0);
    EXPECT_EQ(db.satCount(), 57);
    EXPECT_EQ(db.installType(), 2u);
    EXPECT_EQ(db.controlMode(0), 6);
    EXPECT_EQ(db.controlMode(1), 0);
    EXPECT_EQ(db.ifFreq(), 1284);
    EXPECT_EQ(db.motorMode(0) | db.motorMode(1) | db.lnbPwr(0) | db.lnbPwr(1) | db.ifchannel(), 0u);
    EXPECT_EQ(bytes::rd16(&db.satSection()[8042]), 0xFFFF);
    expectSatellites(db, {{0, "Astra", 192, 2},
                          {2, "Hispasat 1C/1D", 300, 1},
                          {9, "T\xFCrksat 1C", 420, 2},
                          {11, "Intelsat 10", 685, 2},
                          {32, "Astra 4A", 48, 2},
                          {34, "Thor", 8, 1},
                          {39, "Atlantic Bird 1", 125, 1},
                          {56, "Astra 1G", 315, 2}});
    // Slot 56, the last one in use, is the single-tuner one here.
    for (int k = 0; k < 57; ++k)
        expectLnb(db, k, k == 56);
    // Slots past the satellite count must be zero in every byte, not merely marked unused.
    for (int k = 57; k < kMaxSatellites; ++k) {
        auto s = db.satellite(k);
        EXPECT_TRUE(std::all_of(s.data(), s.data() + kSatRecordSize, [](uint8_t v) {
            return v == 0;
        })) << k;
    }
}

TEST(Template, UpdatedNames) {
    Database db = loadTemplate(1);
    EXPECT_EQ(db.satCount(), 47);
    EXPECT_EQ(db.installType(), 0u);
    EXPECT_EQ(db.controlMode(0), -1);
    EXPECT_EQ(db.controlMode(1), 0);
    expectSatellites(db, {{0, "Astra", 192, 2},
                          {4, "Hispasat 1/EDC", 300, 1},
                          {8, "ABS-1", 750, 2},
                          {17, "Turksat 2A/3A", 420, 2},
                          {22, "Intelsat 702", 330, 2},
                          {46, "Intelsat 21", 580, 1}});
    for (int k = 0; k < 47; ++k) {
        // Four slots have no second tuner settings; 10 and 11 of them also have the first LNB
        // configuration inactive.
        bool single = k == 10 || k == 11 || k == 14 || k == 19;
        expectLnb(db, k, single, k != 10 && k != 11);
    }
    EXPECT_EQ(db.satellite(47).dbStaus(), 0);
}

TEST(Template, TerrestrialPlanAndEmptyChannelSection) {
    for (int which : {0, 1}) {
        SCOPED_TRACE(which);
        Database db = loadTemplate(which);
        auto plan = db.block(kTerrestrialBlock);
        EXPECT_EQ(plan.deliveryType(), 2u);
        EXPECT_EQ(plan.ownerSatId(), 0u);
        EXPECT_EQ(plan.tpCount(), 57u);
        for (int t = 0; t < 57; ++t) {
            EXPECT_EQ(plan.order(t), t);
            // The whole record is built by hand and compared byte for byte, so a stray value in a
            // field without an accessor check is caught too.
            std::vector<uint8_t> expected(kTpRecordSize, 0);
            std::fill(expected.begin(), expected.begin() + 12, 0xFF);
            const bool vhf = t < 8;
            // Entries 0 to 7 step by 7 MHz and the other 49 by 8 MHz: t = 7 gives 177.5 + 49 =
            // 226.5 MHz, t = 56 gives 474 + 8 * 48 = 858 MHz.
            bytes::wr32(&expected[12], vhf ? 177500000u + 7000000u * uint32_t(t)
                                           : 474000000u + 8000000u * uint32_t(t - 8));
            bytes::wr32(&expected[16], vhf ? 3 : 4);
            expected[78] = 1;
            expected[79] = 2;
            const std::string name =
                vhf ? "E " + std::to_string(5 + t) : std::to_string(21 + t - 8);
            // Copied without a terminator; the bytes after the name stay zero from the fill above.
            std::memcpy(&expected[80], name.data(), name.size());
            const uint8_t* p = db.transponder(kTerrestrialBlock, t).data();
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), p)) << t;
        }
        EXPECT_EQ(db.transponder(kTerrestrialBlock, 7).tpname(), "E 12");
        EXPECT_EQ(db.transponder(kTerrestrialBlock, 7).frequency(), 226500000u);
        EXPECT_EQ(db.transponder(kTerrestrialBlock, 56).tpname(), "69");
        EXPECT_EQ(db.transponder(kTerrestrialBlock, 56).frequency(), 858000000u);
        EXPECT_EQ(db.transponder(kTerrestrialBlock, 57).isUsed(), 0);
        EXPECT_EQ(bytes::rd32(&db.tpSection()[1459304]), 0u);

        EXPECT_EQ(db.channelCount(), 0u);
        EXPECT_EQ(db.tvList().title(), "TV");
        EXPECT_EQ(db.radioList().title(), "Radio");
        EXPECT_EQ(db.radioList().charSet(), 17);
        for (int n = 0; n < kFavouriteLists; ++n) {
            EXPECT_EQ(db.favourite(n).title(), "Favorites " + std::to_string(n + 1));
            EXPECT_EQ(db.favourite(n).charSet(), 2);
            EXPECT_EQ(db.favourite(n).count(), 0);
            // Unused list entries hold -1, because 0 is a valid channel index.
            EXPECT_EQ(db.favourite(n).entry(499), -1);
        }
        EXPECT_EQ(db.tvList().entry(7999), -1);
        // An unused channel record is not all zero: its ids and indexes are all ones, so it can't
        // be taken for one on satellite 0.
        auto free = db.channel(9999);
        EXPECT_EQ(free.serviceId(), 0xFFFF);
        EXPECT_EQ(free.satId(), -1);
        EXPECT_EQ(free.tpIndex(), -1);
        EXPECT_EQ(free.isUsed(), 0);
    }
}

TEST(NewFile, OptionsGiveTheirSatellitesWithoutTransponders) {
    const std::pair<int, int> cases[] = {{0, 57}, {1, 47}};
    for (auto [option, sats] : cases) {
        SCOPED_TRACE(option);
        Document doc;
        ASSERT_FALSE(newFile(doc, option));
        EXPECT_TRUE(doc.loaded());
        EXPECT_TRUE(doc.isNew());
        EXPECT_EQ(doc.db().satCount(), sats);
        // The templates themselves store 6 and -1 as tuner 0's control mode; a new file must read
        // 0 for both tuners.
        for (int tuner : {0, 1}) {
            EXPECT_EQ(doc.db().controlMode(tuner), 0);
            EXPECT_EQ(doc.db().motorMode(tuner), 0u);
            EXPECT_EQ(doc.db().lnbPwr(tuner), 0);
        }
        for (int k = 0; k < kMaxSatellites; ++k)
            EXPECT_EQ(doc.db().block(k).tpCount(), 0u) << k;
        EXPECT_EQ(doc.db().block(kTerrestrialBlock).tpCount(), 57u);
        EXPECT_EQ(doc.db().channelCount(), 0u);
        EXPECT_EQ(doc.modelText(), "(Model: ZEROZ-VI100)");

        // Created inside the loop, so each option saves into a fresh directory that is removed at
        // the end of the pass.
        QTemporaryDir dir;
        const QString path = dir.path() + "/new.zcl";
        ASSERT_EQ(saveContainer(doc, path).status, SaveStatus::Saved);
        std::vector<uint8_t> saved = test::readFile(path);
        ASSERT_EQ(saved.size(), kFileSize);
        // The model is 11 characters; comparing 16 bytes also requires the zero padding after it.
        EXPECT_EQ(std::memcmp(&saved[kHdrModel], "ZEROZ-VI100\0\0\0\0\0", 16), 0);
        EXPECT_EQ(bytes::rd32(&saved[kHdrCrc]), test::payloadCrcOf(saved));
        EXPECT_FALSE(doc.isNew());
    }
}

TEST(NewFile, CustomizedHasNoSatelliteAndCannotBeSaved) {
    QTemporaryDir dir;
    Document doc;
    ASSERT_FALSE(newFile(doc, 2));
    EXPECT_TRUE(doc.loaded());
    EXPECT_EQ(doc.db().satCount(), 0);
    // An emptied slot has an id of all ones, unlike the unused template slots, which are all zero.
    EXPECT_EQ(doc.db().satellite(0).satId(), 0xFFFFFFFFu);
    EXPECT_EQ(doc.db().satellite(0).dbStaus(), 0);
    // Slot 46 is in use in both templates, so a name left over from either would show here.
    EXPECT_EQ(doc.db().satellite(46).name(), "");
    EXPECT_EQ(doc.db().block(kTerrestrialBlock).tpCount(), 57u);
    // The terrestrial plan is present, yet without a satellite the save is refused, and no file
    // may be left behind.
    EXPECT_EQ(saveContainer(doc, dir.path() + "/x.zcl").status, SaveStatus::NoData);
    EXPECT_FALSE(QFile::exists(dir.path() + "/x.zcl"));
}

TEST(NewFile, TransponderTablesAreEmptied) {
    test::Builder b;
    int s = b.addSatellite("Astra");
    for (int t = 0; t < 3; ++t)
        b.addTransponder(s);
    b.db.block(s).setTpCount(5000); // an untrusted count stops at the table's end
    DeleteAllNewTp(b.db);
    EXPECT_EQ(b.db.block(s).tpCount(), 0u);
    EXPECT_EQ(b.db.transponder(s, 2).isUsed(), 0);
    // Deleting the transponders leaves the order entries at 0, while emptying the satellite table
    // below sets them to -1.
    EXPECT_EQ(b.db.block(s).order(2), 0);

    test::Builder c;
    c.addSatellite("A");
    c.addTransponder(0);
    c.addSatellite("B");
    // The count is set far above the two satellites added; emptying must still bring it to 0 and
    // clear slot 1.
    c.db.setSatCount(90);
    emptySatelliteTable(c.db);
    EXPECT_EQ(c.db.satCount(), 0);
    EXPECT_EQ(c.db.block(0).order(0), -1);
    EXPECT_EQ(c.db.satellite(1).satId(), 0xFFFFFFFFu);
}

} // namespace
