// The main list in every display mode, its rows, and the multi-choice filter, over one small
// database built in code.
#include "document/fixups.h"
#include "support/documents.h"
#include "views/main_list.h"
#include "views/multi_choice.h"

#include <gtest/gtest.h>

using namespace teshhd;

namespace {

// Satellites: 0 "Astra" 19.2E (East), 1 "Hotbird" 13E flagged West, 2 "Thor" free.
// Astra: t0 10714 H 5/6 (own flag East), t1 11000 V, t2 LEFT but not in use.
// Hotbird: t0 11200 V (own flag East), t1 with pol 7.
// Channels by slot:
//  0 "BBC One"  BBC     TV      FTA                  ENG  Astra t0  sid 0x00FF, video word 0xE0FF
//  1 "bbc two"  Canal+  TV      0x0100 0x8100        FRE  Astra t0
//  2 "Das BBC"  CANAL+  radio   FTA                  GER  Astra t1  new (bold)
//  3 "1Live"    ""      radio10 FTA, locked          none Hotbird t0
//  4 "#Hash"    WDR     TV HD   0x0100 0x0500        ENG  Hotbird t0
//  5 "été"      WDR     type 99 0x0500 0x4B00        XYZ  Hotbird t1 (pol 7)
//  6 "   "      BBC     TV      FTA                  ENG  Hotbird t0  sid 1234
//  7 "  "       BBC     TV      FTA                  ENG  Astra t2 (unused transponder)
//  8 ""         BBC     satId 90 (no satellite slot)
//  9 "Far"      BBC     Astra, tpIndex 250 (no transponder slot)
// Favourites: list 1 {0, 1}, list 2 {4, 4}, list 3 {0}.
Database fixture() {
    test::Builder b;
    // Positions are in tenths of a degree, so 192 is 19.2. The last argument is the satellite's
    // own flag, 2 for East and 1 for West.
    int astra = b.addSatellite("Astra", 192, 2);
    int hot = b.addSatellite("Hotbird", 130, 1);
    int thor = b.addSatellite("Thor", 8, 1);
    // Thor is freed only after it was added, so its slot keeps the name. The multi-choice filter
    // still reads it for its "Thor - unused -" group, while choosing the slot in the normal modes
    // gives no group.
    b.db.satellite(thor).setDbStaus(0);
    b.db.setSatCount(2);
    b.addTransponder(astra, 10714000, 0, 22000, 8);
    b.db.transponder(astra, 0).setWestEastFlag(2);
    b.addTransponder(astra, 11000000, 1, 27500, 6);
    b.addTransponder(astra, 12000000, 2, 27500, 6);
    // Unused but still holding its data: channel 7 on it becomes a blank row, and the polarisation
    // mode can still read LEFT and file that row under LFT/EAST.
    b.db.transponder(astra, 2).setIsUsed(0);
    b.addTransponder(hot, 11200000, 1, 27500, 5);
    // This contradicts Hotbird's West flag on purpose. The row text takes the transponder's flag,
    // "11200-V-27500 2/3 (E)", while the polarisation groups take the satellite's, so the same
    // channels stand under VER/WEST.
    b.db.transponder(hot, 0).setWestEastFlag(2);
    // Polarisation 7 lies outside the known codes: channel 5 gets no group in the polarisation
    // mode, yet its row text shows H.
    b.addTransponder(hot, 11300000, 7, 27500, 5);

    auto channel = [](std::string name, std::string prov, uint16_t sid, uint8_t type,
                      std::vector<uint16_t> cas, std::string lang, uint8_t minage = 0) {
        test::ChannelSpec s;
        s.name = std::move(name);
        s.provider = std::move(prov);
        s.serviceId = sid;
        s.serviceType = type;
        s.cas = std::move(cas);
        s.lang = std::move(lang);
        s.minage = minage;
        return s;
    };
    // These calls name no slot, so their order gives the slot numbers 0 to 9 that the expected
    // strings use. Inserting a channel in between would shift the later ones.
    b.addChannel(astra, 0, channel("BBC One", "BBC", 0x00FF, 1, {}, "ENG"));
    // 0x8100 tells two code paths apart: the CAS mode lists this channel under Seca/MediaGuard
    // alone, while the multi-choice filter also counts it as Undefined.
    b.addChannel(astra, 0, channel("bbc two", "Canal+", 2, 1, {0x0100, 0x8100}, "FRE"));
    // The provider differs from channel 1's only in case; both land in one group, headed by the
    // spelling met first, "Canal+".
    b.addChannel(astra, 1, channel("Das BBC", "CANAL+", 3, 2, {}, "GER"));
    // The empty provider is grouped as UNKNOWN and the empty language as UND. The 255 at the end
    // is the minimum age that makes this the locked channel.
    b.addChannel(hot, 0, channel("1Live", "", 4, 10, {}, "", 255));
    b.addChannel(hot, 0, channel("#Hash", "WDR", 5, 17, {0x0100, 0x0500}, "ENG"));
    // The name is given as Latin-1 bytes, so the tests can check the conversion to UTF-8 in rows
    // and titles. The unlisted language XYZ counts as UND, and type 99 falls under UNKNOWN but
    // still shows on the TV page.
    b.addChannel(hot, 1, channel("\xE9t\xE9", "WDR", 6, 99, {0x0500, 0x4B00}, "XYZ"));
    b.addChannel(hot, 0, channel("   ", "BBC", 1234, 1, {}, "ENG"));
    b.addChannel(astra, 2, channel("  ", "BBC", 77, 1, {}, "ENG"));
    b.addChannel(astra, 0, channel("", "BBC", 8, 1, {}, "ENG"));
    // Without a satellite slot the channel gets no row at all, not even a blank one; the same goes
    // for channel 9 and its transponder index below.
    b.db.channel(8).setSatId(90);
    b.addChannel(astra, 0, channel("Far", "BBC", 9, 1, {}, "ENG"));
    b.db.channel(9).setTpIndex(250);
    // Only the low 13 bits are the PID: 0xE0FF & 0x1FFF is 0x00FF, which the row shows as "00FF"
    // or, in decimal, "0255".
    b.db.channel(0).setVideopidWord(0xE0FF);
    b.db.channel(0).setTxtpid(0x20);
    // This is what marks channel 2 as new: its row has "1" in ColNew and is bold.
    b.db.channel(2).setProviderCharSet(18);
    b.setFavourites(0, {0, 1});
    b.setFavourites(1, {4, 4});
    b.setFavourites(2, {0});
    // Returned by value, so a test may change its database without touching another test's.
    return b.db;
}

MainList build(const Database& db, int mode, const ViewState& view = {},
               const MultiChoice& multi = {}) {
    // The mode is a plain number cast to the enumeration, which lets the tests pass values that
    // have no list, such as 13.
    return buildMainList(db, view, DisplayMode(mode), multi);
}

// "Title: 0000 0001 - | Other:" with "-" for a blank row.
std::string render(const MainList& list) {
    // No groups give an empty string, whereas a group without rows still gives "Title:", so the
    // expected texts tell the two results apart.
    std::string s;
    for (const Group& g : list.groups) {
        if (!s.empty()) s += " | ";
        s += g.title + ":";
        // A blank row has an empty id column, so it needs the "-" to be visible in the text.
        for (const Row& r : g.rows)
            s += " " + (r.blank ? std::string("-") : r.columns[ColId]);
    }
    return s;
}

// sat counts from 1, with 0 for all satellites, so 3 means slot 2 (Thor). tp counts from 0 and has
// no effect while sat is 0. rule is 0 for whole words, 1 for related words and 2 for exclude.
struct ListCase {
    const char* what;
    int mode;
    int sat = 0;
    int tp = 0;
    ChannelPage page = ChannelPage::All;
    std::string search = {};
    int rule = 0;
    std::string want;
};

} // namespace

