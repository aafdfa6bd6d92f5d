// Satellite editing: the degrees field, validation, adding, deleting and moving satellites.
#include "editing/satellite_editing.h"
#include "support/builder.h"
#include "support/documents.h"

#include <gtest/gtest.h>

using namespace teshhd;

namespace {

// "prefix<n>" without the compiler's false overlap warning on literal + string.
std::string named(const char* prefix, int n, int m = -1) {
    std::string s = prefix;
    s += std::to_string(n);
    // The default of -1 leaves the second number out: named("S", 4) gives "S4", named("C", 2, 1)
    // gives "C2.1".
    if (m >= 0) {
        s += '.';
        s += std::to_string(m);
    }
    return s;
}

// n satellites named S0, S1, ...; satellite k has k+1 transponders and one channel on each.
test::Builder satellites(int n) {
    test::Builder b;
    for (int k = 0; k < n; ++k) {
        const int s = b.addSatellite(named("S", k), 10 * k + 1);
        // No satellite gets more than three transponders, so tables of 79 or 80 satellites stay
        // small. With n = 3, channel 0 lies on S0, channels 1 and 2 on S1, and 3 to 5 on S2; the
        // delete and move tests rely on these slots.
        for (int t = 0; t <= k && t < 3; ++t) {
            // The frequency tells where a transponder came from: 10702002 is satellite 2,
            // transponder 2, even after its block has moved.
            b.addTransponder(s, uint32_t(10700000 + 1000 * k + t));
            b.addChannel(s, t, test::channelSpec(named("C", k, t)));
        }
    }
    return b;
}

// Plays keystrokes through degreesKey as an input field would. The filter gets the text typed so
// far, since whether a separator may pass depends on it; a key without a result is dropped.
std::string typed(std::string_view keys, char separator) {
    std::string field;
    for (char key : keys)
        if (std::optional<char> c = degreesKey(key, false, field, separator)) {
            if (*c == '\b') {
                // Backspace in an empty field does nothing; pop_back on an empty string would be
                // undefined.
                if (!field.empty()) field.pop_back();
            } else {
                field += *c;
            }
        }
    return field;
}

} // namespace

TEST(SatelliteDegrees, TypedStoredAndShownAgain) {
    struct Case {
        std::string text;
        char separator;
        uint16_t tenths;
        std::string shown;
    } cases[] = {
        {"19.2", '.', 192, "19.2"},  {"13", '.', 130, "13"},  {"0", '.', 0, "0"},
        {"19.25", '.', 192, "19.2"}, {"4,8", ',', 48, "4,8"}, {"30.", '.', 300, "30"},
    };
    for (const Case& c : cases) {
        test::Builder b = satellites(1);
        Document doc;
        test::open(doc, b);
        // Starting from the stored form keeps the other fields valid, so the degrees text alone
        // decides the outcome. Digits past the tenths are cut, not rounded: "19.25" is stored as
        // 192.
        SatelliteForm form = readSatelliteForm(doc.db(), 0, c.separator);
        form.degrees = c.text;
        ASSERT_TRUE(validateSatellite(doc, {0, false}, form).outcome.ok()) << c.text;
        EXPECT_EQ(doc.db().satellite(0).degrees(), c.tenths) << c.text;
        EXPECT_EQ(readSatelliteForm(doc.db(), 0, c.separator).degrees, c.shown) << c.text;
    }
    // The key filter: the second separator is dropped, '.' becomes the locale's separator,
    // letters are dropped, Backspace passes, keys with Ctrl pass unchanged.
    EXPECT_EQ(typed("1.2.3", '.'), "1.23");
    EXPECT_EQ(typed("1.2,3", ','), "1,23");
    // The letters fall out, leaving "19."; two Backspaces leave "1", and the 2 makes "12".
    EXPECT_EQ(typed("a19x.\b\b2", '.'), "12");
    EXPECT_EQ(degreesKey('v', true, "19", '.'), 'v');
}

