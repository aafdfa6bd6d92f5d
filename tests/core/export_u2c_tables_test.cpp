// The three tables of the U2C export: satellites, transponders and channels.
#include "support/builder.h"
#include "export/u2c_tables.h"

#include <gtest/gtest.h>

using namespace teshhd;
using exports::TextRow;

namespace {

// The row has n empty strings, not zero fields, because comparing two rows compares their lengths
// too.
TextRow emptyRow(int n) {
    return TextRow(size_t(n));
}

// Pads a row with empty strings to the full field count, so a test can leave out the empty fields
// at the end.
TextRow tpRow(std::vector<std::string> fields) {
    fields.resize(exports::kTpListFields);
    return fields;
}

// One satellite (slot 0) with one transponder (slot 0).
struct OneTransponder {
    // The order of these members matters: initializers run in declaration order, and the
    // transponder needs the satellite, which needs the builder.
    test::Builder b;
    int sat = b.addSatellite("Astra", 192, 2);
    int tp = b.addTransponder(sat, 11494000, 0, 22000, 5);
};

} // namespace

TEST(U2CSatellites, RowsOverEverySlotBelowTheCount) {
    test::Builder b;
    b.addSatellite("Astra 1KR", 192, 2);
    b.addSatellite("Hispasat", 300, 1);
    b.addSatellite("Gone", 130, 2);
    b.db.satellite(2).setDbStaus(0); // a free slot inside the count still gets its row
    b.db.setControlMode(0, 5);

    exports::U2CTables t = exports::buildU2CTables(b.db, {});
    // Three satellites and one empty row that closes the table.
    ASSERT_EQ(t.satellites.size(), 4u);
    // The position is in tenths of a degree: 192 is written as it is in field 3, but as 19.2E in
    // the page address. Control mode 5 gives the 4 in field 7.
    EXPECT_EQ(t.satellites[0],
              (TextRow{"", "Astra 1KR", "1", "192",
                       "*http://en.kingofsat.net/"
                       "freqs.php?&pos=19.2E&standard=Digital&ordre=freq&filtre=no&aff=list",
                       "0", "*", "4", "0", "-1", "10600", "9750"}));
    EXPECT_EQ(t.satellites[1][3], "-300"); // west
    // The first 48 characters reach just past the position. 300 tenths become 30W, with no decimal
    // part, and the sign of field 3 turns into the letter.
    EXPECT_EQ(t.satellites[1][4].substr(0, 48), "*http://en.kingofsat.net/freqs.php?&pos=30W&stan");
    EXPECT_EQ(t.satellites[2][1], "Gone");
    EXPECT_EQ(t.satellites[3], emptyRow(exports::kSatListFields));

    exports::U2COptions powerful;
    // This method puts the position into the page name and takes the host from the options.
    powerful.method = exports::PageMethod::PositionPage;
    powerful.host = "sat.example";
    t = exports::buildU2CTables(b.db, powerful);
    EXPECT_EQ(t.satellites[0][4], "*http://sat.example/pos-19.2E.php");
    EXPECT_EQ(t.satellites[1][4], "*http://sat.example/pos-30W.php");
}

// Modes 3 and 4 share code 3, so from 4 on a code is one less than its mode: 5 gives 4 and 6 gives
// 5. Mode -1 counts as 0, and the values tested outside -1 to 6 give an empty field.
TEST(U2CSatellites, ControlModeCodes) {
    const std::pair<int32_t, const char*> cases[] = {{-1, "0"}, {0, "0"}, {1, "1"}, {2, "2"},
                                                     {3, "3"},  {4, "3"}, {5, "4"}, {6, "5"},
                                                     {7, ""},   {-2, ""}};
    test::Builder b;
    b.addSatellite("A");
    for (auto [mode, code] : cases) {
        b.db.setControlMode(0, mode);
        // Were tuner 2 read instead, each round would show code 5.
        b.db.setControlMode(1, 6); // tuner 2 plays no part
        EXPECT_EQ(exports::buildU2CTables(b.db, {}).satellites[0][7], code) << mode;
    }
}

