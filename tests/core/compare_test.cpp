// Comparing two databases by identity: one edit at a time, then the lines and the JSON.
#include "compare/comparison.h"
#include "compare/comparison_text.h"
#include "compare/comparison_values.h"
#include "support/builder.h"
#include "support/record_edits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <ostream>

namespace teshhd {
// Failures print the comparison as its JSON.
void PrintTo(const DatabaseComparison& d, std::ostream* os) {
    *os << comparisonJson(d);
}
} // namespace teshhd

using namespace teshhd;

namespace {

test::ChannelSpec channelRow(const std::string& name, const std::string& provider, uint16_t sid) {
    test::ChannelSpec s;
    s.name = name;
    s.provider = provider;
    s.serviceId = sid;
    return s;
}

// Two satellites, three transponders, channels in slots 0..6 and 8 (two of them sharing a
// service id on one transponder), one channel whose satellite is not in use (slot 9), and
// two favourite lists.
test::Builder base() {
    // Slot 7 is left free for the case that adds a channel. The last transponder argument is the
    // FEC code, which the expected lines show as text: 8 is 5/6, 6 is 3/4 and 9 is 7/8.
    test::Builder b;
    const int astra = b.addSatellite("Astra", 192, 2);
    const int hot = b.addSatellite("Hotbird", 130, 2);
    b.addTransponder(astra, 10714000, 0, 22000, 8);
    b.addTransponder(astra, 10729000, 1, 22000, 6);
    b.addTransponder(hot, 10992000, 1, 27500, 5);
    b.addChannel(astra, 0, channelRow("One", "ProvA", 10), 0);
    b.addChannel(astra, 0, channelRow("Two", "ProvB", 11), 1);
    b.addChannel(astra, 1, channelRow("Three", "ProvA", 12), 2);
    b.addChannel(astra, 1, channelRow("Four", "ProvC", 13), 3);
    b.addChannel(hot, 0, channelRow("Five", "ProvA", 20), 4);
    b.addChannel(hot, 0, channelRow("Six", "ProvB", 21), 5);
    // The twins share satellite, transponder and service id, so identity cannot tell them apart
    // and the order of their slots has to decide.
    b.addChannel(astra, 0, channelRow("Twin A", "ProvD", 30), 6);
    b.addChannel(astra, 0, channelRow("Twin B", "ProvD", 30), 8);
    // Satellite 5 was never added, so this channel has no usable identity and can be matched by
    // its slot alone.
    b.addChannel(5, 0, channelRow("Lost", "ProvE", 40), 9);
    b.setFavourites(0, {3, 1, 4});
    b.setFavourites(1, {3, 5});
    return b;
}

// A permutation of all slots that sends the given slots where the map says.
std::vector<int> permutation(const std::map<int, int>& moves) {
    // -1 marks a slot whose destination is still open.
    std::vector<int> to(size_t(layout::kMaxChannels), -1);
    std::vector<bool> taken(size_t(layout::kMaxChannels), false);
    // The wanted moves are entered first, so that the filling below cannot hand out their
    // destinations. The destinations in the map must differ from one another, or the result is no
    // permutation.
    for (auto [from, dest] : moves) {
        to[size_t(from)] = dest;
        taken[size_t(dest)] = true;
    }
    // The remaining slots take the lowest free destinations in rising order. With 6 and 8
    // exchanged, slots 0 to 5 stay, 7 finds 6 taken and stays at 7, and 9 onwards stay too. next
    // only moves forward, so one pass is enough.
    int next = 0;
    for (int& dest : to) {
        if (dest >= 0) continue;
        while (taken[size_t(next)])
            ++next;
        dest = next;
        taken[size_t(next)] = true;
    }
    return to;
}

// Builds both sides afresh and edits the new one, so a difference comes from the edit alone and no
// case can disturb the next.
DatabaseComparison compareEdited(const std::function<void(test::Builder&)>& edit) {
    test::Builder before = base();
    test::Builder after = base();
    edit(after);
    return compareDatabases(before.db, after.db);
}

} // namespace