TEST(SatelliteValidation, StoresTheFieldsAndTheTableSettings) {
    test::Builder b = satellites(2);
    b.db.satellite(1).setFreqHi(10750000); // neither band: shown as the second entry
    Document doc;
    test::open(doc, b);
    SatelliteForm form = readSatelliteForm(doc.db(), 1, '.');
    // Saving the form replaces a frequency outside the list with that of the entry shown: 10750000
    // is read as entry 1 and comes back as 10610000.
    EXPECT_EQ(form.highBand, 1);
    form.name = "  Hotbird 13E ";
    form.active = true;
    form.degrees = "13";
    form.westEastFlag = 2;
    form.tuners[0].diseqc11 = 63;
    form.tuners[1].toneburst = 1;
    form.tuners[1].lnbActive = true;
    // The form holds list positions, one above the stored code: 0 is stored as -1 and 7 as 6. The
    // motor mode below has no such offset.
    form.controlMode = {0, 7};
    form.motorMode = {2, 1};
    form.installType = 1;
    form.lnbPower = {true, false};
    form.ifFreq = "1284";
    form.ifChannel = "7";
    ASSERT_TRUE(validateSatellite(doc, {1, false}, form).outcome.ok());
    const Database& db = doc.db();
    ConstSatellite sat = db.satellite(1);
    EXPECT_EQ(sat.name(), "Hotbird 13E");
    EXPECT_EQ(sat.freqLo(), 9750000u);
    EXPECT_EQ(sat.freqHi(), 10610000u);
    EXPECT_EQ(sat.diseqc11Id(), 63);
    EXPECT_EQ(sat.toneburstId2(), 1);
    EXPECT_EQ(sat.isLnbCfgActive2(), 1);
    // From here on the values belong to the whole table, not to satellite 1, so validating one
    // satellite's form sets them for all.
    EXPECT_EQ(db.controlMode(0), -1); // "NONE"
    EXPECT_EQ(db.controlMode(1), 6);
    EXPECT_EQ(db.motorMode(0), 2u);
    EXPECT_EQ(db.installType(), 1u);
    EXPECT_EQ(db.ifFreq(), 1284);
    EXPECT_EQ(db.ifchannel(), 7);
    // Reading the form back must give what was entered, apart from the trimmed name. This catches
    // a field that is written one way and read another.
    EXPECT_EQ(readSatelliteForm(db, 1, '.'), [&] {
        SatelliteForm back = form;
        back.name = "Hotbird 13E";
        back.highBand = 1;
        return back;
    }());
}

TEST(SatelliteValidation, RefusalsWriteNothing) {
    Document doc;
    test::open(doc, satellites(2));
    const Database before = doc.db();
    const SatelliteForm good = readSatelliteForm(doc.db(), 0, '.');
    struct Case {
        SatelliteTarget target;
        void (*change)(SatelliteForm&);
        // Compared as the start of the message key, so a case may give only the beginning of a
        // longer text.
        std::string wantKey;
    } cases[] = {
        {{0, false}, [](SatelliteForm& f) { f.name = "   "; }, "opd1_7"},
        {{0, false}, [](SatelliteForm& f) { f.degrees = ""; }, "Degrees:"},
        {{0, false}, [](SatelliteForm& f) { f.degrees = "1.2.3"; }, "Degrees:"},
        {{0, false}, [](SatelliteForm& f) { f.degrees = "7000"; }, "Degrees:"},
        {{0, false}, [](SatelliteForm& f) { f.ifFreq = ""; }, "IF Frequency:"},
        {{0, false}, [](SatelliteForm& f) { f.ifFreq = "70000"; }, "IF Frequency:"},
        {{0, false}, [](SatelliteForm& f) { f.ifChannel = "256"; }, "IF Channel:"},
        {{5, false}, [](SatelliteForm&) {}, "opd1_6"}, // a free slot
    };
    // Each case spoils one thing in a good form. The last leaves the form good and fails on its
    // target alone, as only slots 0 and 1 are in use.
    for (const Case& c : cases) {
        SatelliteForm form = good;
        c.change(form);
        const SatelliteStored r = validateSatellite(doc, c.target, form);
        ASSERT_TRUE(r.outcome.refusal) << c.wantKey;
        EXPECT_EQ(r.outcome.refusal->message.key.rfind(c.wantKey, 0), 0u)
            << r.outcome.refusal->message.key;
    }
    EXPECT_TRUE(doc.db() == before);
}