TEST(U2CSatellites, NamesComeOutAsUtf8) {
    test::Builder b;
    // Byte 0x80 must become the euro sign, E2 82 AC in UTF-8. Read as Latin-1 it would be a
    // control character, so this byte tells the two encodings apart.
    b.addSatellite("T\xE9l\xE9sat \x80");
    EXPECT_EQ(exports::buildU2CTables(b.db, {}).satellites[0][1],
              "T\xC3\xA9l\xC3\xA9sat \xE2\x82\xAC");
}

TEST(U2CTransponders, NoTransponderGivesTheInitialRowOnly) {
    test::Builder b;
    b.addSatellite("Empty");
    exports::U2CTables t = exports::buildU2CTables(b.db, {});
    // Field 3, the running number, is already 0 in the initial row, while the other fields are
    // empty.
    EXPECT_EQ(t.transponders, std::vector<TextRow>{tpRow({"", "", "", "0"})});
    EXPECT_EQ(t.channels, std::vector<TextRow>{emptyRow(exports::kChannelFields)});
    // Having no transponder isn't a loss: the flag stays false because none was skipped.
    EXPECT_FALSE(t.notConverted);
}

TEST(U2CTransponders, RowsInSlotOrderNumberedOverTheTable) {
    test::Builder b;
    int a = b.addSatellite("A");
    int c = b.addSatellite("C");
    b.addTransponder(a, 11494000, 0, 22000, 5);
    // Frequencies are in kHz and come out in whole MHz, cut and not rounded up: 12603456 gives
    // 12603.
    b.addTransponder(a, 12603456, 1, 27500, 12);
    b.addTransponder(c, 10714000, 3, 30000, 99); // FEC out of range: label 0
    // tpOrder plays no part: slot order decides.
    b.db.block(a).setOrder(0, 1);
    b.db.block(a).setOrder(1, 0);
    b.db.transponder(a, 0).setModulation(1);
    b.db.transponder(a, 1).setModulation(2);
    b.db.transponder(c, 0).setModulation(9);
    b.db.transponder(c, 0).setPol(7); // out of range: the letter of label 0

    exports::U2CTables t = exports::buildU2CTables(b.db, {});
    ASSERT_EQ(t.transponders.size(), 4u);
    EXPECT_EQ(t.transponders[0], tpRow({"", "11494 H 22000", "0", "0", "11494", "H", "22000", "2/3",
                                        "DVB-S", "qpsk"}));
    EXPECT_EQ(t.transponders[1], tpRow({"", "12603 V 27500", "0", "1", "12603", "V", "27500",
                                        "AUTO", "DVB-S2", "qpsk"}));
    // Field 2 is the satellite's number and field 3 counts over the whole table. The first
    // transponder of the second satellite is therefore 2, not 0.
    EXPECT_EQ(t.transponders[2], tpRow({"", "10714 H 30000", "1", "2", "10714", "H", "30000",
                                        "NONE", "DVB-S", "FE_MOD_AUTO"}));
    // The last transponder examined got its row, so the closing row is empty, field 3 included.
    EXPECT_EQ(t.transponders[3], emptyRow(exports::kTpListFields));

    // Codes 3 to 8 have names of their own; 0 and 10, like 9 above, show the automatic label.
    const std::pair<uint32_t, const char*> names[] = {
        {0, "FE_MOD_AUTO"}, {3, "8psk"},    {4, "qam 16"},  {5, "qam 32"},
        {6, "qam 64"},      {7, "qam 128"}, {8, "qam 256"}, {10, "FE_MOD_AUTO"}};
    for (auto [m, name] : names) {
        // The same transponder is changed in each round, so its row stays at index 2.
        b.db.transponder(c, 0).setModulation(m);
        EXPECT_EQ(exports::buildU2CTables(b.db, {}).transponders[2][9], name) << m;
    }
}