TEST(Compare, NothingDiffersAgainstItself) {
    test::Builder b = base();
    DatabaseComparison d = compareDatabases(b.db, b.db);
    EXPECT_TRUE(d.same());
    EXPECT_TRUE(comparisonLines(d, b.db, b.db).empty());

    // The small base leaves much of the tables unused; this repeats the check on the larger test
    // database.
    test::Builder full = test::fullDatabase();
    EXPECT_TRUE(compareDatabases(full.db, full.db).same());
}

TEST(Compare, OneEditAtATime) {
    // The edit is made to the new side. Parts that want does not name stay empty, so each case
    // also states that nothing else may be reported.
    struct Case {
        const char* what;
        std::function<void(test::Builder&)> edit;
        DatabaseComparison want;
    };
    // Entries in changed and moved start with the old and the new place, and transponders are
    // given as satellite and index. List numbers count from 1, although setFavourites counts from
    // 0. A new name or FEC leaves the identity alone and is a change. A new position does not:
    // with 130 turned into 131, the satellite, its transponder, channels 4 and 5 and their
    // favourite entries are all reported as removed and added.
    const Case cases[] = {
        {"deleted channel leaves its favourite lists",
         [](test::Builder& b) { test::removeChannel(b.db, 3); },
         {.channels = {.removed = {3}},
          .favourites = {{.list = 1, .removed = {3}}, {.list = 2, .removed = {3}}}}},
        {"lock",
         [](test::Builder& b) { b.db.channel(2).setMinage(255); },
         {.channels = {.changed = {{2, 2, ChLock}}}}},
        {"provider renamed",
         [](test::Builder& b) {
             // ProvA is the provider of slots 0, 2 and 4, so one rename shows up as three changed
             // channels.
             for (int c = 0; c < 10; ++c)
                 if (b.db.channel(c).provider() == "ProvA") b.db.channel(c).setProvider("ProvZ");
         },
         {.channels = {.changed = {{0, 0, ChProvider}, {2, 2, ChProvider}, {4, 4, ChProvider}}}}},
        {"channel table reordered",
         [](test::Builder& b) {
             // The twins keep their relative order (6 to 3, 8 to 4) and therefore still pair
             // correctly. Slot 9 must stay put, because its channel is matched by slot. No
             // favourite change is expected, since the lists have to name the same channels as
             // before.
             test::permuteChannels(
                 b.db,
                 permutation(
                     {{0, 50}, {1, 7}, {2, 0}, {3, 9000}, {4, 1}, {5, 2}, {6, 3}, {8, 4}, {9, 9}}));
         },
         {.channels =
              {.moved = {{0, 50}, {1, 7}, {2, 0}, {3, 9000}, {4, 1}, {5, 2}, {6, 3}, {8, 4}}}}},
        {"moved to another transponder of the satellite",
         [](test::Builder& b) {
             // Satellite and service id still agree after this, so the channels pair on the
             // satellite and show a changed transponder instead of being removed and added.
             b.db.channel(0).setTpIndex(1);
             b.db.channel(1).setTpIndex(1);
         },
         {.channels = {.changed = {{0, 0, ChTransponder}, {1, 1, ChTransponder}}}}},
        {"satellites exchanged",
         [](test::Builder& b) { test::swapSatellites(b.db, 0, 1); },
         {.satellites = {.moved = {{0, 1}, {1, 0}}}}},
        {"channels sharing a service id pair in slot order",
         [](test::Builder& b) { b.db.channel(8).setServicename("Twin C"); },
         {.channels = {.changed = {{8, 8, ChName}}}}},
        {"channels sharing a service id exchanged: slot order wins over names",
         [](test::Builder& b) {
             // Slot 6 now holds Twin B and slot 8 Twin A. The first is still paired with the
             // first, so the exchange reads as two new names and not as two moves.
             test::permuteChannels(b.db, permutation({{6, 8}, {8, 6}}));
         },
         {.channels = {.changed = {{6, 6, ChName}, {8, 8, ChName}}}}},
        {"transponder FEC",
         [](test::Builder& b) { b.db.transponder(0, 1).setFec(9); },
         {.transponders = {.changed = {{{0, 1}, {0, 1}, TpFec}}}}},
        {"transponder frequency: a new transponder, its channels paired on the satellite",
         [](test::Builder& b) { b.db.transponder(0, 1).setFrequency(10730000); },
         {.transponders = {.added = {{0, 1}}, .removed = {{0, 1}}},
          .channels = {.changed = {{2, 2, ChTransponder}, {3, 3, ChTransponder}}}}},
        {"transponders sharing an identity pair in slot order",
         [](test::Builder& b) { b.addTransponder(1, 10992000, 1, 27500, 5); },
         {.transponders = {.added = {{1, 1}}}}},
        {"satellite renamed",
         [](test::Builder& b) { b.db.satellite(1).setName("Hot Bird"); },
         {.satellites = {.changed = {{1, 1, SatName}}}}},
        {"satellite position: a new satellite with new transponders and channels",
         [](test::Builder& b) { b.db.satellite(1).setDegrees(131); },
         {.satellites = {.added = {1}, .removed = {1}},
          .transponders = {.added = {{1, 0}}, .removed = {{1, 0}}},
          .channels = {.added = {4, 5}, .removed = {4, 5}},
          .favourites = {{.list = 1, .added = {4}, .removed = {4}},
                         {.list = 2, .added = {5}, .removed = {5}}}}},
        {"favourite list reordered",
         [](test::Builder& b) { b.setFavourites(0, {1, 3, 4}); },
         {.favourites = {{.list = 1, .reordered = true}}}},
        {"favourite title",
         [](test::Builder& b) { b.db.favourite(1).setTitle("Sport"); },
         {.favourites = {{.list = 2, .title = true}}}},
        {"channel added",
         [](test::Builder& b) { b.addChannel(1, 0, channelRow("Seven", "ProvE", 22), 7); },
         {.channels = {.added = {7}}}},
        {"top bits of a PID word only",
         [](test::Builder&
                b) { b.db.channel(1).setVideopidWord(0xE000 | b.db.channel(1).videopid()); },
         {}},
        {"channel without a satellite in use, matched by its slot",
         [](test::Builder& b) { b.db.channel(9).setServicename("Found"); },
         {.channels = {.changed = {{9, 9, ChName}}}}},
    };
    // A mismatch prints both comparisons as JSON through PrintTo, with the name of the case.
    for (const Case& c : cases)
        EXPECT_EQ(compareEdited(c.edit), c.want) << c.what;
}

