// The merge of one satellite's page: transponder search and writes, contiguous folding,
// channel matching and addition, the 200-transponder limit, the log and its summary.
#include "support/update_log.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace teshhd;
using namespace teshhd::update;
using teshhd::test::ChannelSpec;

namespace {

// Builds a page transponder as the extraction would deliver it, with every number still text. The
// ids are fixed at "1" and "1035"; tests that need other or unreadable ids overwrite onid and tpId
// afterwards.
TpEntry tpEntry(std::string frq, std::string pol, std::string rate, std::string fec,
                std::string standard = "DVB-S2", std::string mod = "8PSK") {
    TpEntry e;
    e.ordinal = "1";
    e.frq = std::move(frq);
    e.pol = std::move(pol);
    e.standard = std::move(standard);
    e.mod = std::move(mod);
    e.rate = std::move(rate);
    e.fec = std::move(fec);
    e.onid = "1";
    e.tpId = "1035";
    return e;
}

// Builds a complete, free-to-air channel row. complete has to be set, because mergeChannelGroup
// passes over an entry that lacks it, and a scramble of " " means clear where "$" means coded. The
// default PIDs "256" and "257" equal the 0x100 and 0x101 of channelRow, so an entry and a stored
// row with the same service id match without further arguments.
ChannelEntry chEntry(std::string name, std::string sid, std::string vid = "256",
                     std::string aud = "257", std::string type = "TV") {
    ChannelEntry e;
    e.complete = true;
    e.ordinal = "0";
    e.type = std::move(type);
    e.scramble = " ";
    e.name = std::move(name);
    e.sid = std::move(sid);
    e.vid = std::move(vid);
    e.aud = std::move(aud);
    e.Prov = "ARD";
    e.lng = "DEU";
    e.pcr = "0000";
    e.videoFormat = "SD";
    e.pmt = "100";
    e.txt = "0000";
    return e;
}

// The stored counterpart of chEntry: numbers instead of texts, placed in the database directly and
// not through the merge. The service id is narrowed to 16 bits.
ChannelSpec channelRow(std::string name, int serviceId, uint16_t videoPid = 0x100,
                       uint16_t audioPid = 0x101) {
    ChannelSpec s;
    s.name = std::move(name);
    s.serviceId = uint16_t(serviceId);
    s.videoPid = videoPid;
    s.audioPid = audioPid;
    return s;
}

// Gives each test its own database with one satellite, a log and zeroed counters. Tests either
// fill data with page() and run the whole merge(), or take a context() and call a single step.
// Both work on the same options and counters, so counts add up over several calls within a test
// unless it resets them.
class Merge : public ::testing::Test {
  protected:
    // Position 192 with direction 2 is 19.2 East, which is where the "Astra (19.2E)" of the
    // expected log lines comes from.
    Merge() { sat = b.addSatellite("Astra", 192, 2); }

    // The clock is a fixed 14:05:31.412, so that the closing log line with its time can be
    // compared as exact text. The context must be built after any change of sat or b, as the tests
    // that replace them do.
    MergeContext context() {
        return MergeContext{
            b.db, sat, options, counters, hooks, {}, [] { return QTime(14, 5, 31, 412); }};
    }
    // A stored transponder on the East side.
    int addTp(uint32_t khz, uint32_t pol = 0, uint16_t rate = 22000, uint32_t fec = 5) {
        // Stored frequencies are in kHz while page entries carry whole MHz: 10744000 with the
        // defaults is the transponder a page calls "10744", "H", "22000", "2/3", FEC number 5
        // being "2/3".
        const int t = b.addTransponder(sat, khz, pol, rate, fec);
        b.db.transponder(sat, t).setWestEastFlag(2);
        return t;
    }
    // Fills data as the extraction would, without any HTML. eTp and eList run in parallel: the
    // channel group at index i belongs to the transponder at index i, so a transponder without
    // channels still needs its empty group. keptChannels is the number the reading summary prints
    // as found channels.
    void page(std::vector<std::pair<TpEntry, std::vector<ChannelEntry>>> tps) {
        data = {};
        for (auto& [tp, channels] : tps) {
            data.eTp.push_back(tp);
            data.eList.push_back(ChannelGroup{"", channels});
            data.keptChannels += int(channels.size());
        }
    }
    // Runs the whole merge of data with a fresh context. It clears neither the log nor the
    // counters, so a second call in one test continues both.
    MergeResult merge() {
        MergeContext ctx = context();
        return mergePage(ctx, data, satelliteTexts(b.db, sat));
    }
    std::string name(int c) const { return b.db.channel(c).servicename(); }

