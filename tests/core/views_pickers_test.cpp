// The satellite and transponder pickers and the working lists of providers, languages, CAS.
#include "support/builder.h"
#include "views/satellite_picker.h"
#include "views/transponder_picker.h"
#include "views/working_lists.h"

#include <gtest/gtest.h>

using namespace teshhd;

namespace {

// Slots: 0 "Astra 4A" 4.8E, 1 "Hotbird" 13E, 2 free (stored name "Old"), 3 "Thor" 0.8W.
Database satellites() {
    // The builder is local, so the database is returned by value; each test gets its own copy and
    // may change it freely.
    test::Builder b;
    b.addSatellite("Astra 4A", 48, 2);
    b.addSatellite("Hotbird", 130, 2);
    b.addSatellite("Old", 0, 0);
    b.addSatellite("Thor", 8, 1);
    // Status 0 frees slot 2 in the middle of the table. The count of 3 matches the used slots 0, 1
    // and 3, yet the tests expect four rows: the hole is listed and slot 3 is still reached.
    b.db.satellite(2).setDbStaus(0);
    b.db.setSatCount(3);
    // Slot order differs from frequency order (12000, 10714, 11000 MHz), so a sorted list can be
    // told from one in slot order.
    b.addTransponder(0, 12000000, 1, 27500, 3);
    b.addTransponder(0, 10714000, 0, 22000, 8);
    // Flag 2 shows as "(E)" in the caption; the transponders left without it show "(N)".
    b.db.transponder(0, 1).setWestEastFlag(2);
    b.addTransponder(0, 11500000, 0, 22000, 8);
    b.db.transponder(0, 2).setIsUsed(0);
    // Polarisation 7 is neither 0 nor 1 and is expected as H; FEC value 13 is expected as "NONE".
    b.addTransponder(0, 11000000, 7, 22000, 13);
    return b.db;
}

// Flattens the entries to "value=caption/secondary; ". The slash appears only with a secondary
// text, so "0=<All Satellites>; " also proves that this entry has none.
std::string render(const SatellitePicker& p) {
    std::string s;
    for (const SatelliteEntry& e : p.entries)
        s += std::to_string(e.value) + "=" + e.caption +
             (e.secondary.empty() ? "" : "/" + e.secondary) + "; ";
    return s;
}

} // namespace

// An entry's value is its slot plus one in every order, since 0 stands for all satellites: Thor in
// slot 3 stays 4 wherever it is sorted. Position order compares the captions as text, so "(13°E)"
// comes before "(4.8°E)" and "<All Satellites>" falls last.
TEST(SatellitePicker, ThreeOrders) {
    const Database db = satellites();
    struct Case {
        SatelliteOrder order;
        std::string want;
    } cases[] = {
        {SatelliteOrder::Default, "0=<All Satellites>; 1=Astra 4A (4.8°E)/4.8°E; 2=Hotbird "
                                  "(13°E)/13°E; 3=(deleted) (0°N)/0°N; "
                                  "4=Thor (0.8°W)/0.8°W; "},
        // Text order: the "(" of the deleted slot sorts before "<All Satellites>".
        {SatelliteOrder::Name, "3=(deleted) (0°N)/0°N; 0=<All Satellites>; 1=Astra 4A "
                               "(4.8°E)/4.8°E; 2=Hotbird (13°E)/13°E; "
                               "4=Thor (0.8°W)/0.8°W; "},
        {SatelliteOrder::Position, "4=(0.8°W) Thor/0.8°W; 3=(0°N) (deleted)/0°N; 2=(13°E) "
                                   "Hotbird/13°E; 1=(4.8°E) Astra 4A/4.8°E; "
                                   "0=<All Satellites>; "},
    };
    for (const Case& c : cases) {
        SatellitePicker p = buildSatellitePicker(db, c.order);
        EXPECT_EQ(render(p), c.want) << int(c.order);
        EXPECT_EQ(p.header, "4 satellite(s)");
        EXPECT_EQ(p.choice, 0);
        // The panel has no "all" row, so its index equals the slot here. The assertion ends the
        // test before a shorter vector could be indexed.
        ASSERT_EQ(p.panelRows.size(), 4u);
        EXPECT_EQ(p.panelRows[2].caption, "Old (0°N)"); // the stored name, never "(deleted)"
        EXPECT_EQ(p.panelRows[2].slot, 2);
        EXPECT_EQ(p.panelRows[3].caption, "Thor (0.8°W)");
    }
}

TEST(SatellitePicker, EmptyAndOverfullTables) {
    test::Builder none;
    SatellitePicker p = buildSatellitePicker(none.db, SatelliteOrder::Default);
    EXPECT_EQ(render(p), "0=<All Satellites>; ");
    EXPECT_EQ(p.header, "0 satellite(s)");

    // A count beyond the table stops at slot 79; a negative one lists nothing.
    test::Builder full;
    full.addSatellite("Only");
    full.db.setSatCount(500);
    // 80 slots plus the "all" entry make 81, although only one satellite was added.
    EXPECT_EQ(buildSatellitePicker(full.db, SatelliteOrder::Name).entries.size(), 81u);
    full.db.setSatCount(-3);
    EXPECT_EQ(buildSatellitePicker(full.db, SatelliteOrder::Name).entries.size(), 1u);
}

