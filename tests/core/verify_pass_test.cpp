// The optimise-and-verify pass and the duplicates of one satellite: log lines, duplicates and
// favourites, the checks, packing and renumbering, the transponder clean-up, the preview.
#include "i18n/catalogue.h"
#include "support/builder.h"
#include "support/documents.h"
#include "verify/verify_pass.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace teshhd;
using namespace teshhd::layout;
using test::Builder;
using test::ChannelSpec;

namespace {

ChannelSpec channelRow(const std::string& name, uint16_t sid = 100, uint16_t video = 0x100,
                       uint16_t audio = 0x101) {
    ChannelSpec s;
    s.name = name;
    s.serviceId = sid;
    s.videoPid = video;
    s.audioPid = audio;
    return s;
}

struct PassLog {
    std::vector<std::string> lines;
    std::vector<Finding> findings;
    VerifyHooks hooks() {
        VerifyHooks h;
        h.pass.finding = [this](const Finding& f) {
            static const i18n::Catalogue catalogue = i18n::Catalogue::builtIn();
            findings.push_back(f);
            lines.push_back(catalogue.render(f.message).toStdString());
        };
        return h;
    }
    bool has(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

PassLog optimize(Document& doc, VerifyOptions o = {}, VerifySummary* summary = nullptr) {
    PassLog log;
    Outcome outcome = optimizeAndVerify(doc, o, log.hooks(), summary);
    EXPECT_TRUE(outcome.ok());
    return log;
}

std::vector<std::string> names(const Database& db) {
    std::vector<std::string> out;
    db.scanChannels([&](int c) { out.push_back(db.channel(c).servicename()); });
    return out;
}

using test::entries;

std::vector<std::string> linesStartingWith(const PassLog& log, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : log.lines)
        if (l.starts_with(prefix)) out.push_back(l);
    return out;
}

} // namespace

// Two active satellites and an inactive one, a duplicate, a bad name, a channel whose satId
// names no satellite slot, an unused transponder with codes out of range, favourites.
TEST(VerifyPass, WritesTheLogAndPacksTheTable) {
    Builder b;
    const int astra = b.addSatellite("Astra");
    const int hotbird = b.addSatellite("Hotbird", 130);
    const int dead = b.addSatellite("Dead", 50);
    b.addTransponder(astra, 10714000, 0, 22000, 8);
    b.addTransponder(hotbird, 11000000, 1, 27500, 3);
    b.addTransponder(hotbird, 12188000, 0, 27500, 3);
    b.addTransponder(dead);
    b.addChannel(astra, 0, channelRow("One", 1), 0);
    b.addChannel(hotbird, 0, channelRow("Two", 2), 1);
    b.addChannel(astra, 0, channelRow("One", 1), 2);
    b.addChannel(astra, 0, channelRow(" . ", 3), 3);
    b.addChannel(dead, 0, channelRow("Gone", 4), 4);
    b.addChannel(astra, 0, channelRow("Ghost", 5), 5);
    b.db.channel(5).setSatId(90);
    b.db.satellite(dead).setDbStaus(0);
    Transponder unused = b.db.transponder(hotbird, 1);
    unused.setIsUsed(0);
    unused.setFec(20);
    unused.setPol(9);
    unused.setWestEastFlag(5);
    b.setFavourites(0, {2, 4, 1});
    b.setFavourites(3, {4});

    Document doc;
    test::open(doc, b);
    VerifySummary summary;
    const PassLog log = optimize(doc, {}, &summary);

    const std::vector<std::string> expected = {
        "[0001] Duplicate channel removed: [Astra] One (10714-H-22000 5/6)",
        " ",
        " ",
        "Starting analysis and optimization elements of Astra",
        "[0001: Delete] No name or incorrect name: [ . ]",
        "[0002: Delete] Bad or no index satellite (Astra) attached: [Ghost]",
        "Analysis of Astra satellite, complete.",
        " ",
        "Starting analysis and optimization elements of Hotbird",
        "[0003: Delete] Bad or no index satellite (Hotbird) attached: [Ghost]",
        "Analysis of Hotbird satellite, complete.",
        " ",
        "Starting analysis and optimization elements of Dead",
        "Inactif satellite (Dead) ",
        "Analysis of Dead satellite, complete.",
        " ",
        "Starting analysis transponders of Astra",
        "Starting analysis transponders of Hotbird",
        "[1 : Delete] Transponder 12188-(null)-27500 (null) ((null))",
        "Starting analysis transponders of Dead",
        " ",
        "Optimization and verification completed.",
        "1 empty records moved.",
        "9998 blank records cleaned.",
        "3  bad records deleted",
        "1  duplicate channels deleted",
        "0  channels 'Test' deleted",
        "0  channels 'Noname SID...' deleted",
        "Global List before:  6",
        "Global List after :  2",
        "Channels TV       :  2  - Clear: 2  - Crypted: 0",
        "Channels Radio    :  0  - Clear: 0  - Crypted: 0",
        "Total Channels    :  2",
        "All data fully read and verified. OK",
        " ",
    };
    EXPECT_EQ(log.lines, expected);
    EXPECT_EQ(summary.transpondersRemoved, 1);

    // Packed in satellite order; the favourites follow their channels, the others leave.
    const Database& db = doc.db();
    EXPECT_EQ(db.channelCount(), 2u);
    EXPECT_EQ(db.channel(0).servicename(), "One");
    EXPECT_EQ(db.channel(1).servicename(), "Two");
    for (int c = 2; c < kMaxChannels; ++c)
        ASSERT_FALSE(db.channel(c).inUse()) << c;
    EXPECT_EQ(entries(db.favourite(0)), (std::vector<int>{0, 1}));
    EXPECT_EQ(db.favourite(0).entry(2), -1);
    EXPECT_TRUE(entries(db.favourite(3)).empty());
    EXPECT_EQ(doc.favViews()[0].rows, (std::vector<int>{0, 1}));
    EXPECT_EQ(db.block(hotbird).tpCount(), 1u);
    EXPECT_EQ(db.transponder(hotbird, 1).isUsed(), 0);

    // The lines name the records they concern.
    EXPECT_EQ(log.findings[0].record, (RecordRef{astra, 0, 0}));
    EXPECT_EQ(log.findings[18].record, (RecordRef{hotbird, 1, -1}));
}

// A pair of duplicates (slots 0 and 1), with favourites on neither, the lower, the higher or
// both; and a chain of three, where the scan removes the lowest once and leaves the pair above
// it, or removes both higher ones when the lowest is a favourite.
TEST(VerifyPass, DuplicatesKeepTheirFavourites) {
    struct Case {
        int copies;
        std::vector<int16_t> favourites;
        std::vector<int> survivors; // old slots, in order
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {2, {}, {1}, {"[0001] Duplicate channel removed: [Astra] A (10714-H-22000 5/6)"}},
        {2,
         {0},
         {0},
         {"[0001] Found channel 'B' in fav [02]-Pos: [/0002] Skip deletion. (Astra)",
          "[0001] Duplicate channel removed: [Astra] B (11000-H-22000 5/6)"}},
        {2, {1}, {1}, {"[0001] Duplicate channel removed: [Astra] A (10714-H-22000 5/6)"}},
        {2,
         {0, 1},
         {0, 1},
         {"[0001] Found channel 'B' in fav [02]-Pos: [/0002] Skip deletion. (Astra)"}},
        {3, {}, {1, 2}, {"[0001] Duplicate channel removed: [Astra] A (10714-H-22000 5/6)"}},
        {3,
         {0},
         {0},
         {"[0001] Found channel 'C' in fav [02]-Pos: [/0002] Skip deletion. (Astra)",
          "[0001] Duplicate channel removed: [Astra] C (10714-H-22000 5/6)",
          "[0002] Found channel 'B' in fav [02]-Pos: [/0002] Skip deletion. (Astra)",
          "[0002] Duplicate channel removed: [Astra] B (11000-H-22000 5/6)"}},
    };
    for (const Case& c : cases) {
        Builder b;
        const int s = b.addSatellite("Astra");
        b.addTransponder(s, 10714000, 0, 22000, 8);
        b.addTransponder(s, 11000000);
        const char* labels[] = {"A", "B", "C"};
        for (int i = 0; i < c.copies; ++i)
            b.addChannel(s, i % 2, channelRow(labels[i]), i); // alternate transponders
        b.addChannel(s, 0, channelRow("Other", 7), 5);
        // The favourites stand at positions 2.. of list 2, behind the other channel.
        std::vector<int16_t> fav = {5};
        fav.insert(fav.end(), c.favourites.begin(), c.favourites.end());
        b.setFavourites(1, fav);

        Document doc;
        test::open(doc, b);
        const PassLog log = optimize(doc);
        std::vector<std::string> expected;
        for (int old : c.survivors)
            expected.push_back(labels[old]);
        expected.push_back("Other");
        EXPECT_EQ(names(doc.db()), expected) << c.copies << " copies";
        EXPECT_EQ(linesStartingWith(log, "[0"), c.lines) << c.copies << " copies";
        const int removed = c.copies - int(c.survivors.size());
        EXPECT_TRUE(log.has(std::to_string(removed) + "  duplicate channels deleted"));
    }
}

// The duplicate key: service id, the 13 PID bits of video and audio, and the satellite; the
// transponder does not count.
TEST(VerifyPass, DuplicatesShareServiceIdPidsAndSatellite) {
    struct Case {
        const char* what;
        int sat2;
        uint16_t sid2, video2, audio2;
        bool duplicate;
    };
    const Case cases[] = {
        {"other transponder, same satellite", 0, 100, 0x100, 0x101, true},
        {"top PID bits differ", 0, 100, 0xE100, 0x2101, true},
        {"other satellite", 1, 100, 0x100, 0x101, false},
        {"other service id", 0, 101, 0x100, 0x101, false},
        {"other video PID", 0, 100, 0x102, 0x101, false},
        {"other audio PID", 0, 100, 0x100, 0x102, false},
    };
    for (const Case& c : cases) {
        Builder b;
        b.addSatellite("Astra");
        b.addSatellite("Hotbird");
        b.addTransponder(0);
        b.addTransponder(0, 11000000);
        b.addTransponder(1);
        b.addChannel(0, 0, channelRow("A"));
        b.addChannel(c.sat2, 1 - c.sat2, channelRow("B", c.sid2, 0x100, 0x101));
        b.db.channel(1).setVideopidWord(c.video2);
        b.db.channel(1).setAudiopidWord(c.audio2);
        Document doc;
        test::open(doc, b);
        optimize(doc);
        EXPECT_EQ(doc.db().channelCount(), c.duplicate ? 1u : 2u) << c.what;
    }
}

// The name and stream checks and their options, one channel at a time.
TEST(VerifyPass, NameAndStreamChecks) {
    struct Case {
        std::string name;
        uint16_t videoWord, audioWord;
        std::vector<int> on; // options switched on besides the defaults
        std::vector<int> off;
        std::string line; // the delete line, empty when the channel stays
    };
    const Case cases[] = {
        {" . ", 0x100, 0x101, {}, {}, "[0001: Delete] No name or incorrect name: [ . ]"},
        {" . ", 0x100, 0x101, {}, {1}, ""},
        {"Pids", 0x2000, 0xE000, {}, {}, "[0001: Delete] No stream video and audio: [Pids]"},
        {"Pids", 0x2000, 0xE000, {}, {2}, ""},
        {"Radio", 0, 0x101, {}, {}, ""},
        {"Test Card", 0x100, 0x101, {8}, {}, "[0001: Delete] channel [Test Card]"},
        {"  TEST", 0x100, 0x101, {8}, {}, "[0001: Delete] channel [  TEST]"},
        {"Test Card", 0x100, 0x101, {}, {}, ""},
        {"My test", 0x100, 0x101, {8, 9}, {}, ""},
        {"Channel NONAME 2", 0x100, 0x101, {9}, {}, "[0001: Delete] channel [Channel NONAME 2]"},
        {"Channel NONAME 2", 0x100, 0x101, {8}, {}, ""},
    };
    for (const Case& c : cases) {
        Builder b;
        b.addSatellite("Astra");
        b.addTransponder(0);
        b.addChannel(0, 0, channelRow(c.name));
        b.db.channel(0).setVideopidWord(c.videoWord);
        b.db.channel(0).setAudiopidWord(c.audioWord);
        b.addChannel(0, 0, channelRow("Keep", 9));
        VerifyOptions o;
        for (int n : c.on)
            o.set(n, true);
        for (int n : c.off)
            o.set(n, false);
        Document doc;
        test::open(doc, b);
        VerifySummary summary;
        const PassLog log = optimize(doc, o, &summary);
        const std::vector<std::string> deleted = linesStartingWith(log, "[0001: Delete]");
        EXPECT_EQ(deleted,
                  c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line})
            << c.name;
        EXPECT_EQ(doc.db().channelCount(), c.line.empty() ? 2u : 1u) << c.name;
        const bool named = c.line.find("] channel [") != std::string::npos;
        EXPECT_EQ(summary.badRecords, c.line.empty() || named ? 0 : 1) << c.name;
        EXPECT_EQ(summary.testChannels + summary.nonameChannels, named ? 1 : 0) << c.name;
    }
}