    test::Builder b;
    int sat = 0;
    UpdateOptions options;
    UpdateCounters counters;
    // Must stay declared before hooks: members are initialised in order of declaration, and hooks
    // is made from log.
    test::LogLines log;
    PassHooks hooks = log.hooks();
    PageExtraction data;
};

// findTransponder compares MHz, polarisation, symbol rate and FEC as the stored record would read
// in text, and gives the slot or -2. Each row below changes one of these, or one thing that must
// not matter.
TEST_F(Merge, TransponderSearch) {
    struct Case {
        const char* what;
        TpEntry entry;
        int expected; // slot, or -2
    };
    // Slot 0 is the base of most rows. In slot 1, 11000999 kHz must read as 11000 MHz, cut and not
    // rounded to 11001.
    addTp(10744000, 0, 22000, 5);  // 0: 10744-H-22000 2/3
    addTp(11000999, 1, 27500, 99); // 1: 11000-V-27500, FEC out of range reads "NONE"
    const int unused = addTp(12000000, 0, 27500, 12);
    b.db.transponder(sat, unused).setIsUsed(0); // 2: not in use, still compared
    // Slot 0 now points west while the satellite is east, so a search that compared the direction
    // would miss it.
    b.db.transponder(sat, 0).setWestEastFlag(1);
    b.addTransponder(sat, 12500000, 0, 27500, 12);
    // The fourth record stays filled in but is no longer counted. The entry "12500" agrees with it
    // in every number, so finding it would mean the search ran past tpCount.
    b.db.block(sat).setTpCount(3); // slot 3 lies beyond tpCount
    const std::vector<Case> cases = {
        {"same numbers, direction not compared", tpEntry("10744", "H", "22000", "2/3"), 0},
        {"another MHz", tpEntry("10745", "H", "22000", "2/3"), -2},
        {"polarisation upper-cased and trimmed", tpEntry("10744", " h", "22000", "2/3"), 0},
        {"texts trimmed of blanks and no-break spaces", tpEntry("10744\xA0", "H", " 22000", "2/3 "),
         0},
        {"another FEC", tpEntry("10744", "H", "22000", "3/4"), -2},
        {"another symbol rate", tpEntry("10744", "H", "22001", "2/3"), -2},
        {"another polarisation", tpEntry("10744", "V", "22000", "2/3"), -2},
        {"kHz below the MHz do not count", tpEntry("11000", "V", "27500", "NONE"), 1},
        {"a slot not in use", tpEntry("12000", "H", "27500", "AUTO"), 2},
        {"a slot beyond tpCount", tpEntry("12500", "H", "27500", "AUTO"), -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MergeContext ctx = context();
        EXPECT_EQ(findTransponder(ctx, c.entry), c.expected);
    }
    // With folding off, a search leaves no trace in the log; ContiguousTranspondersFold shows the
    // lines it writes when folding is on.
    EXPECT_TRUE(log.lines.empty());
}

// The summary is logged before anything is written, so countNewTransponders has to foresee what
// the merge will add, including repeats within the page, an entry that stops the merge and the
// slot limit.
TEST_F(Merge, TheReadingSummaryCountsHeldAndNewTransponders) {
    addTp(10744000, 0, 22000, 5);
    const int unused = addTp(10758000, 0, 22000, 5);
    b.db.transponder(sat, unused).setIsUsed(0);
    addTp(10773000, 1, 23000, 6);
    const TpEntry stored = tpEntry("10744", "H", "22000", "2/3");
    const TpEntry fresh = tpEntry("11000", "V", "27500", "3/4");
    const TpEntry other = tpEntry("11100", "V", "27500", "3/4");
    TpEntry unusable = tpEntry("11200", "V", "27500", "3/4");
    // A rate that is no number makes the merge stop at this entry. Counting must stop there too:
    // of fresh, unusable and other only fresh counts, although other is new as well.
    unusable.rate = "x";
    struct Case {
        const char* what;
        std::vector<TpEntry> entries;
        int added;
    };
    const std::vector<Case> cases = {
        {"only entries the satellite holds", {stored, stored}, 0},
        {"new ones", {stored, fresh, other}, 2},
        // The second is found as the transponder the first adds ("11000" and " 11000 " read
        // the same; "AUTO" stands for an FEC the record does not know, as it reads back).
        {"the same new one twice", {fresh, tpEntry(" 11000 ", "v", "27500", "3/4")}, 1},
        {"an FEC read back as AUTO",
         {tpEntry("11300", "H", "27500", "9/11"), tpEntry("11300", "H", "27500", "AUTO")},
         1},
        {"up to the entry that stops the merge", {fresh, unusable, other}, 1},
        {"nothing", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MergeContext ctx = context();
        EXPECT_EQ(countNewTransponders(ctx, c.entries), c.added);
    }
    EXPECT_EQ(heldTransponders(b.db, sat), 2); // the slot not in use is not held
    EXPECT_EQ(b.db.block(sat).tpCount(), 3u);  // counting writes nothing

    // The summary line; only as many as the 200 slots take.
    for (int t = 3; t < 199; ++t)
        addTp(12000000 + 1000u * uint32_t(t));
    // Slots 0 to 198 are now filled, one of them not in use, so 198 are held and a single slot is
    // left. fresh and other are both new, but only one fits: three found, one new.
    page({{fresh, {chEntry("One", "1")}}, {other, {}}, {stored, {}}});
    MergeContext ctx = context();
    logReadingSummary(ctx, data);
    EXPECT_EQ(log.lines, std::vector<std::string>{
                             "Transponders: Found 3 - Old 198 - New/Update 1. Channels: Found 1"});
    // The merge has to bear out the summary. Running out of slots leaves other out but still
    // counts as a completed merge, unlike an unreadable number.
    ASSERT_TRUE(merge().completed);
    EXPECT_EQ(counters.tpAdded, 1);
}

// One slot is rewritten from a series of entries to check how texts become numbers, then a second
// transponder is added. The third argument of writeTransponder chooses between updating (false)
// and adding (true).
TEST_F(Merge, TransponderWrite) {
    struct Case {
        TpEntry entry;
        uint32_t pol, fec, modulation;
    };
    // The columns after the entry are polarisation, FEC and modulation. The standard matters for
    // the modulation: "QPSK" gives 1 with DVB-S2 but 9 with DVB-S. The FEC text is compared as it
    // stands, so "2/3 " with its blank becomes 12 (AUTO) and not 5, while a blank before the
    // polarisation does no harm.
    const std::vector<Case> cases = {
        {tpEntry("10714", "V", "22000", "3/4", "DVB-S2", "8PSK"), 1, 6, 3},
        {tpEntry("10714", "L", "22000", "AUTO", "DVB-S", "QPSK"), 2, 12, 9},
        {tpEntry("10714", "r", "22000", "9/10", "DVB-S2", "QPSK"), 3, 11, 1},
        {tpEntry("10714", "H", "22000", "NONE", "dvb-s2", "qpsk_s2"), 0, 0, 2},
        {tpEntry("10714", " V", "22000", "1/2", "DVB-S2", ""), 0, 3, 0},
        {tpEntry("10714", "H", "22000", "1/4", "DVB-S", "QAM_16"), 0, 1, 4},
        {tpEntry("10714", "H", "22000", "8/9", "DVB-S", "QAM_256"), 0, 10, 8},
        {tpEntry("10714", "H", "22000", "2/3 ", "DVB-S", "16APSK"), 0, 12, 9},
    };
    const int t = addTp(11000000, 1, 27500, 6);
    // tp is a view of the stored record and not a copy: the values set here land in the database,
    // and the checks further down read what writeTransponder left there.
    Transponder tp = b.db.transponder(sat, t);
    // Values planted to tell what an update keeps from what it resets. Signal quality and name
    // must survive; the intermediate frequency and the block's owner id must go to 0, and the
    // direction must become 2.
    tp.setSigQuality(77);
    tp.setTpname("TPNAME");
    tp.setIffrequency(9750);
    tp.setWestEastFlag(0);
    b.db.block(sat).setOwnerSatId(55);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.pol + c.entry.fec + c.entry.mod);
        MergeContext ctx = context();
        ASSERT_TRUE(writeTransponder(ctx, t, false, c.entry));
        EXPECT_EQ(tp.pol(), c.pol);
        EXPECT_EQ(tp.fec(), c.fec);
        EXPECT_EQ(tp.modulation(), c.modulation);
    }
    EXPECT_EQ(tp.frequency(), 10714000u);
    EXPECT_EQ(tp.iffrequency(), 0u);
    EXPECT_EQ(tp.symbolRate(), 22000);
    EXPECT_EQ(tp.westEastFlag(), 2u);
    EXPECT_EQ(tp.sigQuality(), 77);
    EXPECT_EQ(tp.tpname(), "TPNAME");
    EXPECT_EQ(tp.tponId(), 1u);
    EXPECT_EQ(tp.tptsId(), 1035u);
    EXPECT_EQ(b.db.block(sat).ownerSatId(), 0u);
    // Rewriting the same slot never raises the count; each call only adds one to tpUpdated.
    EXPECT_EQ(b.db.block(sat).tpCount(), 1u);
    EXPECT_EQ(counters.tpUpdated, int(cases.size()));

    // Adding: behind the last one, in the order list; ids that are not numbers read 0.
    TpEntry e = tpEntry("12000", "H", "27500", "3/4");
    e.onid = "x";
    e.tpId = "";
    MergeContext ctx = context();
    // Slot 1 equals the current count, so the new transponder goes directly behind the last one,
    // and position 1 of the order list has to name it.
    ASSERT_TRUE(writeTransponder(ctx, 1, true, e));
    EXPECT_EQ(b.db.block(sat).tpCount(), 2u);
    EXPECT_EQ(b.db.block(sat).order(1), 1);
    EXPECT_EQ(b.db.transponder(sat, 1).isUsed(), 1);
    EXPECT_EQ(b.db.transponder(sat, 1).tponId(), 0u);
    EXPECT_EQ(b.db.transponder(sat, 1).tptsId(), 0u);
    EXPECT_EQ(counters.tpAdded, 1);
}

// There is no rollback: what was merged before the unusable entry stays, and nothing after it is
// looked at.
TEST_F(Merge, UnusableNumbersStopTheMergeThere) {
    // The second entry has the shape the extraction gives a rate cell without an FEC: "27500" ends
    // up as the FEC and the rate is empty.
    page({{tpEntry("10714", "H", "22000", "5/6"), {chEntry("One", "1")}},
          {tpEntry("10729", "V", "", "27500"), {chEntry("Two", "2")}},
          {tpEntry("10744", "H", "22000", "5/6"), {chEntry("Three", "3")}}});
    // A full copy from before the merge, needed to show that the 88 bytes of slot 1 were not
    // touched by the failed write.
    const Database before = b.db;
    MergeResult r = merge();
    EXPECT_FALSE(r.completed);
    // stoppedAt is the zero-based index in the page, so 1 names the second entry.
    EXPECT_EQ(r.stoppedAt, 1);
    EXPECT_FALSE(r.problem.empty());
    EXPECT_EQ(b.db.block(sat).tpCount(), 1u);
    EXPECT_EQ(b.db.channelCount(), 1u);
    EXPECT_EQ(std::memcmp(b.db.transponder(sat, 1).data(), before.transponder(sat, 1).data(), 88),
              0);
    EXPECT_EQ(log.lines.back(), "Verify integrity of data - Line #1/1"); // no summary

    // 70000 does not fit the 16-bit symbol rate, which ends at 65535; the other two are negative
    // or not wholly a number. All three must be refused and not cut to some other value.
    for (const std::string& rate : {std::string("70000"), std::string("-1"), std::string("2x")}) {
        MergeContext ctx = context();
        EXPECT_FALSE(writeTransponder(ctx, 0, false, tpEntry("10714", "H", rate, "5/6"))) << rate;
    }
    MergeContext ctx = context();
    // A fraction is accepted and dropped, not rounded: "27500.9" is stored as 27500.
    EXPECT_TRUE(writeTransponder(ctx, 0, false, tpEntry("10714", "H", "27500.9", "5/6")));
    EXPECT_EQ(b.db.transponder(sat, 0).symbolRate(), 27500);
}

TEST_F(Merge, LogOfASatellite) {
    const int t = addTp(10744000, 0, 22000, 5);
    // Has the service id and PIDs of the page's first entry, so that one is counted as existing.
    // "New" and "Radio" are added, which gives the one TV, one radio and two in total below.
    b.addChannel(sat, t, channelRow("Stored", 100, 256, 257));
    page(
        {{tpEntry("10744", "H", "22000", "2/3"), {chEntry("Stored", "100"), chEntry("New", "101")}},
         {tpEntry("10758", "V", "22000", "2/3"), {chEntry("Radio", "102", "0000", "300", "RA")}}});
    // These two options bring in the "File Astra.ini" and "File Astra.xml" lines near the end of
    // the log.
    options.saveIni = options.saveXml = true;
    ASSERT_TRUE(merge().completed);
    const std::vector<std::string> expected = {
        "Update transponder: 10744-H-22000 2/3 (E)",
        "Check existing channel for transponder #1...",
        "Verify integrity of data - Line #1/2",
        "Verify integrity of data - Line #2/2",
        "Add a transponder: 10758-V-22000 2/3 (E)",
        "Verify integrity of data - Line #1/1",
        " ",
        "Update is complete. Result for Astra (19.2E)",
        "1 transponder(s) verified or updated.",
        "1 transponder(s) added.",
        "0 channel(s) deplaced",
        "1 channel(s) duplicated or existing",
        "0 channel(s) updated",
        "0 channel(s) corrupted ignored",
        "1 TV Channel(s) added ",
        "1 TV Clear",
        "0 TV Crypted",
        "1 Radio Channel(s) added",
        "1 Radio Clear",
        "0 Radio Crypted",
        "2 Total Channel(s) successfully added.",
        " ",
        "File Astra.ini is saved in directory SourceHD",
        "File Astra.xml is saved in directory SourceHD",
        "[14h 05m 31s 412ms]  End of update Astra (19.2E)",
        " ",
    };
    // Text and order are compared as a whole. The "Check existing channel" line appears for the
    // updated transponder only, and "Line #1/2" counts within one transponder's group, starting
    // again at the next.
    EXPECT_EQ(log.lines, expected);

    log.lines.clear();
    // One-digit hours, minutes and seconds and a small millisecond value check the padding:
    // 9:03:07.005 has to read "09h 03m 07s 005ms".
    logUpdateStart(satelliteTexts(b.db, sat), QTime(9, 3, 7, 5), hooks);
    logUpdateEnd(hooks);
    const std::vector<std::string> around = {
        " ", " ", "[09h 03m 07s 005ms] - Update Astra (19.2E)",
        // The end lines name catalogue labels, shown through the catalogue.
        "opd3_10", "opd3_11", "opd3_12", " ", " ", "-------------------------------",
        "All updates are completed...", "-------------------------------", " "};
    EXPECT_EQ(log.lines, around);
}

TEST_F(Merge, OnlyTranspondersLeavesChannelsAlone) {
    addTp(10744000, 0, 22000, 5);
    page({{tpEntry("10744", "H", "22000", "2/3"), {chEntry("New", "101")}},
          {tpEntry("10758", "V", "22000", "2/3"), {chEntry("Other", "102")}}});
    options.scope = UpdateScope::OnlyTp;
    // With OnlyTp the two transponder lines are followed directly by the blank line before the
    // summary. No channel is checked, added or counted as existing.
    merge();
    EXPECT_EQ(log.lines[0], "Update transponder: 10744-H-22000 2/3 (E)");
    EXPECT_EQ(log.lines[1], "Add a transponder: 10758-V-22000 2/3 (E)");
    EXPECT_EQ(log.lines[2], " ");
    EXPECT_EQ(b.db.channelCount(), 0u);
    EXPECT_EQ(counters.channelsAdded + counters.channelsExisting, 0);
}

TEST_F(Merge, TransponderLimit) {
    // The 200 transponders lie 1 MHz apart with equal polarisation, rate and FEC, so they would be
    // candidates for folding. They all stay because folding is off by default.
    for (int t = 0; t < 200; ++t)
        addTp(10700000 + 1000u * uint32_t(t), 0, 22000, 5);
    page({{tpEntry("12000", "H", "22000", "2/3"), {chEntry("Lost", "1")}},
          {tpEntry("12001", "H", "22000", "2/3"), {chEntry("Lost too", "2")}},
          {tpEntry("10705", "H", "22000", "2/3"), {chEntry("Kept", "3")}}});
    // The full table does not end the merge. Both new transponders are passed over together with
    // their channels, with a single warning, and the third entry is still handled because it needs
    // no new slot.
    merge();
    EXPECT_EQ(log.lines[0], "WARNING !! Number of transponder for Astra is reached. (200)");
    EXPECT_EQ(log.lines[1], "Update transponder: 10705-H-22000 2/3 (E)");
    // The number here is neither the slot, which is 5 for 10705 MHz, nor the entry's place in the
    // page, which is third.
    EXPECT_EQ(log.lines[2], "Check existing channel for transponder #1...");
    EXPECT_EQ(counters.tpAdded, 0);
    EXPECT_EQ(counters.tpUpdated, 1);
    EXPECT_EQ(b.db.channelCount(), 1u);
    EXPECT_EQ(name(0), "Kept");
    EXPECT_EQ(b.db.block(sat).tpCount(), 200u);
}

// Folding joins a transponder 1 MHz away, equal in polarisation, rate and FEC, into the one
// compared with it, and takes its channels along. It happens during the transponder search, so
// even the reading summary triggers it.
TEST_F(Merge, ContiguousTranspondersFold) {
    // The slots are deliberately not in order of frequency: 11720 is slot 0, 11719 slot 1 and
    // 11721 slot 2. Both others touch slot 0, and the one in the lower slot is folded first.
    const int t20 = addTp(11720000, 1, 27500, 6);
    const int t19 = addTp(11719000, 1, 27500, 6);
    const int t21 = addTp(11721000, 1, 27500, 6);
    const int other = addTp(11718000, 0, 27500, 6); // other polarisation: never adjacent
    const int a = b.addChannel(sat, t19, channelRow("A", 1));
    const int c = b.addChannel(sat, t21, channelRow("C", 3));
    const int bb = b.addChannel(sat, t19, channelRow("B", 2));
    // Carries the same transponder index but belongs to another satellite. An index means
    // something only together with its satellite, so this channel must not be moved.
    const int foreign = b.addChannel(b.addSatellite("Hot Bird", 130, 2), t19);
    options.foldContiguous = true;
    page({{tpEntry("12500", "H", "27500", "3/4"), {}}});
    MergeContext ctx = context();
    // Folding comes before counting: of the four stored transponders three remain, hence "Old 3".
    logReadingSummary(ctx, data);
    const std::vector<std::string> expected = {
        "Sat: Astra - Adjacent transponder found: 11719-V-27500 3/4 E",
        "\t\tChannel A moved to TP: 11720-V-27500 3/4 E",
        "\t\tChannel B moved to TP: 11720-V-27500 3/4 E",
        "Transponders: Found 1 - Old 3 - New/Update 1. Channels: Found 0",
    };
    EXPECT_EQ(log.lines, expected);
    for (int ch : {a, bb})
        EXPECT_EQ(b.db.channel(ch).tpIndex(), t20);
    EXPECT_EQ(b.db.channel(c).tpIndex(), t21); // only the first adjacent slot per call
    EXPECT_EQ(b.db.channel(foreign).tpIndex(), t19);
    // The folded slot is cleared but not closed up. tpCount stays 4, because moving later
    // transponders down would break the indexes their channels hold.
    const std::vector<uint8_t> zero(88, 0);
    EXPECT_EQ(std::memcmp(b.db.transponder(sat, t19).data(), zero.data(), 88), 0);
    EXPECT_TRUE(b.db.transponder(sat, other).inUse());
    EXPECT_EQ(b.db.block(sat).tpCount(), 4u);
    EXPECT_EQ(counters.channelsMoved, 2);

    // The next search folds 11721 into 11720; the merge then adds the page's transponder.
    log.lines.clear();
    // The search folds before it answers, so the fold's lines precede the added transponder. That
    // one goes to slot 4 behind the last and does not reuse the cleared slot 1. The moved channels
    // add up to 2 + 1 = 3.
    ASSERT_TRUE(merge().completed);
    EXPECT_EQ(log.lines[0], "Sat: Astra - Adjacent transponder found: 11721-V-27500 3/4 E");
    EXPECT_EQ(log.lines[1], "\t\tChannel C moved to TP: 11720-V-27500 3/4 E");
    EXPECT_EQ(log.lines[2], "Add a transponder: 12500-H-27500 3/4 (E)");
    EXPECT_EQ(b.db.channel(c).tpIndex(), t20);
    EXPECT_EQ(b.db.block(sat).tpCount(), 5u);
    EXPECT_EQ(b.db.block(sat).order(4), 4);
    EXPECT_EQ(counters.channelsMoved, 3);
}

// A channel matches on satellite, transponder, service id and PIDs; the name plays no part. The
// options then decide whose name stays and whether it is put in capitals.
TEST_F(Merge, ChannelMatchAndNames) {
    struct Case {
        const char* what;
        bool keepOld;
        bool upper;
        UpperNameScope scope;
        std::string matched; // the matched channel's name afterwards
        std::string passed;  // a channel of the satellite the search passed before the match
    };
    const std::vector<Case> cases = {
        {"keep old names", true, false, UpperNameScope::UpdatedOrNew, "Old name, longer", "passed"},
        {"take the web name", false, false, UpperNameScope::UpdatedOrNew, "Web name", "passed"},
        {"capitals for updated or new only: matched keep the case", false, true,
         UpperNameScope::UpdatedOrNew, "Web name", "passed"},
        {"capitals for all: even with old names kept", true, true, UpperNameScope::AllChannels,
         "WEB NAME", "PASSED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh database, since the previous one renamed and added channels. The
        // context is built only afterwards, and the counters are cleared as well.
        b = test::Builder();
        sat = b.addSatellite("Astra", 192, 2);
        const int t = addTp(10744000);
        const int t2 = addTp(10758000);
        // The order of these four matters. The search goes through the channels in slot order and
        // stops at the match, so "passed" can be put in capitals on the way while "after" is never
        // reached. "foreign" equals the match except for its satellite.
        const int passed = b.addChannel(sat, t, channelRow("passed", 9));
        const int matched = b.addChannel(sat, t, channelRow("Old name, longer", 100, 256, 257));
        const int after = b.addChannel(sat, t, channelRow("after", 8));
        const int foreign = b.addChannel(b.addSatellite("Hot Bird", 130, 2), t,
                                         channelRow("foreign", 100, 256, 257));
        options.keepOldNames = c.keepOld;
        options.capitalizeNames = c.upper;
        options.capitalizeScope = c.scope;
        counters = {};
        MergeContext ctx = context();
        // The blanks around the web name are trimmed before it is stored.
        mergeChannel(ctx, t, chEntry("  Web name ", "100", "256", "257"));
        EXPECT_EQ(name(matched), c.matched);
        EXPECT_EQ(name(passed), c.passed);
        EXPECT_EQ(name(after), "after");
        EXPECT_EQ(name(foreign), "foreign");
        EXPECT_EQ(counters.channelsExisting, 1);
        EXPECT_EQ(b.db.channelCount(), 4u);
        // A written name fills its whole field.
        const uint8_t* field = b.db.channel(matched).data() + 1;
        // The name takes 33 bytes from byte 1 of the record. "Web name" is 8 characters and
        // replaces one of 16, so without zeroing the rest the old tail would show.
        for (size_t i = c.matched.size(); i < 33; ++i)
            EXPECT_EQ(field[i], 0) << i;

        // The same numbers on another transponder of the satellite are a new channel.
        mergeChannel(ctx, t2, chEntry("Web name", "100", "256", "257"));
        EXPECT_EQ(b.db.channelCount(), 5u);
        EXPECT_EQ(counters.channelsAdded, 1);
    }
}

TEST_F(Merge, CapitalsOfNewChannels) {
    const int t = addTp(10744000);
    options.capitalizeNames = true;
    options.capitalizeScope = UpperNameScope::UpdatedOrNew;
    MergeContext ctx = context();
    // The capitals follow the code page and not only ASCII: \xE9 has to become \xC9.
    mergeChannel(ctx, t, chEntry("Caf\xE9 eins", "1"));
    EXPECT_EQ(name(0), "CAF\xC9 EINS");

    // "All channels": written in the page's case; later searches put it in capitals as they pass.
    options.capitalizeScope = UpperNameScope::AllChannels;
    // The scope was changed after ctx was made and still takes effect, so the context refers to
    // the fixture's options and holds no copy. "Third" keeps its case because no search has passed
    // it yet.
    mergeChannel(ctx, t, chEntry("Second", "2"));
    mergeChannel(ctx, t, chEntry("Third", "3"));
    EXPECT_EQ(name(1), "SECOND");
    EXPECT_EQ(name(2), "Third");
}

TEST_F(Merge, NewChannelRecord) {
    const int t = addTp(10744000);
    // An inactive satellite and a delivery type of 3 are set up first: adding a channel has to
    // activate the satellite and copy the type from its transponder block.
    b.db.satellite(sat).setIsSatActive(0);
    b.db.block(sat).setDeliveryType(3);
    // Leftovers in a free slot: the whole 228-byte record is filled, then marked unused. The mark
    // has to come second, or the pattern would overwrite it. The zero checks below show that
    // adding clears the record first.
    test::fillPattern(b.db.channel(0).data(), 228);
    b.db.channel(0).setIsUsed(0);
    ChannelEntry e = chEntry("Das Erste", "28106", "101", "102");
    e.Prov = " ARD\xA0";
    e.lng = "DEU";
    e.txt = "104";
    e.pmt = "100";
    MergeContext ctx = context();
    mergeChannel(ctx, t, e);
    ConstChannel ch = std::as_const(b.db).channel(0);
    const uint8_t* p = ch.data();
    EXPECT_EQ(ch.servicename(), "Das Erste");
    // "Das Erste" takes bytes 1 to 9, so the field has to be zero from byte 10 to its end at 33.
    for (int i = 1 + 9; i < 34; ++i)
        EXPECT_EQ(p[i], 0) << i;
    EXPECT_EQ(ch.provider(), "ARD");
    EXPECT_EQ(ch.satId(), sat);
    EXPECT_EQ(ch.tpIndex(), t);
    EXPECT_EQ(ch.deliveryType(), 3u);
    EXPECT_EQ(ch.serviceId(), 28106);
    EXPECT_EQ(ch.videopid(), 101);
    EXPECT_EQ(ch.audiopid(), 102);
    EXPECT_EQ(ch.txtpid(), 104);
    EXPECT_EQ(ch.pcrpid(), 0);
    // The language is stored in lower case and back to front: "DEU" becomes 'u', 'e', 'd'.
    EXPECT_EQ(p[92], 'u');
    EXPECT_EQ(p[93], 'e');
    EXPECT_EQ(p[94], 'd');
    EXPECT_EQ(ch.isUsed(), 1);
    EXPECT_EQ(ch.nameCharSet(), 2);
    EXPECT_EQ(ch.providerCharSet(), 18);
    EXPECT_EQ(ch.minage(), 0);
    EXPECT_EQ(ch.editedFlag() & 1, 0);
    EXPECT_EQ(ch.serviceType(), 22); // SD TV on a QPSK transponder
    // Every byte the record does not name starts from zero.
    for (int i : {72, 75, 100, 104, 150, 186, 200, 201, 205, 207, 226, 227})
        EXPECT_EQ(p[i], 0) << i;
    EXPECT_EQ(b.db.satellite(sat).isSatActive(), 1);
    EXPECT_EQ(b.db.satellite(sat).dbStaus(), 1);
    EXPECT_EQ(b.db.channelCount(), 1u);
    EXPECT_EQ(b.db.tvList().count(), 1);
    // The list entry is the channel's slot, here 0, not its service id.
    EXPECT_EQ(b.db.tvList().entry(0), 0);
    EXPECT_EQ(counters.channelsAdded, 1);
    EXPECT_EQ(counters.tvAdded, 1);
    EXPECT_EQ(counters.tvClear, 1);

    // Without a language the three bytes stay 0.
    e.lng = "";
    // A new service id is needed, since the same numbers on this transponder would match the
    // channel just added and create no second one.
    e.sid = "28107";
    mergeChannel(ctx, t, e);
    EXPECT_EQ(std::as_const(b.db).channel(1).data()[92] |
                  std::as_const(b.db).channel(1).data()[93] |
                  std::as_const(b.db).channel(1).data()[94],
              0);
    // Numbers that are not integers read 0.
    e.sid = "x";
    // Not read as hexadecimal: the text gives 0 and not 16. Unlike an unusable symbol rate, an
    // unreadable channel number does not stop anything.
    e.vid = "0x10";
    e.txt = "";
    mergeChannel(ctx, t, e);
    EXPECT_EQ(b.db.channel(2).serviceId(), 0);
    EXPECT_EQ(b.db.channel(2).videopid(), 0);
    EXPECT_EQ(b.db.channel(2).txtpid(), 0);
}

// The CA text is searched for known names, each giving one or more system ids. Duplicates are
// kept, and a record holds eight at most: in the last row the ids are used up before BetaCrypt and
// Nagravision get one.
TEST_F(Merge, CasKeywords) {
    struct Case {
        std::string caID;
        std::vector<uint16_t> ids;
    };
    const std::vector<Case> cases = {
        {"Viaccess 3.0,Nagravision 3", {0x0500, 0x1800}},
        {"Seca Mediaguard", {0x0100, 0x0100}},
        {"NDS Videoguard 2304", {0x0900, 0x0900}},
        {"BISS, powervu, undetermined", {0x2600, 0x0E00, 0xFFFF}},
        {"Clair", {}},
        {"", {}},
        {"Seca Mediaguard Viaccess Irdeto 2304 Conax Cryptoworks BetaCrypt Nagravision",
         {0x0100, 0x0100, 0x0500, 0x0600, 0x0900, 0x0900, 0x0B00, 0x0D00}},
    };
    const int t = addTp(10744000);
    int clear = 0, crypted = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].caID);
        // A service id of its own makes every entry a new channel, so case i always ends up in
        // slot i.
        ChannelEntry e = chEntry("Ch", std::to_string(i + 1));
        e.scramble.assign(1, '$'); // assign: GCC 12 misreads a short literal copy here
        e.caID = cases[i].caID;
        MergeContext ctx = context();
        mergeChannel(ctx, t, e);
        ConstChannel ch = std::as_const(b.db).channel(int(i));
        std::vector<uint16_t> ids;
        for (int k = 0; k < 8; ++k)
            if (ch.casId(k)) ids.push_back(ch.casId(k));
        EXPECT_EQ(ids, cases[i].ids);
        EXPECT_EQ(ch.casCount(), cases[i].ids.size());
        // Whether a channel counts as coded depends on the ids found and not on the "$": "Clair"
        // is marked scrambled by the page but names no known system, so it is stored and counted
        // as clear.
        EXPECT_EQ(ch.crypted(), cases[i].ids.empty() ? 0 : 1);
        ++(cases[i].ids.empty() ? clear : crypted);
    }
    EXPECT_EQ(counters.tvClear, clear);
    EXPECT_EQ(counters.tvCrypted, crypted);
}