// Every count, reference and list entry of a garbage table is untrusted: the comparison and
// its lines stay inside the sections and a table still equals itself.
TEST(Compare, GarbageTables) {
    test::Builder full = test::fullDatabase();
    Database garbage = full.db;
    // The first 8 and the last 4 bytes of each section keep their values; the 12 taken off the
    // size are these two together.
    for (auto* section : {&garbage.satSection(), &garbage.tpSection(), &garbage.chSection()})
        test::fillPattern(section->data() + 8, section->size() - 12, uint8_t(section->size()));
    // Enough records in use to reach every path.
    garbage.setSatCount(80);
    // The counts and flags are set after the fill, which could otherwise overwrite them.
    garbage.setChannelCount(10000);
    // Every second satellite and every third transponder on it is surely in use. The others keep
    // whatever the pattern gave them.
    for (int k = 0; k < layout::kMaxSatellites; k += 2) {
        garbage.satellite(k).setDbStaus(1);
        for (int t = 0; t < layout::kMaxTransponders; t += 3)
            garbage.transponder(k, t).setIsUsed(1);
    }
    EXPECT_TRUE(compareDatabases(garbage, garbage).same());
    // Each table is once the old side and once the new, because removed items are read from the
    // one and added items from the other. Pointers keep the databases from being copied into the
    // pairs.
    for (auto [a, b] : {std::pair{&full.db, &garbage}, std::pair{&garbage, &full.db}}) {
        const DatabaseComparison d = compareDatabases(*a, *b);
        EXPECT_FALSE(d.same());
        EXPECT_FALSE(comparisonLines(d, *a, *b).empty());
        EXPECT_FALSE(comparisonJsonObject(d).isEmpty());
    }
}