// The transponder checks read slot tpIndex of the satellite's own block and never outside it.
TEST(VerifyPass, TransponderChecks) {
    struct Case {
        const char* what;
        int tpIndex;
        uint32_t frequency, fec, pol, flag;
        uint16_t symbolRate;
        int off; // an option switched off, 0 for none
        std::string line;
        bool transponderCleared;
    };
    const Case cases[] = {
        {"good", 0, 10714000, 8, 0, 0, 22000, 0, "", false},
        {"frequency 0", 0, 0, 8, 0, 0, 22000, 0,
         "[0001: Delete] Frequency of transponder is incorrect: [X]", true},
        {"symbol rate 0", 0, 10714000, 8, 0, 0, 0, 0,
         "[0001: Delete] Symbol Rate transponder is incorrect: [X]", true},
        {"bad FEC", 0, 10714000, 13, 0, 0, 22000, 0, "[0001: Delete] FEC incorrect: [X]", true},
        {"bad polarisation", 0, 10714000, 8, 4, 0, 22000, 0,
         "[0001: Delete] Polarization incorrect: [X]", true},
        {"bad flag", 0, 10714000, 8, 0, 3, 22000, 0, "[0001: Delete] Flag West/East incorrect: [X]",
         true},
        {"bad FEC, cbv6 off", 0, 10714000, 13, 0, 0, 22000, 6, "", false},
        {"unused transponder", 1, 10714000, 8, 0, 0, 22000, 0,
         "[0001: Delete] Transponder unused: [X]", false},
        {"index 200", 200, 10714000, 8, 0, 0, 22000, 0, "[0001: Delete] Bad transponder index: [X]",
         false},
        {"index 32767, cbv3 off", 32767, 0, 8, 0, 0, 22000, 3, "", false},
    };
    for (const Case& c : cases) {
        Builder b;
        b.addSatellite("Astra");
        b.addTransponder(0);
        b.addTransponder(0, 11000000); // slot 1, made unused below when the case needs it
        b.addTransponder(0, 12000000);
        b.addChannel(0, 2, channelRow("Y", 9)); // keeps the satellite's last transponder in use
        b.addChannel(0, c.tpIndex < 200 ? c.tpIndex : 0, channelRow("X"));
        b.db.channel(1).setTpIndex(int16_t(c.tpIndex));
        Transponder tp = b.db.transponder(0, c.tpIndex < 200 ? c.tpIndex : 0);
        tp.setFrequency(c.frequency);
        tp.setFec(c.fec);
        tp.setPol(c.pol);
        tp.setWestEastFlag(c.flag);
        tp.setSymbolRate(c.symbolRate);
        if (c.tpIndex == 1) tp.setIsUsed(0);
        VerifyOptions o;
        if (c.off) o.set(c.off, false);
        Document doc;
        test::open(doc, b);
        const PassLog log = optimize(doc, o);
        EXPECT_EQ(linesStartingWith(log, "[0001: Delete]"),
                  c.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.line})
            << c.what;
        EXPECT_EQ(names(doc.db()).size(), c.line.empty() ? 2u : 1u) << c.what;
        // A transponder the checks found faulty is gone after the clean-up.
        const bool removed = c.transponderCleared || c.tpIndex == 1;
        EXPECT_EQ(doc.db().block(0).tpCount(), removed ? 2u : 3u) << c.what;
    }
}