TEST(SatelliteAdd, FillsTheFirstFreeSlotUpToEighty) {
    test::Builder b = satellites(79);
    // Slot 79 once held a satellite: the add resets its block.
    b.db.block(79).setTpCount(3);
    b.db.block(79).setOwnerSatId(0x00120034);
    b.db.transponder(79, 150).setIsUsed(1);
    Document doc;
    test::open(doc, b);
    SatelliteForm form = newSatelliteForm(doc.db(), '.');
    form.name = "Thor";
    form.degrees = "0.8";
    form.westEastFlag = 1;
    // The -1 leaves the choice of slot to the validation, which returns the one it took.
    const SatelliteStored added = validateSatellite(doc, {-1, true}, form);
    ASSERT_TRUE(added.outcome.ok());
    EXPECT_EQ(added.slot, 79);
    const Database& db = doc.db();
    EXPECT_EQ(db.satCount(), 80);
    EXPECT_TRUE(db.isSatUsed(79));
    EXPECT_EQ(db.satellite(79).satId(), 79u);
    EXPECT_EQ(db.satellite(79).nameCharSet(), 2);
    EXPECT_EQ(db.block(79).tpCount(), 0u);
    // The low 16 bits become 0xFFFF in a block without transponders, while the upper 0x0012
    // survives the reset.
    EXPECT_EQ(db.block(79).ownerSatId(), 0x0012FFFFu);
    // Transponder 150 was marked used although tpCount was 3, so a reset that stopped at tpCount
    // would miss it.
    for (int t : {0, 150, 199}) {
        EXPECT_EQ(db.transponder(79, t).isUsed(), 0) << t;
        EXPECT_EQ(db.transponder(79, t).tptsId(), 0xFFFFu) << t;
    }
    EXPECT_EQ(db.controlMode(0), 0); // the defaults are stored for the whole table: CLASSIC
    EXPECT_EQ(db.installType(), 2u);

    // 80, one past the last slot, means that no slot is free.
    EXPECT_EQ(newSatelliteSlot(db), 80);
    const SatelliteStored refused = validateSatellite(doc, {-1, true}, form);
    ASSERT_TRUE(refused.outcome.refusal);
    EXPECT_EQ(refused.outcome.refusal->message.key, "opd1_8");
}