// Compares the rendered groups as one string, so titles, group order, row order and blank rows are
// all checked together. The global list runs in slot order; other modes go satellite by satellite,
// which puts the blank row of channel 7 (Astra) before Hotbird's 0003.
TEST(MainList, GroupsAndRowsOfEveryMode) {
    const Database db = fixture();
    // The three search rules for "BB" differ in case and position. Rule 0 ignores case and matches
    // at the start of the name: "BBC One" and "bbc two", but not "Das BBC". Rule 1 respects case
    // and matches anywhere: "BBC One" and "Das BBC". Rule 2 keeps what rule 1 leaves out, so "bbc
    // two" stays. An empty text gives an empty group even with exclude.
    const ListCase cases[] = {
        {"global list", 100, 0, 0, ChannelPage::All, "", 0,
         "Global list - All satellites: 0000 0001 0002 0003 0004 0005 0006 -"},
        {"global list keeps every satellite", 100, 2, 0, ChannelPage::All, "", 0,
         "Global list - All satellites: 0000 0001 0002 0003 0004 0005 0006 -"},
        {"global list, radio page", 100, 0, 0, ChannelPage::Radio, "", 0,
         "Global list - All satellites: 0002 0003"},
        {"by satellite", 0, 0, 0, ChannelPage::All, "", 0,
         "Astra: 0000 0001 0002 - | Hotbird: 0003 0004 0005 0006"},
        {"by satellite, one chosen", 0, 1, 0, ChannelPage::All, "", 0, "Astra: 0000 0001 0002 -"},
        {"by satellite, TV page", 0, 0, 0, ChannelPage::Tv, "", 0,
         "Astra: 0000 0001 - | Hotbird: 0004 0005 0006"},
        {"free satellite slot chosen", 0, 3, 0, ChannelPage::All, "", 0, ""},
        {"satellite choice beyond the table", 4, 50, 0, ChannelPage::All, "", 0, ""},
        {"by transponder", 3, 1, 1, ChannelPage::All, "", 0, "Astra: 0002"},
        {"by transponder, first", 3, 1, 0, ChannelPage::All, "", 0, "Astra: 0000 0001"},
        {"by transponder, all satellites", 3, 0, 1, ChannelPage::All, "", 0,
         "Astra: 0000 0001 0002 - | Hotbird: 0003 0004 0005 0006"},
        {"by service type", 4, 0, 0, ChannelPage::All, "", 0,
         "DIGITAL TV: 0000 0001 - 0006 | DIGITAL TV ADVANCED: | DIGITAL TV HD: 0004 | DIGITAL TV "
         "HD ADVANCED: | "
         "DIGITAL RADIO: 0002 | DIGITAL RADIO ADVANCED: 0003 | DATA BROADCAST: | MHP: | UNKNOWN: "
         "0005"},
        {"by service type keeps empty groups", 4, 0, 0, ChannelPage::Radio, "", 0,
         "DIGITAL TV: | DIGITAL TV ADVANCED: | DIGITAL TV HD: | DIGITAL TV HD ADVANCED: | "
         "DIGITAL RADIO: 0002 | DIGITAL RADIO ADVANCED: 0003 | DATA BROADCAST: | MHP: | UNKNOWN:"},
        {"by provider", 5, 0, 0, ChannelPage::All, "", 0,
         "BBC: 0000 - 0006 | Canal+: 0001 0002 | UNKNOWN: 0003 | WDR: 0004 0005"},
        {"by provider, radio page", 5, 0, 0, ChannelPage::Radio, "", 0,
         "Canal+: 0002 | UNKNOWN: 0003"},
        {"by CAS", 6, 0, 0, ChannelPage::All, "", 0,
         "Seca/MediaGuard: 0001 0004 | Undefined: 0005 | Viaccess: 0004 0005"},
        {"FTA", 7, 0, 0, ChannelPage::All, "", 0, "Free To Air (TV+Radio): 0000 0002 - 0003 0006"},
        {"FTA, TV page", 7, 0, 0, ChannelPage::Tv, "", 0, "Free To Air (TV): 0000 - 0006"},
        {"FTA, radio page", 7, 0, 0, ChannelPage::Radio, "", 0, "Free To Air (Radio): 0002 0003"},
        {"locked", 8, 0, 0, ChannelPage::All, "", 0, "Locked Channels: 0003"},
        {"by language", 9, 0, 0, ChannelPage::All, "", 0,
         "ENG: 0000 - 0004 0006 | FRE: 0001 | GER: 0002 | UND: 0003 0005"},
        {"A..Z", 10, 0, 0, ChannelPage::All, "", 0,
         "Letter B: 0000 0001 | Letter D: 0002 | Letter 1: 0003 | ???: - 0004 0005 0006"},
        {"by polarisation", 11, 0, 0, ChannelPage::All, "", 0,
         "HOR/EAST: 0000 0001 | VER/WEST: 0003 0004 0006 | VER/EAST: 0002 | LFT/EAST: -"},
        {"quick, whole words", 12, 0, 0, ChannelPage::All, "BB", 0, "Search: BB: 0000 0001"},
        {"quick, related words", 12, 0, 0, ChannelPage::All, "BB", 1, "Search: BB: 0000 0002"},
        {"quick, exclude", 12, 0, 0, ChannelPage::All, "BB", 2,
         "Search: BB: 0001 - 0003 0004 0005 0006"},
        {"quick, empty text", 12, 0, 0, ChannelPage::All, "", 2, "Search: :"},
        {"quick, accented capital", 12, 0, 0, ChannelPage::All, "\xC9T", 0,
         "Search: \xC3\x89T: 0005"},
        {"favourites as stored", 14, 0, 0, ChannelPage::Radio, "", 0,
         "Fav 1:  [Favorites 1]: 0000 0001 | Fav 2:  [Favorites 2]: 0004 0004 | Fav 3:  [Favorites "
         "3]: 0000 | "
         "Fav 4:  [Favorites 4]: | Fav 5:  [Favorites 5]: | Fav 6:  [Favorites 6]: | Fav 7:  "
         "[Favorites 7]: | "
         "Fav 8:  [Favorites 8]: | Fav 9:  [Favorites 9]: | Fav 10:  [Favorites 10]:"},
        {"favourites, free satellite chosen", 14, 3, 0, ChannelPage::All, "", 0, ""},
        {"modes outside the table", 13, 0, 0, ChannelPage::All, "", 0, ""},
    };
    for (const ListCase& c : cases) {
        ViewState v;
        v.satChoice = c.sat;
        v.tpChoice = c.tp;
        v.page = c.page;
        v.searchText = c.search;
        v.searchRule = c.rule;
        EXPECT_EQ(render(build(db, c.mode, v)), c.want) << c.what;
    }
}