// With cbv5 off a channel on an unused transponder would survive the checks, but the
// clean-up removes that transponder: the channel is deleted before the packing instead of
// ending up on the transponder that moves into the slot. The others follow their
// transponders; the table stays packed and tpOrder whole.
TEST(VerifyPass, ChannelsNeverPointAtTheTransponderMovingIntoTheirSlot) {
    Builder b;
    b.addSatellite("Astra");
    for (int t = 0; t < 4; ++t)
        b.addTransponder(0, uint32_t(10700000 + 100000 * t));
    b.db.block(0).setOrder(0, 3);
    b.db.block(0).setOrder(3, 0);
    b.addChannel(0, 1, channelRow("On unused", 1));
    b.addChannel(0, 2, channelRow("On 2", 2));
    b.addChannel(0, 3, channelRow("On 3", 3));
    b.db.transponder(0, 1).setIsUsed(0);
    b.setFavourites(0, {0, 1});
    VerifyOptions o;
    o.set(5, false);
    Document doc;
    test::open(doc, b);
    VerifySummary summary;
    const PassLog log = optimize(doc, o, &summary);

    const Database& db = doc.db();
    EXPECT_EQ(linesStartingWith(log, "[0001: Delete]"),
              std::vector<std::string>{"[0001: Delete] Transponder unused: [On unused]"});
    EXPECT_EQ(summary.badRecords, 1);
    EXPECT_TRUE(log.has("[1 : Delete] Transponder 10800-H-22000 5/6 (N)"));
    EXPECT_EQ(db.channel(0).servicename(), "On 2");
    EXPECT_EQ(db.channel(1).servicename(), "On 3");
    EXPECT_EQ(db.channelCount(), 2u);
    EXPECT_EQ(db.block(0).tpCount(), 3u);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(db.transponder(0, db.channel(c).tpIndex()).frequency(), 10900000u + 100000u * c);
    EXPECT_EQ(std::vector<int>({db.block(0).order(0), db.block(0).order(1), db.block(0).order(2)}),
              (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(entries(db.favourite(0)), (std::vector<int>{0}));
}

// The channels of an inactive satellite vanish with the packing; only its line says so.
TEST(VerifyPass, ChannelsOfAnInactiveSatelliteVanish) {
    Builder b;
    b.addSatellite("Dead");
    b.addTransponder(0);
    b.addChannel(0, 0, channelRow("A", 1));
    b.addChannel(0, 0, channelRow(".", 2));
    b.db.satellite(0).setDbStaus(0);
    b.setFavourites(2, {0, 1});
    Document doc;
    test::open(doc, b);
    const PassLog log = optimize(doc);
    const std::vector<std::string> expected = {
        " ",
        " ",
        "Starting analysis and optimization elements of Dead",
        "Inactif satellite (Dead) ",
        "Analysis of Dead satellite, complete.",
        " ",
        "Starting analysis transponders of Dead",
    };
    EXPECT_EQ(std::vector<std::string>(log.lines.begin(), log.lines.begin() + 7), expected);
    EXPECT_TRUE(log.has("0  bad records deleted"));
    EXPECT_TRUE(log.has("10000 blank records cleaned."));
    EXPECT_EQ(doc.db().channelCount(), 0u);
    EXPECT_FALSE(doc.db().channel(0).inUse());
    EXPECT_TRUE(entries(doc.db().favourite(2)).empty());
}

// Without cbv7 the scan writes nothing, not even its blank line.
TEST(VerifyPass, NoDuplicateScanWithoutItsOption) {
    Builder b;
    b.addSatellite("Astra");
    b.addTransponder(0);
    b.addChannel(0, 0, channelRow("A"));
    b.addChannel(0, 0, channelRow("B"));
    VerifyOptions o;
    o.set(7, false);
    Document doc;
    test::open(doc, b);
    const PassLog log = optimize(doc, o);
    EXPECT_EQ(log.lines.front(), " ");
    EXPECT_EQ(log.lines.at(1), "Starting analysis and optimization elements of Astra");
    EXPECT_EQ(doc.db().channelCount(), 2u);
}

// The preview runs the same pass on a copy: the same log, nothing changed. The pass itself is
// one step of the history.
TEST(VerifyPass, PreviewChangesNothingAndThePassIsOneStep) {
    Builder b = test::fullDatabase();
    for (int c = 0; c < kMaxChannels; c += 3)
        b.db.channel(c).setServiceId(uint16_t(c % 4000)); // duplicates 4,000 slots apart
    b.db.channel(7).setServicename(".");
    b.db.transponder(3, 5).setIsUsed(0);
    Document doc;
    test::open(doc, b);
    const Database before = doc.db();
    const FavouriteViews viewsBefore = doc.favViews();

    PassLog preview;
    const VerifySummary previewed = previewOptimizeAndVerify(doc, {}, preview.hooks());
    EXPECT_TRUE(doc.db() == before);
    EXPECT_EQ(doc.favViews(), viewsBefore);
    EXPECT_FALSE(doc.modified());
    EXPECT_GT(previewed.duplicates, 0);

    VerifySummary applied;
    const PassLog run = optimize(doc, {}, &applied);
    EXPECT_EQ(run.lines, preview.lines);
    EXPECT_EQ(applied, previewed);
    EXPECT_EQ(doc.history().size(), 1u);
    ASSERT_TRUE(doc.undo());
    EXPECT_TRUE(doc.db() == before);
    EXPECT_EQ(doc.favViews(), viewsBefore);
}

// The duplicates of one satellite: only its channels, removed at once through the removal
// routine; no packing, no transponder clean-up; the count line even for none.
TEST(DuplicatesOfOneSatellite, RemovesItsDuplicatesOnly) {
    Builder b;
    b.addSatellite("Astra");
    b.addSatellite("Hotbird");
    b.addTransponder(0);
    b.addTransponder(0, 11000000);
    b.addTransponder(1);
    b.db.transponder(0, 1).setIsUsed(0); // stays: this mode removes no transponder
    b.addChannel(0, 0, channelRow("A"), 0);
    b.addChannel(1, 0, channelRow("A"), 1);
    b.addChannel(1, 0, channelRow("A"), 2);
    b.addChannel(0, 0, channelRow("A"), 4);    // a gap at 3
    b.addChannel(0, 0, channelRow("B", 9), 6); // and at 5
    b.setFavourites(0, {1, 0});
    Document doc;
    test::open(doc, b);

    PassLog log;
    Outcome outcome = deleteDuplicateChannels(doc, 1, log.hooks());
    EXPECT_TRUE(outcome.ok());
    EXPECT_TRUE(has(outcome.refresh, Refresh::MainList));
    const std::vector<std::string> expected = {
        "[0001] Found channel 'A' in fav [01]-Pos: [/0002] Skip deletion. (Astra)",
        "[0001] Duplicate channel removed: [Astra] A (10714-H-22000 5/6)",
        " ",
        "1  duplicate channels deleted",
        " ",
    };
    EXPECT_EQ(log.lines, expected);
    const Database& db = doc.db();
    EXPECT_FALSE(db.channel(4).inUse());
    EXPECT_TRUE(db.channel(0).inUse() && db.channel(1).inUse() && db.channel(2).inUse());
    EXPECT_EQ(db.channel(6).servicename(), "B"); // not packed
    EXPECT_EQ(db.channelCount(), 4u);
    EXPECT_EQ(entries(db.favourite(0)), (std::vector<int>{1, 0}));
    EXPECT_EQ(doc.favViews()[0].rows, (std::vector<int>{1, 0}));
    EXPECT_EQ(entries(db.tvList()), (std::vector<int>{0, 1, 2, 6}));
    EXPECT_EQ(db.block(0).tpCount(), 2u);

    // A second run finds nothing and still reports it.
    PassLog again;
    EXPECT_TRUE(deleteDuplicateChannels(doc, 1, again.hooks()).ok());
    EXPECT_EQ(again.lines, (std::vector<std::string>{" ", "0  duplicate channels deleted", " "}));

    // All satellites chosen, or nothing loaded: refused.
    Outcome all = deleteDuplicateChannels(doc, 0);
    ASSERT_TRUE(all.refusal);
    EXPECT_EQ(all.refusal->message.key, "opd1_6");
    EXPECT_EQ(all.refusal->title.key, "Information");
    Document empty;
    EXPECT_EQ(deleteDuplicateChannels(empty, 1).refusal->message.key, "opd1_5");
    EXPECT_EQ(optimizeAndVerify(empty, {}).refusal->message.key, "opd1_5");
}

// An error inside the pass: the favourite views are rebuilt from the lists as they stand, so
// they never name the old positions of packed channels; the change so far is one step.
TEST(VerifyPass, AnErrorLeavesTheFavouriteViewsInLineWithTheLists) {
    Builder b;
    b.addSatellite("Astra");
    b.addTransponder(0);
    b.addChannel(0, 0, channelRow("Gone", 1), 0);
    b.db.channel(0).setServicename(".");
    b.addChannel(0, 0, channelRow("Kept", 2), 3);
    b.setFavourites(0, {3});
    Document doc;
    test::open(doc, b);
    const Database before = doc.db();

    VerifyHooks hooks;
    hooks.pass.finding = [](const Finding& f) {
        if (f.message.key == "Starting analysis transponders of %s") throw std::runtime_error("x");
    };
    EXPECT_THROW(optimizeAndVerify(doc, {}, hooks), std::runtime_error);
    EXPECT_EQ(entries(doc.db().favourite(0)), (std::vector<int>{0})); // renumbered already
    EXPECT_EQ(doc.favViews()[0].rows, (std::vector<int>{0}));
    ASSERT_TRUE(doc.undo());
    EXPECT_TRUE(doc.db() == before);
    EXPECT_EQ(doc.favViews()[0].rows, (std::vector<int>{3}));
}