TEST(Compare, FieldNamesFollowTheBits) {
    // The order in which flags are joined with | is lost, so fieldNames must bring its own: lock
    // is written first here, but name comes out first.
    EXPECT_EQ(fieldNames(ItemKind::Channel, ChLock | ChName | ChTransponder),
              (std::vector<std::string_view>{"name", "lock", "transponder"}));
    EXPECT_EQ(fieldNames(ItemKind::Transponder, TpIds | TpFec),
              (std::vector<std::string_view>{"fec", "ids"}));
    EXPECT_EQ(fieldNames(ItemKind::Satellite, SatLnb | SatDiseqc),
              (std::vector<std::string_view>{"lnb", "diseqc"}));
}

// Several kinds at once, as lines and as JSON.
TEST(Compare, LinesAndJson) {
    test::Builder before = base();
    test::Builder after = base();
    after.db.satellite(1).setName("Hot Bird");
    after.db.transponder(0, 1).setFec(9);
    after.db.channel(2).setMinage(255);
    test::removeChannel(after.db, 3);
    after.db.favourite(1).setTitle("Sport");
    const DatabaseComparison d = compareDatabases(before.db, after.db);

    // A removed channel is described from the old database. Its transponder therefore still reads
    // 3/4, while the changed channel on the same transponder below reads 7/8. 000D is service id
    // 13 in hex, and "1, 2" are the favourite lists that held the channel.
    const std::string removedRow = "0003\t \t \tFour\tProvC\t10729-V-22000 3/4 "
                                   "(N)\t000D\t0101\t0100\t0000\t1, 2\tAstra\tTV\t0\t1";
    // The kinds follow one another as satellites, transponders, channels, favourites, with "-" for
    // removed and "~" for changed. Fav 2 appears with its old title in the removed line and with
    // the new one in the title line.
    const std::vector<std::string> want = {
        "~ sat Hot Bird (13\u00B0E)",
        "~ tp 10729-V-22000 7/8 (N)\tAstra (19.2\u00B0E)",
        "- ch " + removedRow,
        "~ ch 0002\t \t*\tThree\tProvA\t10729-V-22000 7/8 "
        "(N)\t000C\t0101\t0100\t0000\t\tAstra\tTV\t0\t1",
        "- fav Fav 1:  [Favorites 1]\t" + removedRow,
        "- fav Fav 2:  [Favorites 2]\t" + removedRow,
        "~ fav Fav 2:  [Sport]",
    };
    EXPECT_EQ(comparisonLines(d, before.db, after.db), want);

    // Adjacent literals join without a break, so the expected JSON is one line. It is compared as
    // text, which makes the order of the keys part of what is tested.
    const std::string json =
        R"({"satellites":{"added":[],"removed":[],"changed":[{"old":1,"new":1,"fields":["name"]}],"moved":[]},)"
        R"("transponders":{"added":[],"removed":[],"changed":[{"old":[0,1],"new":[0,1],"fields":["fec"]}],"moved":[]},)"
        R"("channels":{"added":[],"removed":[3],"changed":[{"old":2,"new":2,"fields":["lock"]}],"moved":[]},)"
        R"("favourites":[{"list":1,"added":[],"removed":[3],"reordered":false,"title":false},)"
        R"({"list":2,"added":[],"removed":[3],"reordered":false,"title":true}]})";
    EXPECT_EQ(comparisonJson(d), json);
    // A JSON object in Qt sorts its keys, so this form is checked by one value and not as text.
    const QJsonObject object = comparisonJsonObject(d);
    EXPECT_EQ(object["channels"]["removed"].toArray(), QJsonArray{3});

    // Moves name both slots; the favourite and reorder lines name the list.
    test::Builder moved = base();
    // Transponders and channels follow their satellite to its new slot and are not reported as
    // moved, because they are identified by the satellite and not by its number.
    test::swapSatellites(moved.db, 0, 1);
    moved.setFavourites(0, {1, 3, 4});
    const DatabaseComparison m = compareDatabases(before.db, moved.db);
    EXPECT_EQ(comparisonLines(m, before.db, moved.db),
              (std::vector<std::string>{"> sat Astra (19.2\u00B0E)", "> sat Hotbird (13\u00B0E)",
                                        "> fav Fav 1:  [Favorites 1]"}));
    // 80 characters end just behind the brace that opens the second move, enough to show the first
    // pair of slots and that another follows.
    EXPECT_EQ(
        comparisonJson(m).substr(0, 80),
        R"({"satellites":{"added":[],"removed":[],"changed":[],"moved":[{"old":0,"new":1},{)");
}

