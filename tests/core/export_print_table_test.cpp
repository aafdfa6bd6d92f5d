// The print window's table of a favourite list.
#include "support/builder.h"
#include "export/print_table.h"

#include <gtest/gtest.h>

using namespace teshhd;
using exports::TextRow;

namespace {

// Members are initialised in the order they are declared, so the builder must stay first and the
// satellites must come before the transponders that take their indexes.
struct TwoSatellites {
    test::Builder b;
    int astra = b.addSatellite("Astra", 192, 2);
    int hot = b.addSatellite("Hot Bird", 130, 2);
    int tpA = b.addTransponder(astra, 10714000, 0, 22000, 8);
    int tpH = b.addTransponder(hot, 11034000, 1, 27500, 12);
};

std::vector<std::string> column(const exports::PrintTable& t, int col) {
    std::vector<std::string> out;
    for (const TextRow& r : t.rows)
        out.push_back(r[size_t(col)]);
    return out;
}

} // namespace

TEST(PrintTable, HeadingsAndWidthsFollowTheCheckBoxes) {
    auto widths = [](bool sats, bool ids) {
        std::vector<int> w;
        for (const auto& c : exports::printColumns({sats, ids}))
            w.push_back(c.width);
        return w;
    };
    // Hidden columns keep their place and only get width 0. The satellite switch controls one
    // column, the id switch the last three.
    EXPECT_EQ(widths(false, false), (std::vector<int>{34, 25, 140, 115, 140, 0, 0, 0, 0}));
    EXPECT_EQ(widths(true, true), (std::vector<int>{34, 25, 140, 115, 140, 140, 50, 50, 50}));
    std::vector<std::string> headings;
    // Both options are off here, yet all nine headings are present.
    for (const auto& c : exports::printColumns({}))
        headings.push_back(c.heading);
    EXPECT_EQ(headings, (std::vector<std::string>{"Index", "Ca", "Name", "Provider", "Transponder",
                                                  "Satellite", "SID", "Audio ID", "Video ID"}));
}

TEST(PrintTable, RowsOfEachChannelsOwnSatelliteAndTransponder) {
    TwoSatellites f;
    test::ChannelSpec s = test::channelSpec("Caf\xE9, Bar", 1, {0x0500});
    s.provider = "Prov, Inc";
    s.serviceId = 0x1A2B;
    s.videoPid = 0x0100;
    s.audioPid = 0x0101;
    int c1 = f.b.addChannel(f.astra, f.tpA, s, 12);
    int c2 = f.b.addChannel(f.hot, f.tpH, test::channelSpec("Rai"), 8000);
    // 0xE101 & 0x1FFF = 0x0101, so the three high bits must not reach the printed audio id.
    f.b.db.channel(c1).setAudiopidWord(0xE101); // shown from the low 13 bits

    // The list names the later slot first; rows must follow the list, not the slot numbers.
    const std::vector<int> channels = {c2, c1};
    exports::PrintTable t = exports::buildPrintTable(f.b.db, channels, "My list", {true, true});
    EXPECT_EQ(t.title, "My list");
    ASSERT_EQ(t.rows.size(), 2u);
    // Slots are padded to four digits and ids shown as four hex digits. 11034000 with polarisation
    // 1, rate 27500 and FEC value 12 gives "11034-V-27500  AUTO"; the second row's FEC value 8
    // gives 5/6.
    EXPECT_EQ(t.rows[0], (TextRow{"8000", " ", "Rai", "Provider", "11034-V-27500  AUTO", "Hot Bird",
                                  "0064", "0101", "0100"}));
    EXPECT_EQ(t.rows[1], (TextRow{"0012", "$", "Caf\xC3\xA9, Bar", "Prov, Inc",
                                  "10714-H-22000  5/6", "Astra", "1A2B", "0101", "0100"}));
}

TEST(PrintTable, HiddenColumnsStayEmpty) {
    TwoSatellites f;
    int c = f.b.addChannel(f.astra, f.tpA);
    const std::vector<int> channels = {c};
    // Each switch is tried alone, which shows that neither affects the other's columns.
    const std::pair<bool, bool> cases[] = {{false, false}, {false, true}, {true, false}};
    for (auto [sats, ids] : cases) {
        exports::PrintTable t = exports::buildPrintTable(f.b.db, channels, "", {sats, ids});
        ASSERT_EQ(t.rows.size(), 1u);
        EXPECT_EQ(t.rows[0][exports::kColSatellite].empty(), !sats);
        for (int col : {exports::kColSid, exports::kColAudioId, exports::kColVideoId})
            EXPECT_EQ(t.rows[0][size_t(col)].empty(), !ids) << col;
        // A hidden column leaves an empty text instead of a missing cell, so the column indexes
        // hold for every row.
        EXPECT_EQ(t.rows[0].size(), size_t(exports::kPrintColumns));
    }
}

TEST(PrintTable, EntriesOutsideTheTableOrUnusedGiveNoRow) {
    TwoSatellites f;
    int used = f.b.addChannel(f.astra, f.tpA, {}, 3);
    // Slots above 8,000 are printed like any other, up to the table's last slot.
    f.b.addChannel(f.astra, f.tpA, {}, 8001);
    f.b.addChannel(f.hot, f.tpH, {}, 9999);
    // -1, 10000 and 12000 lie outside the table, while 7 and 9998 are slots without a channel. All
    // are passed over without a gap, and the remaining three keep the list's order.
    const std::vector<int> channels = {-1, 8001, 7, 12000, used, 10000, 9999, 9998};
    exports::PrintTable t = exports::buildPrintTable(f.b.db, channels, "", {});
    EXPECT_EQ(column(t, exports::kColIndex), (std::vector<std::string>{"8001", "0003", "9999"}));
    EXPECT_EQ(column(t, exports::kColTransponder),
              (std::vector<std::string>{"10714-H-22000  5/6", "10714-H-22000  5/6",
                                        "11034-V-27500  AUTO"}));

    EXPECT_TRUE(exports::buildPrintTable(f.b.db, {}, "Empty", {}).rows.empty());
}

TEST(PrintTable, DamagedReferencesGiveEmptyTexts) {
    TwoSatellites f;
    int c = f.b.addChannel(f.astra, f.tpA);
    f.b.db.channel(c).setSatId(-1); // isUsed still set: the row is shown
    int d = f.b.addChannel(f.astra, f.tpA);
    // No satellite was added under this number. As with -1, the transponder text is lost too,
    // although the channel was given a transponder that exists.
    f.b.db.channel(d).setSatId(95);
    // The reverse case: the satellite is good and still named, but there is no transponder 450 to
    // describe.
    int e = f.b.addChannel(f.astra, 450);
    const std::vector<int> channels = {c, d, e};
    exports::PrintTable t = exports::buildPrintTable(f.b.db, channels, "", {true, false});
    EXPECT_EQ(column(t, exports::kColTransponder), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(column(t, exports::kColSatellite), (std::vector<std::string>{"", "", "Astra"}));
}

TEST(PrintTable, TitleOfAListView) {
    // Blanks and tabs are trimmed at both ends but kept inside, and the code page 1252 bytes come
    // out as UTF-8.
    EXPECT_EQ(exports::printTitle("  Sport \xE9t\xE9 \t"), "Sport \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(exports::printTitle(""), "");
}