// The state of the controls depends on the mode and the satellite choice together. Modes 0 and 3
// start collapsed for all satellites but open for a single one, while mode 5 collapses even then.
// Favourites are the one mode here without dragging.
TEST(MainList, ControlsAroundTheList) {
    const Database db = fixture();
    // For search on a free satellite slot (12, 3) the search box still shows, but it gets no focus
    // and the collapse caption is left alone.
    struct Case {
        int mode, sat;
        bool collapsed, setsCaption, search, focus, tpPicker, drag;
    } cases[] = {
        {100, 0, false, false, false, false, false, true},
        {0, 0, true, true, false, false, false, true},
        {0, 1, false, false, false, false, false, true},
        {3, 1, false, false, false, false, true, true},
        {3, 0, true, true, false, false, true, true},
        {5, 1, true, true, false, false, false, true},
        {12, 0, false, true, true, true, false, true},
        {14, 0, true, true, false, false, false, false},
        {12, 3, false, false, true, false, false, true},
        {15, 0, false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        ViewState v;
        v.satChoice = c.sat;
        MainList l = build(db, c.mode, v);
        // The checks below carry no message of their own; the trace names the failing case.
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " sat " << c.sat);
        EXPECT_EQ(l.collapsed, c.collapsed);
        EXPECT_EQ(l.setsCollapseCaption, c.setsCaption);
        EXPECT_EQ(l.searchVisible, c.search);
        EXPECT_EQ(l.focusSearch, c.focus);
        EXPECT_EQ(l.transponderPickerVisible, c.tpPicker);
        EXPECT_EQ(l.dragEnabled, c.drag);
    }
}