// The service type comes from the transponder's modulation, the video format and the channel type.
// Modulations 1 and 2 give 25, 22 and 10 for HD TV, SD TV and radio; the others here give 17, 1
// and 2. For radio the format makes no difference.
TEST_F(Merge, ServiceTypes) {
    struct Case {
        uint32_t modulation;
        const char* format;
        const char* type;
        uint8_t serviceType;
    };
    const std::vector<Case> cases = {
        {1, "HD", "TV", 25}, {2, "HD", "TV", 25}, {1, "SD", "TV", 22}, {2, "SD", "RA", 10},
        {1, "HD", "RA", 10}, {3, "HD", "TV", 17}, {3, "SD", "TV", 1},  {9, "SD", "RA", 2},
        {0, "HD", "RA", 2},  {3, "", "TV", 0},
    };
    const int t = addTp(10744000);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::to_string(c.modulation) + c.format + c.type);
        // Has to be set before the merge, because the type is worked out from the stored
        // transponder, not from the page entry.
        b.db.transponder(sat, t).setModulation(c.modulation);
        ChannelEntry e = chEntry("Ch", std::to_string(i + 1), "256", "257", c.type);
        e.videoFormat = c.format;
        MergeContext ctx = context();
        mergeChannel(ctx, t, e);
        EXPECT_EQ(b.db.channel(int(i)).serviceType(), c.serviceType);
    }
    // The list follows the entry's type, not the service type: the TV row without a format has
    // service type 0 and is still among the six TV channels.
    EXPECT_EQ(b.db.radioList().count(), 4);
    EXPECT_EQ(b.db.tvList().count(), 6);
    EXPECT_EQ(counters.radioAdded, 4);
    EXPECT_EQ(counters.radioClear, 4);
}

