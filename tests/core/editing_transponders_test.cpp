// Transponder editing: the duplicate rule, validation with its refusals, and the three
// deleting commands.
#include "editing/transponder_editing.h"
#include "support/builder.h"
#include "support/documents.h"

#include <gtest/gtest.h>

using namespace teshhd;

namespace {

using test::entries;

// Astra with transponders 0..7 at 10700 + 100t MHz (symbol rate 22000, FEC 5/6, HOR).
test::Builder eightTransponders() {
    test::Builder b;
    const int s = b.addSatellite("Astra");
    for (int t = 0; t < 8; ++t)
        b.addTransponder(s, uint32_t(10700000 + 100000 * t));
    return b;
}

// Astra with transponders 0..4; channel c on transponder c % 5 (channel 7 is radio);
// favourites: list 1 {3, 7, 2}, list 2 {2}.
test::Builder fiveTransponders() {
    test::Builder b;
    const int s = b.addSatellite("Astra");
    for (int t = 0; t < 5; ++t)
        b.addTransponder(s, uint32_t(10700000 + 100000 * t));
    for (int c = 0; c < 10; ++c)
        b.addChannel(s, c % 5, test::channelSpec(std::string(1, char('0' + c)), c == 7 ? 2 : 1));
    b.setFavourites(0, {3, 7, 2});
    b.setFavourites(1, {2});
    return b;
}

} // namespace

TEST(TransponderDuplicates, FirstMatchDecides) {
    const Database db = eightTransponders().db;
    struct Case {
        int copyOf;    // the slot whose values the form takes
        int current;   // the transponder shown (-1: a new one)
        uint16_t rate; // 0: the copied slot's own rate
        std::optional<int> want;
    } cases[] = {
        {5, 5, 0, std::nullopt}, // itself is no duplicate
        {7, 5, 0, 7},
        {3, 5, 0, 3},
        {7, 5, 27500, std::nullopt}, // differs only in symbol rate
        {2, -1, 0, 2},               // a new transponder equal to a stored one
    };
    for (const Case& c : cases) {
        TransponderForm form = readTransponderForm(db, 0, c.copyOf);
        if (c.rate) form.symbolRate = std::to_string(c.rate);
        EXPECT_EQ(findDuplicateTransponder(db, 0, form, c.current), c.want)
            << c.copyOf << " shown " << c.current;
    }
    // Codes outside their lists compare as 0; whole MHz are compared.
    Database odd = db;
    odd.transponder(0, 6).setFec(40);
    odd.transponder(0, 6).setFrequency(11300400);
    TransponderForm form = readTransponderForm(odd, 0, 6);
    EXPECT_EQ(form.fec, -1);
    form.fec = 0;
    EXPECT_EQ(findDuplicateTransponder(odd, 0, form, 1), 6);
}

TEST(TransponderValidation, StoresMHzAsKHzAndAddsBehindTheLast) {
    test::Builder b = eightTransponders();
    b.db.block(0).setOwnerSatId(0xABCD0000u | 0xFFFF);
    b.db.block(0).data()[8] = 7;
    Document doc;
    test::open(doc, b);

    TransponderForm form;
    form.frequency = "10714";
    form.symbolRate = "27500";
    form.fec = 6;
    form.pol = 1;
    form.westEastFlag = 2;
    form.modulation = 3;
    const TransponderStored added = validateTransponder(doc, {0, 3, true}, form);
    ASSERT_TRUE(added.outcome.ok());
    EXPECT_EQ(added.slot, 8);
    const Database& db = doc.db();
    EXPECT_EQ(db.block(0).tpCount(), 9u);
    EXPECT_EQ(db.block(0).order(8), 8);
    EXPECT_EQ(db.block(0).ownerSatId(), 0xABCD0000u); // satId 0 in the low 16 bits
    EXPECT_EQ(db.block(0).data()[8], 0);
    ConstTransponder tp = db.transponder(0, 8);
    EXPECT_EQ(tp.isUsed(), 1);
    EXPECT_EQ(tp.frequency(), 10714000u);
    EXPECT_EQ(tp.symbolRate(), 27500);
    EXPECT_EQ(tp.fec(), 6u);
    EXPECT_EQ(tp.pol(), 1u);
    EXPECT_EQ(tp.westEastFlag(), 2u);
    EXPECT_EQ(tp.modulation(), 3u);
    EXPECT_EQ(readTransponderForm(db, 0, 8).frequency, "10714");
    EXPECT_EQ(transponderEditorLine(db, 0, 8), "10714-V-27500   3/4");

    // Editing writes the shown slot; a list showing no entry keeps the stored code.
    form = readTransponderForm(db, 0, 2);
    form.frequency = "12000.5";
    form.modulation = -1;
    ASSERT_TRUE(validateTransponder(doc, {0, 2, false}, form).outcome.ok());
    EXPECT_EQ(db.transponder(0, 2).frequency(), 12000500u);
    EXPECT_EQ(db.transponder(0, 2).modulation(), 1u);
    EXPECT_EQ(db.block(0).tpCount(), 9u);
}