TEST(MainList, RowColumns) {
    const Database db = fixture();
    MainList l = build(db, 100);
    // The global list is in slot order and the fixture's first eight channels all have a row, so
    // rows[n] is channel n here.
    const auto& rows = l.groups.at(0).rows;
    using Cols = std::array<std::string, ColumnCount>;
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. "1, 3" are the favourite lists holding channel 0, numbered from 1.
    EXPECT_EQ(rows[0].columns,
              (Cols{"0000", " ", " ", "BBC One", "BBC", "10714-H-22000 5/6 (E)", "00FF", "0101",
                    "00FF", "0020", "1, 3", "Astra", "TV", "0", "0"}));
    EXPECT_EQ(rows[1].columns[ColCa], "$");
    EXPECT_EQ(rows[1].columns[ColFavoris], "1");
    EXPECT_EQ(rows[2].columns[ColServiceType], "RA");
    EXPECT_EQ(rows[2].columns[ColNew], "1");
    EXPECT_TRUE(rows[2].bold);
    EXPECT_FALSE(rows[0].bold);
    EXPECT_EQ(rows[2].columns[ColTpIndex], "1");
    EXPECT_EQ(rows[3].columns[ColLock], "*");
    EXPECT_EQ(rows[3].columns[ColSatellite], "Hotbird");
    EXPECT_EQ(rows[3].columns[ColTransponder],
              "11200-V-27500 2/3 (E)");                       // the transponder's own flag
    EXPECT_EQ(rows[4].columns[ColFavoris], "2, 2");           // once per occurrence
    EXPECT_EQ(rows[5].columns[ColName], "\xC3\xA9t\xC3\xA9"); // UTF-8
    EXPECT_EQ(rows[5].columns[ColTransponder], "11300-H-27500 2/3 (N)");
    EXPECT_TRUE(rows[7].blank);
    // A blank row still knows its channel, although its columns are empty.
    EXPECT_EQ(rows[7].channel, 7);
    EXPECT_EQ(rows[7].columns[ColId], "");

    ViewState decimal;
    decimal.decimal = true;
    // Assigning to l replaces its groups, so the reference rows above is no longer valid from here
    // on; the row is fetched anew.
    l = build(db, 100, decimal);
    const Row& r = l.groups.at(0).rows[0];
    // Decimal service ids are padded to five digits, PIDs to four: 0x00FF becomes "00255" in one
    // column and "0255" in the other.
    EXPECT_EQ(r.columns[ColServiceId], "00255");
    EXPECT_EQ(r.columns[ColVideoPid], "0255");
    EXPECT_EQ(r.columns[ColAudioPid], "0257");
    EXPECT_EQ(r.columns[ColTeletextPid], "0032");
}