TEST_F(Merge, NewChannelsTakeTheLowestFreeSlotAndAllCount) {
    const int t = addTp(10744000);
    // Slots 2 and 4 are the first free ones. The builder puts these three channels in no list, so
    // the TV list later holds just the two new ones, the second as slot 4.
    for (int slot : {0, 1, 3})
        b.addChannel(sat, t, channelRow("Live " + std::to_string(slot), uint16_t(slot + 500)),
                     slot);
    MergeContext ctx = context();
    mergeChannel(ctx, t, chEntry("First", "1"));
    mergeChannel(ctx, t, chEntry("Second", "2"));
    EXPECT_EQ(name(2), "First");
    EXPECT_EQ(name(3), "Live 3");
    EXPECT_EQ(name(4), "Second");
    EXPECT_EQ(b.db.channelCount(), 5u);
    EXPECT_EQ(b.db.tvList().count(), 2);
    EXPECT_EQ(b.db.tvList().entry(1), 4);
}

TEST_F(Merge, FullTables) {
    const int t = addTp(10744000);
    // Setting the count is enough to make the list full; no entries are needed. A TV channel is
    // then refused without taking a slot, while radio has its own list and still gets in.
    b.db.tvList().setCount(8000);
    MergeContext ctx = context();
    mergeChannel(ctx, t, chEntry("TV", "1"));
    EXPECT_EQ(b.db.channelCount(), 0u);
    mergeChannel(ctx, t, chEntry("Radio", "2", "0", "300", "RA"));
    EXPECT_EQ(b.db.channelCount(), 1u);
    // A single mergeChannel call only counts what a full list left out. The warning is written
    // once by the whole merge, as FullListsAreReportedWithTheChannelsLeftOut checks.
    EXPECT_TRUE(log.lines.empty());

    // The TV list is emptied so that the channel table is the only thing left to refuse. The radio
    // channel holds slot 0, and slots 1 to 9999 complete the 10000.
    b.db.tvList().setCount(0);
    for (int c = 1; c < 10000; ++c)
        b.addChannel(sat, t, channelRow("Channel", uint16_t(c + 1000)), c);
    mergeChannel(ctx, t, chEntry("One too many", "3"));
    EXPECT_EQ(log.lines, std::vector<std::string>{"opd1_16"});
    EXPECT_EQ(b.db.channelCount(), 10000u);
}

