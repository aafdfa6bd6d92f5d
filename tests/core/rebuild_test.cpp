// The channel table rebuild: normalised records, order lists, counters, favourite recount.
#include "database/rebuild.h"
#include "document/file_commands.h"
#include "support/builder.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace teshhd;
using namespace teshhd::layout;
using teshhd::test::Builder;
using teshhd::test::ChannelSpec;

namespace {

using test::entries;

// The scan runs to the capacity, not the count, so a stale entry behind the last valid one is
// found. From equal to capacity gives true, as a full list needs.
template <typename L> bool minusOneFrom(L list, int from) {
    for (int i = from; i < list.capacity(); ++i)
        if (list.entry(i) != -1) return false;
    return true;
}

// The state outlives a single run(), so a second run in the same test sees the flags the first one
// left.
class Rebuild : public ::testing::Test {
  protected:
    Rebuild() {
        sat = b.addSatellite("Astra");
        tp = b.addTransponder(sat);
    }
    void run() { VerifyIntegrity(b.db, state); }
    Builder b;
    ChannelTableState state;
    int sat = 0;
    int tp = 0;
};

// Slots are filled as 9, 2, 5, 7, 1, so sorted lists can only come from walking the slots, not
// from the order of adding.
TEST_F(Rebuild, GapsStayAndListsFollowSlotOrder) {
    for (int c : {9, 2, 5})
        b.addChannel(sat, tp, {}, c);
    b.addChannel(sat, tp, test::channelSpec("Channel", 2), 7);
    b.addChannel(sat, tp, test::channelSpec("Channel", 10), 1);
    // A wrong stored count makes sure the 5 expected below comes from counting records.
    b.db.setChannelCount(0);
    const Database before = b.db;
    run();
    EXPECT_EQ(b.db.channelCount(), 5u);
    EXPECT_EQ(entries(b.db.tvList()), (std::vector<int>{2, 5, 9}));
    EXPECT_EQ(entries(b.db.radioList()), (std::vector<int>{1, 7}));
    EXPECT_TRUE(minusOneFrom(b.db.tvList(), 3));
    EXPECT_TRUE(minusOneFrom(b.db.radioList(), 2));
    EXPECT_EQ(b.db.tvList().title(), "TV");
    EXPECT_EQ(b.db.radioList().title(), "Radio");
    EXPECT_EQ(b.db.tvList().charSet(), 17);
    // These records already agree with themselves, so the rebuild must leave them byte for byte
    // alike in their slots.
    for (int c : {1, 2, 5, 7, 9})
        EXPECT_TRUE(std::equal(before.channel(c).data(), before.channel(c).data() + kChRecordSize,
                               b.db.channel(c).data()))
            << c;
    EXPECT_EQ(state.tvClear, 3);
    EXPECT_EQ(state.radioClear, 2);
}

TEST_F(Rebuild, InUseRecordsAreNormalised) {
    int seven = b.addChannel(sat, tp, test::channelSpec("Channel"));
    b.db.channel(seven).setIsUsed(7);
    int cas = b.addChannel(sat, tp, test::channelSpec("Channel", 2));
    // With all eight ids zeroed, the count depends on the two set next. They stand at 0 and 2, so
    // a count that stopped at the first zero would give 1, not 2.
    for (int i = 0; i < 8; ++i)
        b.db.channel(cas).setCasId(i, 0);
    b.db.channel(cas).setCasId(0, 0x0500);
    b.db.channel(cas).setCasId(2, 0x0100);
    b.db.channel(cas).setCasCount(0);
    b.db.channel(cas).setCrypted(0);
    // The opposite disagreement: the spec names one id, which is then zeroed, so count and crypted
    // must fall to 0.
    int stale = b.addChannel(sat, tp, test::channelSpec("Channel", 1, {0x0500}));
    b.db.channel(stale).setCasId(0, 0);
    b.db.channel(seven).setEditedFlag(0x03);
    b.db.channel(seven).setProviderCharSet(18);
    run();
    EXPECT_EQ(b.db.channel(seven).isUsed(), 1);
    EXPECT_EQ(b.db.channel(seven).editedFlag(), 0x03);
    EXPECT_EQ(b.db.channel(seven).providerCharSet(), 18);
    EXPECT_EQ(b.db.channel(cas).casCount(), 2);
    EXPECT_EQ(b.db.channel(cas).crypted(), 1);
    EXPECT_EQ(b.db.channel(stale).casCount(), 0);
    EXPECT_EQ(b.db.channel(stale).crypted(), 0);
    EXPECT_EQ(state.radioScrambled, 1);
    EXPECT_EQ(state.tvClear, 2);
    EXPECT_EQ(state.tvScrambled, 0);
}

// A record with isUsed set but no satellite is freed: references, PID bits, char sets and
// lock go; its name, the PIDs' top bits and the other bits of editedFlag stay.
TEST_F(Rebuild, RecordWithoutSatelliteIsCleared) {
    int keep = b.addChannel(sat, tp);
    int c = b.addChannel(sat, tp, test::channelSpec("Lost", 2, {}, 255));
    // ch refers to the record inside b.db and is no copy, so reads after run() see what the
    // rebuild wrote.
    Channel ch = b.db.channel(c);
    ch.setSatId(-1);
    ch.setVideopidWord(0xE123);
    ch.setAudiopidWord(0x4321);
    ch.setTxtpidWord(0x1234);
    ch.setEditedFlag(0x07);
    run();
    EXPECT_EQ(ch.isUsed(), 0);
    EXPECT_EQ(ch.servicename(), "Lost");
    EXPECT_EQ(ch.provider(), "Provider");
    EXPECT_EQ(ch.nameCharSet(), 0);
    EXPECT_EQ(ch.providerCharSet(), 0);
    EXPECT_EQ(ch.minage(), 0);
    // The low 13 bits go and the top three stay: 0xE123 gives 0xE000 and 0x4321 gives 0x4000. The
    // text PID word is left whole.
    EXPECT_EQ(ch.videopidWord(), 0xE000);
    EXPECT_EQ(ch.audiopidWord(), 0x4000);
    EXPECT_EQ(ch.txtpidWord(), 0x1234);
    EXPECT_EQ(ch.serviceId(), 0xFFFF);
    EXPECT_EQ(ch.satId(), -1);
    EXPECT_EQ(ch.tpIndex(), -1);
    EXPECT_EQ(ch.editedFlag(), 0x06);
    EXPECT_EQ(b.db.channelCount(), 1u);
    EXPECT_EQ(entries(b.db.tvList()), std::vector<int>{keep});
    EXPECT_EQ(b.db.radioList().count(), 0);
}

TEST_F(Rebuild, FavouritesAreRecountedOncePerLoad) {
    for (int c = 0; c < 6; ++c)
        b.addChannel(sat, tp, {}, c);
    // Slot 3 is not in use; slot 4 keeps isUsed but has no transponder. Either is reason enough to
    // drop a favourite entry.
    b.db.channel(3).setIsUsed(0);
    b.db.channel(4).setTpIndex(-1);
    b.setFavourites(0, {5, 3, 0, 2}, 4);        // a free slot among valid ones
    b.setFavourites(1, {1, -1, 2, 9999, 0}, 1); // valid entries behind a count too small
    b.setFavourites(2, {4, 10000, -5, 0}, 0);   // in use only by isUsed; out-of-range slots
    run();
    EXPECT_TRUE(state.favouritesRecounted);
    EXPECT_EQ(entries(b.db.favourite(0)), (std::vector<int>{5, 0, 2}));
    // The recount reads past the stored count of 1, drops -1 and the channel-less slot 9999, and
    // closes up the rest in order.
    EXPECT_EQ(entries(b.db.favourite(1)), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(entries(b.db.favourite(2)), (std::vector<int>{0}));
    for (int n = 0; n < kFavouriteLists; ++n)
        EXPECT_TRUE(minusOneFrom(b.db.favourite(n), b.db.favourite(n).count()));
    EXPECT_EQ(b.db.favourite(0).title(), "Favorites 1");

    // The flag set by the first run suppresses the recount, so list 1 goes on naming slot 5
    // although it is now free. Clearing the flag below brings the recount back and drops it.
    b.db.channel(5).setIsUsed(0);
    run();
    EXPECT_EQ(entries(b.db.favourite(0)), (std::vector<int>{5, 0, 2}));

    state.favouritesRecounted = false;
    run();
    EXPECT_EQ(entries(b.db.favourite(0)), (std::vector<int>{0, 2}));
}

TEST_F(Rebuild, StatusResetOnlyDuringTheRequest) {
    int added = b.addChannel(sat, tp);
    b.db.channel(added).setProviderCharSet(18);
    run();
    EXPECT_EQ(b.db.channel(added).providerCharSet(), 18);
    // The request must end with statusReset false; if it stayed set, the next ordinary run would
    // turn the 18 written below into 2 again.
    rebuildWithStatusReset(b.db, state);
    EXPECT_EQ(b.db.channel(added).providerCharSet(), 2);
    EXPECT_FALSE(state.statusReset);
    b.db.channel(added).setProviderCharSet(18);
    run();
    EXPECT_EQ(b.db.channel(added).providerCharSet(), 18);
}

TEST_F(Rebuild, SectionSignatureIsRestored) {
    bytes::wr32(&b.db.chSection()[0], 1);
    bytes::wr32(&b.db.chSection()[4], 2);
    bytes::wr32(&b.db.chSection()[kChSectionSize - 4], 3);
    run();
    EXPECT_EQ(bytes::rd32(&b.db.chSection()[0]), kChMagic);
    EXPECT_EQ(bytes::rd32(&b.db.chSection()[4]), kSectionVersion);
    EXPECT_EQ(bytes::rd32(&b.db.chSection()[kChSectionSize - 4]), kChMagic);
}

// More channels of one kind than its list holds: the list is full, nothing behind it is
// written, every channel stays in use and counted.
TEST_F(Rebuild, OrderListsDoNotOverflow) {
    const int tvChannels = kTvListCapacity + 2;
    for (int c = 0; c < tvChannels; ++c)
        b.addChannel(sat, tp, {}, c);
    for (int c = tvChannels; c < kMaxChannels; ++c)
        b.addChannel(sat, tp, test::channelSpec("Channel", 2), c);
    b.setFavourites(0, {7});
    run();
    EXPECT_EQ(b.db.channelCount(), uint32_t(kMaxChannels));
    EXPECT_EQ(b.db.tvList().count(), kTvListCapacity);
    EXPECT_EQ(b.db.tvList().entry(kTvListCapacity - 1), kTvListCapacity - 1);
    EXPECT_EQ(b.db.radioList().count(), kMaxChannels - tvChannels);
    EXPECT_EQ(b.db.radioList().charSet(), 17);
    EXPECT_EQ(b.db.radioList().title(), "Radio");
    EXPECT_EQ(b.db.radioList().entry(0), tvChannels);
    EXPECT_EQ(state.tvClear, tvChannels);

    // Type 10 counts as radio. The list was two short of full, so three more channels make one too
    // many. Slots 0 to 2 now come first and the channel in the last slot is left out, hence the
    // last entry kMaxChannels - 2.
    for (int c = 0; c < 3; ++c)
        b.db.channel(c).setServiceType(10);
    run();
    EXPECT_EQ(b.db.radioList().count(), kRadioListCapacity);
    EXPECT_EQ(b.db.radioList().entry(kRadioListCapacity - 1), kMaxChannels - 2);
    EXPECT_EQ(b.db.favourite(0).count(), 1);
    EXPECT_EQ(b.db.favourite(0).charSet(), 2);
    EXPECT_EQ(b.db.favourite(0).title(), "Favorites 1");
    EXPECT_EQ(b.db.favourite(0).entry(0), 7);
    // The counters start afresh on each run and include the channel the list has no room for.
    EXPECT_EQ(state.radioClear, kRadioListCapacity + 1);
}

// Through the file commands: the load recounts once; the write-back thins a slot stored three
// times to two copies by the save; the save ends the "new" mark.
TEST(RebuildInFileCommands, LoadAndSave) {
    Builder b;
    int s = b.addSatellite("Astra");
    int t = b.addTransponder(s);
    for (int c = 0; c < 4; ++c)
        b.addChannel(s, t, {}, c);
    b.db.channel(2).setProviderCharSet(18);
    b.setFavourites(0, {3, 3, 1, 3}, 4);
    b.setFavourites(1, {1, 2}, 1);
    std::vector<uint8_t> file = b.file();
    QByteArray data(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()));
    QBuffer in(&data);
    in.open(QIODevice::ReadOnly);
    Document doc;
    ASSERT_FALSE(openContainer(doc, in, "x.zcl"));
    EXPECT_EQ(entries(doc.db().favourite(1)), (std::vector<int>{1, 2}));
    EXPECT_EQ(doc.db().channel(2).providerCharSet(), 18);

    QByteArray saved;
    QBuffer out(&saved);
    out.open(QIODevice::WriteOnly);
    ASSERT_EQ(saveContainer(doc, out).status, SaveStatus::Saved);
    EXPECT_FALSE(doc.table().statusReset);
    // From 3, 3, 1, 3 one of the two adjacent copies goes and the rest close up, leaving the
    // fourth place at -1.
    EXPECT_EQ(entries(doc.db().favourite(0)), (std::vector<int>{3, 1, 3}));
    EXPECT_TRUE(minusOneFrom(doc.db().favourite(0), 3));
    EXPECT_EQ(doc.db().channel(2).providerCharSet(), 2);
    // Looks into the written bytes, past the header and the satellite and transponder sections, at
    // byte 34 of record 2: the reset value must reach the file, not just the open document.
    EXPECT_EQ(uint8_t(saved[qsizetype(kHeaderSize + kSatSectionSize + kTpSectionSize +
                                      kChRecordsOffset + 2 * kChRecordSize + 34)]),
              2);
}

} // namespace