TEST(MainList, UnnamedChannelsGetANameWhenTheirRowIsFilled) {
    Database db = fixture();
    const Database before = db;
    MainList l = build(db, 100);
    // Channel 6 is named from its service id 1234. Channel 7 also has a name of spaces, but its
    // row is blank; channel 8 has no row.
    EXPECT_EQ(l.renames, (std::vector<ChannelRename>{{6, "NoName SID 1234"}}));
    EXPECT_EQ(l.groups[0].rows[6].columns[ColName], "NoName SID 1234");
    EXPECT_TRUE(db == before); // the list only asks; blank rows and rowless channels are not named

    // A filtered view names only what it fills; a channel shown twice is named once.
    ViewState radio;
    radio.page = ChannelPage::Radio;
    EXPECT_TRUE(build(db, 100, radio).renames.empty());
    // Two systems, Seca/MediaGuard and Viaccess, put channel 6 into two groups of the CAS mode,
    // yet one rename must come out.
    db.channel(6).setCasId(0, 0x0100);
    db.channel(6).setCasId(1, 0x0500);
    EXPECT_EQ(build(db, 6).renames.size(), 1u);

    // Storing is a separate step: until it is done, every rebuild that fills the row asks for the
    // same rename again.
    storeChannelNames(db, l.renames);
    EXPECT_EQ(db.channel(6).servicename(), "NoName SID 1234");
    EXPECT_TRUE(build(db, 100).renames.empty());
}