TEST(U2CTransponders, ZeroFrequencyOrSymbolRateGetsNoRowAndLeavesItsFieldsBehind) {
    OneTransponder f;
    f.b.addTransponder(f.sat, 0, 1, 27500, 3);    // skipped
    f.b.addTransponder(f.sat, 12000000, 0, 0, 3); // skipped
    exports::U2CTables t = exports::buildU2CTables(f.b.db, {});
    EXPECT_TRUE(t.notConverted);
    ASSERT_EQ(t.transponders.size(), 2u);
    // The last one examined got no row: its fields 2 to 6 stay in the trailing row.
    EXPECT_EQ(t.transponders[1], tpRow({"", "", "0", "1", "12000", "H", "0"}));

    // A skipped transponder followed by one that converts gives its number away.
    f.b.addTransponder(f.sat, 12100000, 1, 27500, 3);
    // The two skipped transponders used up no number, so the new one gets 1, right after the 0 of
    // the first. Once it has its row the leftover fields are gone, and the closing row is empty
    // again.
    t = exports::buildU2CTables(f.b.db, {});
    ASSERT_EQ(t.transponders.size(), 3u);
    EXPECT_EQ(t.transponders[1][3], "1");
    EXPECT_EQ(t.transponders[1][4], "12100");
    EXPECT_EQ(t.transponders[2], emptyRow(exports::kTpListFields));

    // Only skipped transponders: the initial row carries the last one's fields.
    test::Builder only;
    int s = only.addSatellite("S");
    only.addTransponder(s, 0, 0, 22000, 1);
    t = exports::buildU2CTables(only.db, {});
    // The row keeps the 0 frequency, the polarisation and the symbol rate of the skipped
    // transponder, but neither its text in field 1 nor the fields from 7 on.
    EXPECT_EQ(t.transponders, std::vector<TextRow>{tpRow({"", "", "0", "0", "0", "H", "22000"})});
}

TEST(U2CTransponders, OnlyUsedSlotsOfOwnedBlocksBelowTheCount) {
    OneTransponder f;
    f.b.addTransponder(f.sat, 12000000);
    f.b.db.transponder(f.sat, 1).setIsUsed(0);
    f.b.db.transponder(f.sat, 2).setFrequency(12500000); // beyond tpCount
    f.b.db.transponder(f.sat, 2).setSymbolRate(27500);
    f.b.db.transponder(f.sat, 2).setIsUsed(1);
    // Only the low 16 bits name the owner: 0xABCD0000 gives 0, which is this satellite.
    f.b.db.block(f.sat).setOwnerSatId(0xABCD0000); // upper bits carried, not compared
    // Slot 0 and the closing row. Slot 1 is unused and slot 2 lies behind the count.
    EXPECT_EQ(exports::buildU2CTables(f.b.db, {}).transponders.size(), 2u);

    f.b.db.block(f.sat).setOwnerSatId(0xFFFF); // no owner: the block is not this satellite's
    // Without an owner the block gives no transponders, and only the closing row is left.
    EXPECT_EQ(exports::buildU2CTables(f.b.db, {}).transponders.size(), 1u);

    f.b.db.block(f.sat).setOwnerSatId(0);
    f.b.db.block(f.sat).setTpCount(100000); // read no further than 200 slots
    // The larger count now takes in slot 2, so there are slots 0 and 2 and the closing row. Slot 1
    // is still unused.
    EXPECT_EQ(exports::buildU2CTables(f.b.db, {}).transponders.size(), 3u);
}

TEST(U2CChannels, EveryFieldOfAChannelRow) {
    OneTransponder f;
    test::ChannelSpec s;
    s.name = "Arte, HD";
    s.provider = "ARTE";
    s.serviceId = 28724;
    s.videoPid = 401;
    s.audioPid = 402;
    s.cas = {0x0500};
    s.minage = 255;
    s.lang = "fre"; // stored lower case, written as stored
    int c = f.b.addChannel(f.sat, f.tp, s);
    // The upper three bits are dropped: 0xE191 and 0x2191 both leave 0x0191, which is 401. Fields
    // 9 and 12 therefore show the same number.
    f.b.db.channel(c).setVideopidWord(0xE191); // PIDs are their low 13 bits
    f.b.db.channel(c).setPcrpidWord(0x2191);

    exports::U2CTables t = exports::buildU2CTables(f.b.db, {});
    ASSERT_EQ(t.channels.size(), 2u);
    EXPECT_EQ(t.channels[0], emptyRow(exports::kChannelFields));
    // Field 8 joins the transponder's frequency, symbol rate, polarisation letter and FEC label.
    // Field 13 is the channel's running number, which starts at 1.
    EXPECT_EQ(t.channels[1],
              (TextRow{"TV", "Arte, HD", "$", "0", "0", "0", "ARTE", "Astra", "11494-22000 H-2/3",
                       "401", "402", "28724", "401", "1", "fre", "", "", ""}));
}