// The values a changed field shows on each side, read from the right bytes of each record.
TEST(Compare, FieldValueTexts) {
    test::Builder before = base();
    test::Builder after = base();
    Database& db = after.db;
    // The value is in kHz and appears as 10600.500 MHz, in the second place of tuner 2. Tuner 1
    // must stay at zero.
    db.satellite(0).setFreqHi2(10600500);
    db.satellite(0).setDiseqc10Id(3);
    db.transponder(0, 1).setTptsId(1077);
    db.channel(1).setCrypted(1);
    db.channel(1).setCasId(0, 0x0500);
    db.channel(1).setCasId(1, 0x1810);
    // Index 1 is not touched here, and the text must still read "ENG / DEU" with no gap for it.
    db.channel(2).setLanguageCode(2, "DEU");
    // The last argument of channelFieldText chooses decimal for PIDs: hex 0123 is shown as 0291
    // when it is true. The old side is asked for with false and gives 0000.
    db.channel(2).setTxtpid(0x0123);
    db.channel(4).setServiceType(2);
    db.channel(0).setTpIndex(1);
    const DatabaseComparison d = compareDatabases(before.db, after.db);
    // Two edits to one satellite come as one entry with both bits joined, not as two entries.
    ASSERT_EQ(d.satellites.changed, (std::vector<SlotChange<int>>{{0, 0, SatLnb | SatDiseqc}}));

    // The first two texts are what the functions return for the old and the new database, the last
    // two what they should be. The DiSEqC texts are cut to 28 characters, which ends them exactly
    // at the digit that changes from 0 to 3.
    const struct {
        std::string oldText, newText, wantOld, wantNew;
    } cases[] = {
        {satelliteFieldText(before.db, 0, SatLnb), satelliteFieldText(db, 0, SatLnb),
         "tuner 1: off, 0 MHz / 0 MHz; tuner 2: off, 0 MHz / 0 MHz",
         "tuner 1: off, 0 MHz / 0 MHz; tuner 2: off, 0 MHz / 10600.500 MHz"},
        {satelliteFieldText(before.db, 0, SatDiseqc).substr(0, 28),
         satelliteFieldText(db, 0, SatDiseqc).substr(0, 28), "tuner 1: toneburst 0, 1.0: 0",
         "tuner 1: toneburst 0, 1.0: 3"},
        {transponderFieldText(before.db, {0, 1}, TpIds), transponderFieldText(db, {0, 1}, TpIds),
         "TS 0, ON 0", "TS 1077, ON 0"},
        {channelFieldText(before.db, 1, ChCas, false), channelFieldText(db, 1, ChCas, false),
         "free", "scrambled: 0500 1810"},
        {channelFieldText(before.db, 2, ChLanguages, false),
         channelFieldText(db, 2, ChLanguages, false), "ENG", "ENG / DEU"},
        {channelFieldText(before.db, 2, ChTeletextPid, false),
         channelFieldText(db, 2, ChTeletextPid, true), "0000", "0291"},
        {channelFieldText(before.db, 4, ChType, false), channelFieldText(db, 4, ChType, false),
         "DIGITAL TV (1)", "DIGITAL RADIO (2)"},
        {channelFieldText(before.db, 0, ChTransponder, false),
         channelFieldText(db, 0, ChTransponder, false),
         "10714-H-22000 5/6 (N)  Astra (19.2\u00B0E)",
         "10729-V-22000 3/4 (N)  Astra (19.2\u00B0E)"},
        // Slots that name nothing, and bits that are no single field, give nothing.
        {channelFieldText(db, -1, ChName, false), channelFieldText(db, 0, ChName | ChLock, false),
         "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.oldText, c.wantOld);
        EXPECT_EQ(c.newText, c.wantNew);
    }
}