// A load stores the global list's renames without building its rows: the same names, on
// every page (blank rows and rowless channels stay unnamed).
TEST(MainList, GlobalRenamesWithoutRowsAreTheListsOwn) {
    Database db = fixture();
    // Without this the radio page would have nothing to rename, and the check for a non-empty
    // result below would fail.
    db.channel(3).setServicename(""); // an unnamed radio channel too
    for (ChannelPage page : {ChannelPage::All, ChannelPage::Tv, ChannelPage::Radio}) {
        ViewState view;
        view.page = page;
        const std::vector<ChannelRename> renames = globalListRenames(db, page);
        EXPECT_EQ(renames, build(db, 100, view).renames) << int(page);
        EXPECT_FALSE(renames.empty()) << int(page);
    }
}

// The list of favourites shows the lists; the document writes its views back first, as part
// of the current state (no step of the history, no change of the modified state).
TEST(MainList, FavouritesAreWrittenBackBeforeTheyAreListed) {
    test::Builder b;
    int s = b.addSatellite("Astra");
    int t = b.addTransponder(s);
    for (int c = 0; c < 6; ++c)
        b.addChannel(s, t);
    b.setFavourites(0, {0, 1});
    Document doc;
    test::open(doc, b);
    {
        EditScope scope(doc, "Copy");
        // Only the views change here. The write-back thins the three copies of 4 to two, so list 2
        // becomes 4, 4, 0 with count 3.
        scope.favViews()[1].rows = {4, 4, 4, 0};
        // Slot 9999 is free and is dropped by the write-back, leaving 5 and 3.
        scope.favViews()[3].rows = {5, 9999, 3};
    }
    ASSERT_EQ(doc.history().size(), 1u);
    writeBackFavourites(doc);
    EXPECT_EQ(doc.history().size(), 1u);
    ViewState v;
    v.page = ChannelPage::Tv;
    v.satChoice = 1; // the favourites mode ignores the satellite choice and the page
    MainList l = buildMainList(doc.db(), v, DisplayMode::ByFavourites);
    // Compared as a prefix: it ends at the bar after list 4, and the remaining lists are not
    // looked at.
    const std::string head =
        "Fav 1:  [Favorites 1]: 0000 0001 | Fav 2:  [Favorites 2]: 0004 0004 0000 | "
        "Fav 3:  [Favorites 3]: | Fav 4:  [Favorites 4]: 0005 0003 |";
    EXPECT_EQ(render(l).substr(0, head.size()), head);
    EXPECT_EQ(doc.db().favourite(1).count(), 3);
    EXPECT_EQ(doc.db().favourite(1).entry(3), -1);
    EXPECT_EQ(l.groups[1].rows[0].columns[ColFavoris], "2, 2");
    // Undoing the step that changed the views undoes the write-back with it.
    ASSERT_TRUE(doc.undo());
    // The write-back made no step of its own, so this undo must bring back the empty list from
    // before the edit.
    EXPECT_EQ(doc.db().favourite(1).count(), 0);
}

TEST(MainList, FilledRowsNeverReadOutsideTheTables) {
    // Counts and references beyond the tables: the list stays within its slots.
    Database db = fixture();
    db.setChannelCount(0xFFFFFFFF);
    db.setSatCount(int16_t(-5));
    db.block(0).setTpCount(70000);
    // Slot 199 is the last one of a satellite's block and holds no transponder here.
    db.channel(1).setTpIndex(199);
    db.favourite(0).setCount(60000);
    db.favourite(0).setEntry(2, 12000);
    db.channel(3).setSatId(79);
    for (int mode : {100, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15}) {
        ViewState view;
        // With an empty text the search mode would list nothing and never get to the damaged
        // references.
        view.searchText = "B";
        MultiChoice multi;
        // Mixes used slots with an empty one (79) and with numbers outside the table (300 and -1).
        multi.satellites = {0, 79, 1, 300, -1};
        multi.languages = {"<ALL>"};
        multi.casType = 2;
        EXPECT_NO_THROW(build(db, mode, view, multi)) << mode;
        // Choices count from 1, so 80 is slot 79, the satellite channel 3 now refers to.
        view.satChoice = 80;
        EXPECT_NO_THROW(build(db, mode, view, multi)) << mode;
    }
}