TEST(TransponderPicker, EntriesHeadersAndChoice) {
    Database db = satellites();
    // The choice counts from 1, so 1 means slot 0, Astra 4A.
    TransponderPicker p = buildTransponderPicker(db, 1);
    EXPECT_EQ(p.tpChoice, 0);
    ASSERT_EQ(p.entries.size(), 3u);
    // Entries are sorted by caption, but their value is the plain transponder slot with no offset:
    // 10714 comes first with value 1. Unused slot 2 (11500) is left out.
    EXPECT_EQ(p.entries[0].caption, "10714-H-22000 5/6 (E)");
    EXPECT_EQ(p.entries[0].value, 1);
    EXPECT_EQ(p.entries[1].caption, "11000-H-22000 NONE (N)");
    EXPECT_EQ(p.entries[1].value, 3);
    EXPECT_EQ(p.entries[2].caption, "12000-V-27500 1/2 (N)");
    EXPECT_EQ(p.entries[2].value, 0);
    EXPECT_EQ(p.header, "3 transponder(s)");
    EXPECT_EQ(p.moveHeader, "3 TP(s) - Sat: Astra 4A");
    using R = std::array<std::string, 4>;
    // Unlike the entries, the drop-down rows keep slot order, so 12000 stays first.
    EXPECT_EQ(p.dropDown, (std::vector<R>{{"12000", "VER", "27500", "1/2"},
                                          {"10714", "HOR", "22000", "5/6"},
                                          {"11000", "HOR", "22000", "NONE"}}));
    // This header counts all four slots, including the unused one that the rows and the other two
    // headers skip.
    EXPECT_EQ(p.dropDownHeader, "Found 4 transponder(s)");
    EXPECT_TRUE(p.enabled);

    p = buildTransponderPicker(db, 2); // no transponder
    EXPECT_TRUE(p.entries.empty());
    EXPECT_EQ(p.header, "0 transponder(s)");

    // Choice 0 gives a single entry for all transponders and disables the picker.
    p = buildTransponderPicker(db, 0);
    ASSERT_EQ(p.entries.size(), 1u);
    EXPECT_EQ(p.entries[0].caption, " <All Transponders>");
    EXPECT_EQ(p.dropDownHeader, "All Transponders");
    EXPECT_FALSE(p.enabled);

    db.block(0).setTpCount(100000); // never beyond slot 199
    EXPECT_EQ(buildTransponderPicker(db, 1).entries.size(), 3u);
    // Choice 300 lies past the 80 satellite slots and must give an empty list.
    EXPECT_TRUE(buildTransponderPicker(db, 300).entries.empty());
}

TEST(WorkingLists, ProvidersLanguagesCas) {
    test::Builder b;
    int s = b.addSatellite("Astra");
    int t = b.addTransponder(s);
    // Each call adds one channel on the same transponder, so only provider and CAS ids vary.
    auto add = [&](std::string prov, std::vector<uint16_t> cas) {
        test::ChannelSpec def;
        def.provider = std::move(prov);
        def.cas = std::move(cas);
        b.addChannel(s, t, def);
    };
    add("zdf", {0x0B42});
    add("Canal+", {0x0100, 0x8100});
    add("CANAL+", {0x2650});
    add("", {0x4B00});
    add("arte", {0x0B00, 0x0500});
    ProviderLists prov = FillProv(b.db);
    // "Canal+" and "CANAL+" merge regardless of case and the first spelling stays. The empty
    // provider is missing from the choices but becomes "UNKNOWN" in the grouping. Sorting ignores
    // case too, or "arte" would follow "UNKNOWN".
    EXPECT_EQ(prov.choices, (std::vector<std::string>{"arte", "Canal+", "zdf"}));
    EXPECT_EQ(prov.grouping, (std::vector<std::string>{"arte", "Canal+", "UNKNOWN", "zdf"}));
    // Seven ids shrink to five sorted names; 0x0B42 and 0x0B00, for example, both give Conax.
    EXPECT_EQ(FillCAS(b.db), (std::vector<std::string>{"Biss", "Conax", "Seca/MediaGuard",
                                                       "Undefined", "Viaccess"}));
    // Takes no database, so the list does not depend on the channels above: "<ALL>" and 135 codes.
    std::vector<std::string> lang = FillLang();
    ASSERT_EQ(lang.size(), 136u);
    EXPECT_EQ(lang.front(), "<ALL>");
    EXPECT_EQ(lang[1], "AAR");
    EXPECT_EQ(lang.back(), "ZUL");
}