TEST_F(Merge, FullListsAreReportedWithTheChannelsLeftOut) {
    addTp(10744000);
    const TpEntry tp = tpEntry("10744", "H", "22000", "2/3");
    const ChannelEntry radio = chEntry("Radio", "3", "0", "300", "RA");
    struct Case {
        int tv, radio; // the lists' counts before the merge
        int tvLeftOut, radioLeftOut;
        std::vector<std::string> warnings;
    };
    // Each page brings two TV channels and one radio channel. With 7999 in the TV list the first
    // takes the last place and one is left out; with 8000 both are.
    const std::vector<Case> cases = {
        {8000,
         0,
         2,
         0,
         {"WARNING !! The TV list is full (8000): 2 channel(s) of the page were not added."}},
        {0,
         2000,
         0,
         1,
         {"WARNING !! The radio list is full (2000): 1 channel(s) of the page were not added."}},
        {8000,
         2000,
         2,
         1,
         {"WARNING !! The TV list is full (8000): 2 channel(s) of the page were not added.",
          "WARNING !! The radio list is full (2000): 1 channel(s) of the page were not added."}},
        {7999,
         0,
         1,
         0,
         {"WARNING !! The TV list is full (8000): 1 channel(s) of the page were not added."}},
        {0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tv) + " " + std::to_string(c.radio));
        b.db.tvList().setCount(uint16_t(c.tv));
        b.db.radioList().setCount(uint16_t(c.radio));
        // Undoes the previous case. Without clearing the used flags of the three slots a case can
        // fill, its channels would match as existing and the full lists would never be tried.
        b.db.setChannelCount(0);
        for (int slot = 0; slot < 3; ++slot)
            b.db.channel(slot).setIsUsed(0);
        page({{tp, {chEntry("One", "1"), chEntry("Two", "2"), radio}}});
        counters = {};
        log.lines.clear();
        ASSERT_TRUE(merge().completed);
        EXPECT_EQ(counters.tvLeftOut, c.tvLeftOut);
        EXPECT_EQ(counters.radioLeftOut, c.radioLeftOut);
        EXPECT_EQ(counters.channelsAdded, 3 - c.tvLeftOut - c.radioLeftOut);
        // The warnings come right before the summary.
        const auto summary = std::find(log.lines.begin(), log.lines.end(),
                                       "Update is complete. Result for Astra (19.2E)");
        // Has to stop the case here: the next line steps back from summary, which means nothing if
        // the line was not found.
        ASSERT_NE(summary, log.lines.end());
        // The line right before the summary is the blank one, so the warnings end at summary - 1,
        // and the range reaches back by as many lines as are expected.
        const std::vector<std::string> before(summary - 1 - long(c.warnings.size()), summary - 1);
        EXPECT_EQ(before, c.warnings);
    }
}