TEST(MultiChoiceFilter, Rules) {
    const Database db = fixture();
    struct Case {
        const char* what;
        MultiChoice choice;
        std::string want;
    };
    const std::vector<std::string> allCas = {"Seca/MediaGuard", "Undefined", "Viaccess"};
    // The values are satellites, languages, display type (0 TV, 1 radio, 2 both), CAS type (0
    // crypted, 1 free, 2 both) and checked systems. Satellites are slots from 0, and the groups
    // follow their order. Channels are listed once per matching language entry: with <ALL> and
    // ENG, Hotbird gives 0003 to 0006 and then 0004 and 0006 again.
    const Case cases[] = {
        {"crypted with only Viaccess leaves Seca and free channels out",
         {{0, 1}, {"<ALL>"}, 2, 0, {"Viaccess"}},
         "Astra: | Hotbird: 0004 0005"},
        {"ids of 0x8000 and above count as Undefined",
         {{0}, {"<ALL>"}, 2, 0, {"Undefined"}},
         "Astra: 0001"},
        {"<ALL> and ENG list English channels twice, rows in row order",
         {{1, 0}, {"<ALL>", "ENG"}, 2, 2, allCas},
         "Hotbird: 0003 0004 0005 0006 0004 0006 | Astra: 0000 0001 0002 - 0000 -"},
        {"free radio channels, whatever systems are checked",
         {{0, 1}, {"<ALL>"}, 1, 1, {}},
         "Astra: 0002 | Hotbird: 0003"},
        {"TV only", {{0}, {"<ALL>"}, 0, 2, {"Seca/MediaGuard"}}, "Astra: 0000 0001 -"},
        {"crypted channels need a checked system unless only free ones are asked for",
         {{0, 1}, {"<ALL>"}, 2, 2, {}},
         "Astra: 0000 0002 - | Hotbird: 0003 0006"},
        {"unlisted languages count as UND", {{1}, {"UND"}, 2, 2, allCas}, "Hotbird: 0003 0005"},
        {"a free slot gives an empty unused group",
         {{2, 0}, {"FRE"}, 2, 2, allCas},
         "Thor - unused -: | Astra: 0001"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(render(buildMultiChoiceList(db, {}, c.choice)), c.want) << c.what;
        // Later rebuilds in mode 15 apply the stored choice again.
        EXPECT_EQ(render(build(db, 15, {}, c.choice)), c.want) << c.what;
    }
}

TEST(MultiChoiceFilter, PanelStateAndChecks) {
    const Database db = fixture();
    MultiChoice initial = initialMultiChoice(db);
    EXPECT_TRUE(initial.satellites.empty());
    EXPECT_EQ(initial.languages, std::vector<std::string>{"<ALL>"});
    EXPECT_EQ(initial.displayType, 2);
    EXPECT_EQ(initial.casType, 0);
    // The systems come from the CAS ids of the database's channels: 0x0100, 0x0500, 0x4B00 and
    // 0x8100 give three names, as the last two share Undefined.
    EXPECT_EQ(initial.casSystems,
              (std::vector<std::string>{"Seca/MediaGuard", "Undefined", "Viaccess"}));
    // The panel's initial state is not yet a valid choice: a satellite has to be picked first.
    EXPECT_EQ(checkMultiChoice(initial), MultiChoiceProblem::NoSatellite);
    initial.satellites = {0};
    initial.languages.clear();
    EXPECT_EQ(checkMultiChoice(initial), MultiChoiceProblem::NoLanguage);
    initial.languages = {"ENG"};
    EXPECT_EQ(checkMultiChoice(initial), MultiChoiceProblem::None);
}
