// Record accessors over the section bytes: field offsets, PIDs, language codes, texts, scans.
#include "support/builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace teshhd;
using namespace teshhd::layout;
using teshhd::test::Builder;

namespace {

// Checks the record accessors against the raw section bytes of an in-memory Database. Most tests
// write through a setter and read the bytes at a literal offset, or place bytes and read them
// through a getter, so a wrong offset cannot cancel itself out. Others check bounds, whole-record
// clears and copies, and the bytes next to a field that was written. The last tests fill a
// database through the Builder or by hand and follow the scans and the links from channels to
// satellites and transponders.
TEST(Layout, SectionAndListOffsets) {
    EXPECT_EQ(kPayloadSize, 3777808u);
    EXPECT_EQ(kFileSize, 3777872u);
    Database db;
    // Writing the last entry of a table tests its start and its stride together. Channel 9999
    // begins at 8 + 228 * 9999, and its 228 bytes end at 2280008, exactly where the channel count
    // is stored.
    db.favourite(9).setCount(0x1234);
    db.tvList().setEntry(7999, 0x0102);
    db.radioList().setEntry(1999, 0x0304);
    db.setChannelCount(0x05060708);
    db.channel(9999).setCrypted(0x77);
    db.transponder(80, 199).setTpname("ABCDEFGH");
    db.block(80).setOrder(199, 0x0A0B);
    db.setSatCount(0x0C0D);
    db.satellite(79).setDiseqc12Pos2(0x66);
    const auto& ch = db.chSection();
    EXPECT_EQ(bytes::rd16(&ch[2300084 + 9 * 1036]), 0x1234);
    EXPECT_EQ(bytes::rd16(&ch[2280048 + 2 * 7999]), 0x0102);
    EXPECT_EQ(bytes::rd16(&ch[2296084 + 2 * 1999]), 0x0304);
    EXPECT_EQ(bytes::rd32(&ch[2280008]), 0x05060708u);
    EXPECT_EQ(ch[8 + 228 * 9999 + 224], 0x77);
    const auto& tp = db.tpSection();
    EXPECT_EQ(tp[8 + 18016 * 80 + 16 + 88 * 199 + 87], 'H');
    EXPECT_EQ(bytes::rd16(&tp[8 + 18016 * 80 + 17616 + 2 * 199]), 0x0A0B);
    EXPECT_EQ(bytes::rd16(&db.satSection()[8040]), 0x0C0D);
    EXPECT_EQ(db.satSection()[40 + 100 * 79 + 93], 0x66);
}

TEST(Layout, FieldOffsetsOfAChannel) {
    Database db;
    Channel c = db.channel(3);
    c.setServiceId(0xA1B2);
    c.setVideopidWord(0xC3D4);
    c.setAudiopidWord(0xE5F6);
    c.setTxtpidWord(0x1728);
    c.setDeliveryType(0x01020304);
    c.setSatId(0x3132);
    c.setTpIndex(0x4142);
    c.setMinage(0x51);
    c.setIsUsed(0x61);
    c.setEditedFlag(0x71);
    c.setServiceType(0x81);
    c.setCasCount(0x91);
    // Index 7 lands at byte 222, directly before the crypted byte at 224.
    c.setCasId(7, 0xB1B2);
    c.setProviderCharSet(0x12);
    // The bytes are read only after all the setters have run, so a setter that overlaps another
    // field would spoil an earlier value.
    const uint8_t* p = c.data();
    const std::pair<size_t, uint32_t> expected[] = {
        {68, 0xA1B2},  {76, 0xC3D4},  {88, 0xE5F6},  {184, 0x1728},
        {192, 0x3132}, {196, 0x4142}, {222, 0xB1B2},
    };
    for (auto [off, v] : expected)
        EXPECT_EQ(bytes::rd16(p + off), v) << off;
    EXPECT_EQ(bytes::rd32(p + 188), 0x01020304u);
    EXPECT_EQ(p[199], 0x51);
    EXPECT_EQ(p[202], 0x61);
    EXPECT_EQ(p[203], 0x71);
    EXPECT_EQ(p[204], 0x81);
    EXPECT_EQ(p[206], 0x91);
    EXPECT_EQ(p[34], 0x12);
    // No setter above touches the word at 73, so it must still be zero as in a fresh database.
    EXPECT_EQ(bytes::rd16(p + 73), 0);
}

TEST(Layout, AccessBeyondATableThrows) {
    Database db;
    EXPECT_THROW(db.channel(kMaxChannels), std::out_of_range);
    EXPECT_THROW(db.channel(-1), std::out_of_range);
    EXPECT_THROW(db.satellite(kMaxSatellites), std::out_of_range);
    EXPECT_THROW(db.block(kBlockCount), std::out_of_range);
    EXPECT_THROW(db.transponder(0, kMaxTransponders), std::out_of_range);
    EXPECT_THROW(db.favourite(kFavouriteLists), std::out_of_range);
    EXPECT_NO_THROW(db.transponder(kTerrestrialBlock, 199));
    // The "used" queries answer false for an index outside the table, while the record accessors
    // throw. Callers can therefore test an unchecked index first.
    EXPECT_FALSE(db.isChannelUsed(-1));
    EXPECT_FALSE(db.isChannelUsed(kMaxChannels));
    EXPECT_FALSE(db.isTpUsed(80, 0));
}

// clear() and copyFrom() write every byte of their own record and none beside it; a copy
// comes from another slot, another database (through a const view) or the record itself.
template <typename Get> void checkWholeRecord(Get record, size_t size, const char* kind) {
    SCOPED_TRACE(kind);
    // Filling all three sections leaves no record zero by chance, and the two seeds make the
    // databases differ. A missed byte or a copy from the wrong database is then visible.
    auto patterned = [](uint8_t seed) {
        Database db;
        for (auto* s : {&db.satSection(), &db.tpSection(), &db.chSection()})
            test::fillPattern(s->data(), s->size(), seed);
        return db;
    };
    const Database other = patterned(0x33);
    Database db = patterned(0x5A);
    const Database before = db;
    // The parameters are generic because one side may be a record of a const database and the
    // other a writable one.
    auto same = [size](const auto& a, const auto& b) {
        return std::memcmp(a.data(), b.data(), size) == 0;
    };

    record(db, 1).clear();
    EXPECT_TRUE(std::all_of(record(db, 1).data(), record(db, 1).data() + size,
                            [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(same(record(db, 0), record(before, 0)));
    EXPECT_TRUE(same(record(db, 2), record(before, 2)));

    record(db, 1).copyFrom(record(other, 5));
    EXPECT_TRUE(same(record(db, 1), record(other, 5)));
    // The copy moves record 3 over record 2 within one database. The comparison uses the earlier
    // snapshot, so it also fails if the copy changed its own source.
    record(db, 2).copyFrom(record(db, 3));
    EXPECT_TRUE(same(record(db, 2), record(before, 3)));
    record(db, 3).copyFrom(record(db, 3));
    EXPECT_TRUE(same(record(db, 3), record(before, 3)));
    EXPECT_TRUE(same(record(db, 0), record(before, 0)));
    EXPECT_TRUE(same(record(db, 4), record(before, 4)));
}

TEST(Layout, WholeRecordsAreClearedAndCopiedExactly) {
    // The lambda takes the database as auto& so that it works for the writable database and for
    // the const one alike.
    checkWholeRecord([](auto& db, int i) { return db.satellite(i); }, kSatRecordSize, "satellite");
    checkWholeRecord([](auto& db, int i) { return db.transponder(7, i); }, kTpRecordSize,
                     "transponder");
    checkWholeRecord([](auto& db, int i) { return db.channel(i); }, kChRecordSize, "channel");
    static_assert(Satellite::kSize == kSatRecordSize && ConstTransponder::kSize == kTpRecordSize &&
                  Channel::kSize == kChRecordSize);
}

// PID writes change the low 13 bits only; a PID reads from the low 13 bits.
TEST(Pid, TopBitsAreKept) {
    Database db;
    Channel c = db.channel(0);
    c.setVideopidWord(0xE123);
    EXPECT_EQ(c.videopid(), 0x123);
    c.setVideopid(0x456);
    EXPECT_EQ(c.videopidWord(), 0xE456);
    // Only the bits of 0x1FFF are taken from the new value, so 0xFFFF gives 0x1FFF, and the kept
    // 0x2000 makes the word 0x3FFF.
    c.setAudiopidWord(0x2000);
    c.setAudiopid(0xFFFF);
    EXPECT_EQ(c.audiopidWord(), 0x3FFF);
    c.setTxtpidWord(0xA000);
    c.setTxtpid(0x0100);
    EXPECT_EQ(c.txtpidWord(), 0xA100);
    EXPECT_EQ(c.txtpid(), 0x100);
    // The PCR PID starts at an odd offset, so the word is accessed through the byte helper, not
    // through a 16-bit pointer.
    bytes::wr16(c.data() + 73, 0xFFFF);
    EXPECT_EQ(c.pcrpid(), 0x1FFF);
}

TEST(Language, ReadFromTheHighestOffsetDown) {
    Database db;
    Channel c = db.channel(0);
    uint8_t* p = c.data();
    // The code is stored backwards: bytes 'g', 'n', 'e' at 92 to 94 read as "ENG", in upper case.
    // Spaces and NULs drop out wherever they stand, while 0xFF bytes are kept.
    const struct {
        uint8_t b92, b93, b94;
        const char* code;
    } cases[] = {
        {'g', 'n', 'e', "ENG"},
        {'n', 'e', ' ', "EN"},
        {' ', 'r', 'f', "FR"},
        {0, 'e', 'd', "DE"},
        {0xFF, 0xFF, 0xFF, "\xFF\xFF\xFF"},
    };
    for (const auto& t : cases) {
        p[92] = t.b92;
        p[93] = t.b93;
        p[94] = t.b94;
        EXPECT_EQ(c.languageCode(1), t.code);
    }
    c.setLanguageCode(2, "DEU");
    EXPECT_EQ(p[104], 'U');
    EXPECT_EQ(p[105], 'E');
    EXPECT_EQ(p[106], 'D');
    EXPECT_EQ(c.languageCode(2), "DEU");
    c.setLanguageCode(2, "");
    // The AND of the three bytes is 0xFF only if each one is 0xFF, so an empty code fills the
    // whole field. The next two checks show that the bytes on either side stay zero.
    EXPECT_EQ(p[104] & p[105] & p[106], 0xFF);
    EXPECT_EQ(p[103], 0);
    EXPECT_EQ(p[107], 0);
}

TEST(Text, FieldsAreCutToTheirWidth) {
    Database db;
    Transponder tp = db.transponder(3, 4);
    // The name takes bytes 80 to 87, the last of the 88-byte record, so one byte too many would
    // land in the next transponder. This marker there would reveal it.
    std::memset(db.transponder(3, 5).data(), 0x33, 1);
    std::memcpy(tp.data() + 80, "ABCDEFGH", 8);
    // A name of full width has no NUL behind it, so the getter must stop at eight characters by
    // itself.
    EXPECT_EQ(tp.tpname(), "ABCDEFGH");
    tp.setTpname("1234567890");
    EXPECT_EQ(tp.tpname(), "12345678");
    EXPECT_EQ(db.transponder(3, 5).data()[0], 0x33);
    tp.setTpname("E 5");
    EXPECT_EQ(tp.tpname(), "E 5");
    EXPECT_EQ(tp.data()[83], 0);
    // The '5' is left over from "12345678": the shorter name wrote three characters and a NUL at
    // byte 83, and went no further.
    EXPECT_EQ(tp.data()[84], '5'); // behind the NUL nothing is touched

    Channel c = db.channel(1);
    c.setProviderCharSet(0x12);
    // The name is cut to 32 characters, which keeps the NUL at byte 33 and the character set at
    // byte 34 intact.
    c.setServicename(std::string(40, 'x'));
    EXPECT_EQ(c.servicename(), std::string(32, 'x'));
    EXPECT_EQ(c.data()[33], 0);
    EXPECT_EQ(c.providerCharSet(), 0x12);
    Satellite s = db.satellite(2);
    s.setName(std::string(50, 'y'));
    EXPECT_EQ(s.name(), std::string(33, 'y'));
    EXPECT_EQ(s.isSatActive(), 0);
}

// Free slots extend the pass; it ends after channelCount channels or at the last slot.
TEST(Scan, VisitsChannelCountUsedChannelsAcrossGaps) {
    Builder b;
    int s = b.addSatellite("Astra");
    int t = b.addTransponder(s);
    for (int c : {2, 5, 9, 9999})
        b.addChannel(s, t, {}, c);
    int orphan = b.addChannel(s, t, {}, 7);
    // A transponder index of -1 makes slot 7 count as free. It is neither visited nor counted, so
    // a count of 3 still reaches slot 9.
    b.db.channel(orphan).setTpIndex(-1);
    const std::pair<uint32_t, std::vector<int>> cases[] = {
        {0, {}}, {2, {2, 5}}, {3, {2, 5, 9}}, {4, {2, 5, 9, 9999}}, {0xFFFFFFFF, {2, 5, 9, 9999}},
    };
    for (const auto& [count, expected] : cases) {
        b.db.setChannelCount(count);
        std::vector<int> seen;
        b.db.scanChannels([&](int c) { seen.push_back(c); });
        EXPECT_EQ(seen, expected) << count;
    }
    std::vector<int> first;
    // A callback that returns false ends the scan at once; one without a return value, as above,
    // lets it run on.
    b.db.scanChannels([&](int c) {
        first.push_back(c);
        return false;
    });
    EXPECT_EQ(first, std::vector<int>{2});
}

TEST(Scan, SatelliteRangeStopsAtSatCountOrTheLastSlot) {
    Builder b;
    for (int k = 0; k < 3; ++k)
        b.addSatellite("S");
    b.db.satellite(1).setDbStaus(0);
    // The count means used satellites, not slots. Slot 1 is free, so the pass goes on to slot 2 to
    // find the second one, and it reports the gap with used set to false.
    b.db.setSatCount(2);
    std::vector<std::pair<int, bool>> seen;
    b.db.scanSatelliteRange([&](int k, bool used) { seen.emplace_back(k, used); });
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{0, true}, {1, false}, {2, true}}));
    // A negative count gives an empty range, and one that is too large is held to the table size,
    // so a bad count in a file cannot lead a loop out of the table.
    b.db.setSatCount(-3);
    EXPECT_EQ(b.db.satLimit(), 0);
    b.db.setSatCount(500);
    int visited = 0;
    b.db.scanSatelliteRange([&](int, bool) { ++visited; });
    EXPECT_EQ(visited, kMaxSatellites);
    b.db.block(0).setTpCount(0xFFFFFFFF);
    EXPECT_EQ(b.db.tpLimit(0), kMaxTransponders);
    EXPECT_EQ(b.db.tpLimit(80), 0);
}

TEST(Links, ChannelReferencesAreCheckedBeforeUse) {
    Database db;
    Channel c = db.channel(4);
    // 79 and 199 are the highest valid indices. Both records are empty here, so the lookup checks
    // the ranges and not whether the target is in use.
    c.setSatId(79);
    c.setTpIndex(199);
    EXPECT_EQ(db.transponderOf(4), std::make_optional(std::make_pair(79, 199)));
    // Block 80 exists among the transponders, but there is no satellite 80, so both lookups give
    // nothing. A bad transponder index further down still leaves the satellite reachable.
    c.setSatId(80);
    EXPECT_FALSE(db.satelliteOf(4));
    EXPECT_FALSE(db.transponderOf(4));
    c.setSatId(0);
    c.setTpIndex(200);
    EXPECT_EQ(db.satelliteOf(4), std::make_optional(0));
    EXPECT_FALSE(db.transponderOf(4));
}

} // namespace