TEST(TransponderValidation, RefusalsWriteNothing) {
    test::Builder full = eightTransponders();
    for (int t = 8; t < 200; ++t)
        full.addTransponder(0, uint32_t(11000000 + 1000 * t));
    Document doc;
    test::open(doc, full);
    const Database before = doc.db();

    TransponderForm fresh;
    fresh.frequency = "12500";
    fresh.symbolRate = "30000";
    fresh.fec = 8; // as the stored transponders
    struct Case {
        TransponderTarget target;
        std::string frequency, rate;
        std::string wantKey; // a catalogue label, or the start of the text
    } cases[] = {
        {{0, -1, true}, "12500", "30000", "opd1_17"}, // the block holds 200 already
        {{0, 3, false}, "12500", "70000", "Symbol Rate:"},
        {{0, 3, false}, "", "30000", "Frequency:"},
        {{0, 3, false}, "12x00", "30000", "Frequency:"},
        {{0, 3, false}, "10700", "22000", "This transponder already exist"},
        {{0, 200, false}, "12500", "30000", "The transponder shown"},
        {{1, 0, false}, "12500", "30000", "opd1_9"}, // no satellite in slot 1
    };
    for (const Case& c : cases) {
        TransponderForm form = fresh;
        form.frequency = c.frequency;
        form.symbolRate = c.rate;
        const TransponderStored r = validateTransponder(doc, c.target, form);
        ASSERT_TRUE(r.outcome.refusal) << c.wantKey;
        EXPECT_EQ(r.outcome.refusal->message.key.rfind(c.wantKey, 0), 0u)
            << r.outcome.refusal->message.key;
        EXPECT_EQ(r.slot, -1);
    }
    EXPECT_TRUE(doc.db() == before);
    EXPECT_FALSE(doc.history().canUndo());
}

TEST(TransponderDeletion, OneTransponderWithItsChannelsEverywhere) {
    Document doc;
    test::open(doc, fiveTransponders());
    ASSERT_TRUE(deleteTransponder(doc, 0, 2).ok());
    const Database& db = doc.db();
    EXPECT_EQ(db.block(0).tpCount(), 4u);
    EXPECT_EQ(db.channelCount(), 8u);
    for (int c : {2, 7})
        EXPECT_FALSE(db.channel(c).inUse()) << c;
    EXPECT_EQ(db.channel(3).tpIndex(), 2); // former slots 3 and 4 are now 2 and 3
    EXPECT_EQ(db.channel(4).tpIndex(), 3);
    EXPECT_EQ(entries(db.tvList()), (std::vector<int>{0, 1, 3, 4, 5, 6, 8, 9}));
    EXPECT_TRUE(entries(db.radioList()).empty());
    EXPECT_EQ(entries(db.favourite(0)), (std::vector<int>{3}));
    EXPECT_EQ(doc.favViews()[0].rows, (std::vector<int>{3}));
    EXPECT_TRUE(entries(db.favourite(1)).empty());
}

TEST(TransponderDeletion, EmptyOnesAreCountedAndSlotOneExaminedTwice) {
    test::Builder b;
    const int s = b.addSatellite("Astra");
    for (int t = 0; t < 4; ++t)
        b.addTransponder(s, uint32_t(10700000 + 100000 * t));
    b.addChannel(s, 0);
    const int late = b.addChannel(s, 3);
    Document doc;
    test::open(doc, b);
    const Outcome out = deleteEmptyTransponders(doc, s);
    ASSERT_EQ(out.reports.size(), 1u); // a plain box
    EXPECT_EQ(renderMessage(out.reports[0]), "2 transponder(s) was deleted... ");
    EXPECT_EQ(doc.db().block(s).tpCount(), 2u);
    EXPECT_EQ(doc.db().channel(late).tpIndex(), 1);
    EXPECT_EQ(doc.db().transponder(s, 1).frequency(), 11000000u);
}

TEST(TransponderDeletion, AllOfASatelliteKeepsFavouriteRowsNotYetWrittenBack) {
    test::Builder b = fiveTransponders();
    const int hot = b.addSatellite("Hotbird", 130);
    b.addTransponder(hot);
    const int kept = b.addChannel(hot, 0, test::channelSpec("Kept"));
    Document doc;
    test::open(doc, b);
    {
        // A row copied into view 3 that the lists do not hold yet.
        EditScope scope(doc, "copy");
        scope.favViews()[2].rows = {kept, 4};
    }
    ASSERT_TRUE(deleteAllTransponders(doc, 0).ok());
    const Database& db = doc.db();
    EXPECT_EQ(db.block(0).tpCount(), 0u);
    EXPECT_TRUE(db.isSatUsed(0)); // the satellite itself stays
    EXPECT_EQ(db.transponder(0, 4).isUsed(), 0);
    EXPECT_EQ(db.channelCount(), 1u);
    EXPECT_EQ(entries(db.favourite(2)), (std::vector<int>{kept}));
    EXPECT_EQ(doc.favViews()[2].rows, (std::vector<int>{kept}));
    EXPECT_TRUE(entries(db.favourite(0)).empty());

    // A free slot changes nothing.
    Database copy = db;
    EXPECT_EQ(removeAllTransponders(copy, 5), 0);
    EXPECT_TRUE(copy == db);
}