TEST_F(Merge, EntriesWithoutTextsAreSkipped) {
    const int t = addTp(10744000);
    ChannelGroup group;
    group.entries.push_back(ChannelEntry{});
    group.entries.push_back(chEntry("Kept", "5"));
    std::vector<std::string> status;
    MergeContext ctx = context();
    ctx.status = [&](const Message& m) { status.push_back(renderMessage(m)); };
    // The 2 is the transponder's zero-based place in the page, shown as "tp 3"; t is the slot the
    // channels go to.
    mergeChannelGroup(ctx, group, 2, t);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Verify integrity of data - Line #1/2",
                                                   "Verify integrity of data - Line #2/2"}));
    EXPECT_EQ(status, (std::vector<std::string>{"Update tp 3 - Add Channel 1",
                                                "Update tp 3 - Add Channel 2"}));
    EXPECT_EQ(b.db.channelCount(), 1u);
    EXPECT_EQ(name(0), "Kept");
}

} // namespace

namespace {

// Every entry point has to check the satellite slot itself, since the single steps are called here
// without mergePage before them. Refusing means no write, no log line and no match.
TEST_F(Merge, SlotsOutOfRangeChangeNothing) {
    page({{tpEntry("10714", "H", "22000", "5/6"), {chEntry("One", "1")}}});
    const Database before = b.db;
    for (int slot : {-1, 80, 1000}) {
        // context() and merge() read sat anew, so changing it is enough to aim each call below at
        // the bad slot.
        sat = slot;
        EXPECT_FALSE(merge().completed) << slot;
        MergeContext ctx = context();
        EXPECT_FALSE(writeTransponder(ctx, 0, true, data.eTp[0]));
        mergeChannel(ctx, 0, data.eList[0].entries[0]);
        foldAdjacentTransponder(ctx, 0);
        EXPECT_EQ(findTransponder(ctx, data.eTp[0]), kNoTransponder);
    }
    SatelliteUpdate run;
    run.slot = 80;
    EXPECT_FALSE(updateSatelliteFromPage(b.db, run, "<table></table>", hooks).merged);
    // Compares the whole database, so a stray write for any of the bad slots would show wherever
    // it landed.
    EXPECT_EQ(b.db, before);
    EXPECT_TRUE(log.lines.empty());
}

} // namespace