TEST(U2CChannels, TypeLockProviderAndLanguageForms) {
    OneTransponder f;
    // Service types 10 and 2 both count as radio.
    test::ChannelSpec radio = test::channelSpec("Radio", 10);
    radio.provider = "  \t ";
    radio.lang = "";
    f.b.addChannel(f.sat, f.tp, radio);
    test::ChannelSpec tv = test::channelSpec("Radio 2", 2);
    tv.provider = " Canal ";
    // The leading space of a language is dropped, unlike the spaces around a provider.
    tv.lang = " a";
    f.b.addChannel(f.sat, f.tp, tv);
    exports::U2CTables t = exports::buildU2CTables(f.b.db, {});
    ASSERT_EQ(t.channels.size(), 3u);
    EXPECT_EQ(t.channels[1][0], "RAD");
    EXPECT_EQ(t.channels[1][2], " ");
    EXPECT_EQ(t.channels[1][3], "1");
    EXPECT_EQ(t.channels[1][6], "-empty-");
    // The bytes go through the same conversion as names, so each 0xFF becomes C3 BF.
    EXPECT_EQ(t.channels[1][14], "\xC3\xBF\xC3\xBF\xC3\xBF"); // no language: three 0xFF bytes
    EXPECT_EQ(t.channels[2][0], "RAD");
    EXPECT_EQ(t.channels[2][6], " Canal "); // only an all-blank provider is replaced
    EXPECT_EQ(t.channels[2][14], "a");
}

TEST(U2CChannels, FavouriteFieldNamesTheLastOfTheFirstFiveLists) {
    OneTransponder f;
    for (int i = 0; i < 4; ++i)
        f.b.addChannel(f.sat, f.tp);
    f.b.setFavourites(1, {0, 2});
    // Channel 0 is in lists 1 and 3 (counted from 0), and the later one wins. The entries 12000
    // and -1 stand for no channel here and must be passed over.
    f.b.setFavourites(3, {0, 12000, -1});
    f.b.setFavourites(6, {1});
    f.b.setFavourites(0, {3, 2}, 1); // slot 2 lies behind the count
    // With a count of 0 this list is empty. Were its entry read, channel 2 would show list 4
    // instead of 1.
    f.b.setFavourites(4, {2}, 0);
    exports::U2CTables t = exports::buildU2CTables(f.b.db, {});
    ASSERT_EQ(t.channels.size(), 5u);
    // Field 16 is the list, counted from 0, and field 17 the channel's running number, not its
    // place in the list. Channel 2 is second in list 1 but shows 3. Both stay empty for a channel
    // in none of the first five lists.
    auto fav = [&](int row) {
        return std::make_pair(t.channels[size_t(row)][16], t.channels[size_t(row)][17]);
    };
    EXPECT_EQ(fav(1), std::make_pair(std::string("3"), std::string("1"))); // lists 2 and 4
    EXPECT_EQ(fav(2), std::make_pair(std::string(), std::string()));       // list 7 only
    EXPECT_EQ(fav(3), std::make_pair(std::string("1"), std::string("3")));
    EXPECT_EQ(fav(4), std::make_pair(std::string("0"), std::string("4")));
}

TEST(U2CChannels, ExcludedHdChannelsCloseUpTheNumbers) {
    OneTransponder f;
    f.b.addChannel(f.sat, f.tp, test::channelSpec("SD1"));
    f.b.addChannel(f.sat, f.tp, test::channelSpec("HD", 17));
    f.b.addChannel(f.sat, f.tp, test::channelSpec("HD adv", 25));
    f.b.addChannel(f.sat, f.tp, test::channelSpec("SD2", 22));

    exports::U2CTables t = exports::buildU2CTables(f.b.db, {});
    ASSERT_EQ(t.channels.size(), 3u);
    EXPECT_EQ(t.channels[1][1], "SD1");
    EXPECT_EQ(t.channels[2][1], "SD2");
    // Types 17 and 25 are left out while 22 stays. SD2 is the fourth channel stored but gets
    // number 2, so the numbers have no gaps.
    EXPECT_EQ(t.channels[2][13], "2");

    exports::U2COptions all;
    all.excludeHD = false;
    t = exports::buildU2CTables(f.b.db, all);
    ASSERT_EQ(t.channels.size(), 5u);
    EXPECT_EQ(t.channels[2][1], "HD");
    EXPECT_EQ(t.channels[4][13], "4");
}