TEST(SatelliteDelete, ShiftsIdsBlocksAndChannels) {
    test::Builder b = satellites(3);
    b.db.block(2).setOrder(0, 2); // an order list of its own, which moves whole
    b.db.block(1).setOwnerSatId(0xAB000001u);
    b.db.block(2).setOwnerSatId(0x00000002u);
    // A mark in the raw bytes, looked for in block 1 after the deletion, shows that the block's
    // other data moves along with its transponders.
    b.db.block(2).data()[8] = 9;
    const int orphan = b.addChannel(0, 0, test::channelSpec("Orphan"));
    // 80 lies past the last satellite slot, 79, so no deletion may renumber this channel or remove
    // it.
    b.db.channel(orphan).setSatId(80);
    b.setFavourites(0, {3, 0, int16_t(orphan), 5});
    Document doc;
    test::open(doc, b);
    ASSERT_TRUE(deleteSatellite(doc, 0).ok());
    const Database& db = doc.db();
    EXPECT_EQ(db.satCount(), 2);
    EXPECT_EQ(db.satellite(0).name(), "S1");
    EXPECT_EQ(db.satellite(0).satId(), 0u);
    EXPECT_EQ(db.satellite(1).name(), "S2");
    EXPECT_EQ(db.satellite(1).satId(), 1u);
    EXPECT_FALSE(db.isSatUsed(2));
    // Blocks moved whole; each slot's ownerSatId keeps its upper bits and names its satellite.
    EXPECT_EQ(db.block(0).tpCount(), 2u);
    EXPECT_EQ(db.block(1).tpCount(), 3u);
    EXPECT_EQ(db.block(1).order(0), 2);
    EXPECT_EQ(db.block(1).data()[8], 9);
    EXPECT_EQ(db.transponder(1, 2).frequency(), 10702002u);
    EXPECT_EQ(db.block(0).ownerSatId(), 0u);
    // The upper bits stay with the slot instead of moving with the block: 0xAB00 was set on block
    // 1 and is still there, though the contents now come from block 2.
    EXPECT_EQ(db.block(1).ownerSatId(), 0xAB000001u);
    // The freed last block is empty: no transponder for a channel to point at.
    EXPECT_EQ(db.block(2).tpCount(), 0u);
    EXPECT_EQ(db.block(2).ownerSatId(), 2u);
    for (int t = 0; t < 3; ++t)
        EXPECT_EQ(db.transponder(2, t).isUsed(), 0) << t;
    // Satellite 0's channel is gone; the others follow their satellites; the orphan keeps 80.
    EXPECT_FALSE(db.channel(0).inUse());
    EXPECT_EQ(db.channel(1).satId(), 0);
    EXPECT_EQ(db.channel(5).satId(), 1);
    // Only the satellite number changes; the transponder index still fits because the block moved
    // in one piece.
    EXPECT_EQ(db.channel(5).tpIndex(), 2);
    EXPECT_EQ(db.channel(orphan).satId(), 80);
    EXPECT_EQ(doc.favViews()[0].rows, (std::vector<int>{3, orphan, 5}));

    // The next add fills the slot the deletion freed.
    EXPECT_EQ(newSatelliteSlot(db), 2);
    EXPECT_TRUE(deleteSatellite(doc, 2).refusal); // a free slot is no satellite
}

TEST(SatelliteDelete, TheLastOfAFullTable) {
    Document doc;
    test::open(doc, satellites(80));
    // No satellite follows slot 79, so there is nothing to shift, and S78 must stay where it is.
    ASSERT_TRUE(deleteSatellite(doc, 79).ok());
    EXPECT_EQ(doc.db().satCount(), 79);
    EXPECT_FALSE(doc.db().isSatUsed(79));
    EXPECT_EQ(doc.db().satellite(78).name(), "S78");
}

TEST(SatelliteMove, ExchangesBlocksAndChannelsButNotOwners) {
    test::Builder b = satellites(3);
    b.db.block(1).setOwnerSatId(0x77000001u);
    b.db.block(2).setOwnerSatId(0x00000002u);
    Document doc;
    test::open(doc, b);
    ASSERT_TRUE(moveSatellite(doc, 2, 1).ok()); // satellite 2 up
    const Database& db = doc.db();
    EXPECT_EQ(db.satellite(1).name(), "S2");
    EXPECT_EQ(db.satellite(1).satId(), 1u);
    EXPECT_EQ(db.satellite(2).name(), "S1");
    EXPECT_EQ(db.satellite(2).satId(), 2u);
    EXPECT_EQ(db.block(1).tpCount(), 3u);
    EXPECT_EQ(db.block(2).tpCount(), 2u);
    EXPECT_EQ(db.block(1).ownerSatId(), 0x77000001u);
    EXPECT_EQ(db.block(2).ownerSatId(), 0x00000002u);
    // The channels keep their own slots and only their satellite numbers are exchanged, so lists
    // that name them by slot need no change.
    EXPECT_EQ(db.channel(3).satId(), 1); // S2's first channel
    EXPECT_EQ(db.channel(1).satId(), 2); // S1's first channel
    EXPECT_EQ(db.channel(0).satId(), 0);

    // A block without transponders keeps its ownerSatId.
    ASSERT_TRUE(moveSatellite(doc, 2, 3).ok());
    EXPECT_EQ(db.block(2).ownerSatId(), 0x00000002u);
    // Slot 3 was free. S1 arrives there with its two transponders and the block names satellite 3,
    // while slot 2 is left with an empty block.
    EXPECT_EQ(db.block(3).ownerSatId(), 3u);
    EXPECT_EQ(db.block(3).tpCount(), 2u);
}