TEST(U2CChannels, GroupedUnderTheirTransponderInSlotOrder) {
    test::Builder b;
    int a = b.addSatellite("A");
    int z = b.addSatellite("Z");
    int a0 = b.addTransponder(a, 11000000);
    int a1 = b.addTransponder(a, 11100000);
    int skipped = b.addTransponder(a, 0);
    int z0 = b.addTransponder(z, 12000000);
    // The last argument is the channel's slot. The slots are mixed on purpose: z0 has the lowest
    // but must come out last, as its satellite is second, and slot 5 must come before 7000 under
    // the same transponder.
    b.addChannel(z, z0, test::channelSpec("z0"), 1);
    b.addChannel(a, a1, test::channelSpec("a1"), 2);
    b.addChannel(a, a0, test::channelSpec("a0 second"), 7000);
    b.addChannel(a, a0, test::channelSpec("a0 first"), 5);
    b.addChannel(a, skipped, test::channelSpec("lost"), 6);
    b.addChannel(a, 150, test::channelSpec("no transponder"), 8); // slot not in use

    exports::U2CTables t = exports::buildU2CTables(b.db, {});
    std::vector<std::string> names, tps, sats;
    // Row 0 is the empty row that opens the table, so the channels start at 1.
    for (size_t r = 1; r < t.channels.size(); ++r) {
        names.push_back(t.channels[r][1]);
        tps.push_back(t.channels[r][5]);
        sats.push_back(t.channels[r][7]);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a0 first", "a0 second", "a1", "z0"}));
    // Field 5 is the number from the transponder table. The skipped transponder has none, so z0 is
    // under 2 and not 3, and the channel "lost" gets no row.
    EXPECT_EQ(tps, (std::vector<std::string>{"0", "0", "1", "2"}));
    EXPECT_EQ(sats, (std::vector<std::string>{"A", "A", "A", "Z"}));
    EXPECT_TRUE(t.notConverted);
}

TEST(U2CChannels, ChannelWalkStopsAfterTheCount) {
    OneTransponder f;
    f.b.addChannel(f.sat, f.tp, test::channelSpec("counted"), 10);
    f.b.addChannel(f.sat, f.tp, test::channelSpec("beyond"), 20);
    // The count is of channels found, not of slots: slot 10 is still reached with a count of 1,
    // and the walk ends before slot 20.
    f.b.db.setChannelCount(1);
    exports::U2CTables t = exports::buildU2CTables(f.b.db, {});
    ASSERT_EQ(t.channels.size(), 2u);
    EXPECT_EQ(t.channels[1][1], "counted");
}

TEST(U2CChannels, OutOfRangeCodesShowLabelZeroInTheTuningText) {
    OneTransponder f;
    f.b.db.transponder(f.sat, f.tp).setFec(40);
    f.b.db.transponder(f.sat, f.tp).setPol(9);
    f.b.addChannel(f.sat, f.tp);
    // Polarisation 9 falls back to H and FEC 40 to NONE; neither code may be used as an index past
    // its labels.
    EXPECT_EQ(exports::buildU2CTables(f.b.db, {}).channels[1][8], "11494-22000 H-NONE");
}

TEST(U2CTables, FullDatabaseStaysInBounds) {
    test::Builder b = test::fullDatabase();
    exports::U2CTables t = exports::buildU2CTables(b.db, {});
    // Eighty satellites and the closing row.
    EXPECT_EQ(t.satellites.size(), 81u);
    EXPECT_EQ(t.transponders.size(), 80u * 200u + 1u);
    // Service types 17 and 25 are 2 of every 11 channels.
    size_t hd = 0;
    // The remainders 3 and 5 must match the places where fullDatabase puts types 17 and 25, so a
    // change there needs one here.
    for (int c = 0; c < layout::kMaxChannels; ++c)
        hd += (c % 11 == 3 || c % 11 == 5);
    EXPECT_EQ(t.channels.size(), 1u + layout::kMaxChannels - hd);
    // ASSERT ends the test at the first row of a wrong length, where EXPECT could report
    // thousands.
    for (const auto& row : t.channels)
        ASSERT_EQ(row.size(), size_t(exports::kChannelFields));
}
