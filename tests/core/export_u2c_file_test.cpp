// The U2C file: CSV texts of the tables, the archive around them, and the write to disk.
#include "support/builder.h"
#include "database/bytes.h"
#include "export/csv.h"
#include "export/u2c_archive.h"
#include "export/u2c_export.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>
#include <zlib.h>

using namespace teshhd;

namespace {

// Nothing here checks the range, so the caller must make sure that four bytes can be read at the
// offset. readArchive therefore tests the file size before its first call.
uint32_t rd32(const std::string& s, size_t at) {
    return bytes::rd32(reinterpret_cast<const uint8_t*>(s.data() + at));
}

// The size is the room for the result, and uncompress puts the real length into n. A stream that
// needs more room fails the check here. One that needs less gives a shorter string, which the
// callers catch by comparing sizes.
std::string inflateAll(const std::string& z, size_t size) {
    std::string out(size, '\0');
    uLongf n = uLongf(size);
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &n,
                         reinterpret_cast<const Bytef*>(z.data()), uLong(z.size())),
              Z_OK);
    out.resize(n);
    return out;
}

uint32_t crcOf(const std::string& s) {
    return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(s.data()), uInt(s.size())));
}

// One directory record with its member's content. Here size counts the uncompressed bytes and
// stored the bytes in the archive. Flag 1 means the member lies there as it is, 0 that it is a
// zlib stream.
struct Entry {
    std::string name;
    uint32_t size, stored, offset, crc;
    uint8_t flag, level;
    std::string data; // uncompressed
};

// Reads an archive back from its trailer, checking every size, offset and CRC on the way.
std::vector<Entry> readArchive(const std::string& file) {
    std::vector<Entry> out;
    EXPECT_GE(file.size(), exports::kArchiveTrailerSize);
    // EXPECT only records a failure and goes on, so this return keeps the unsigned subtraction
    // below from wrapping on a short file.
    if (file.size() < exports::kArchiveTrailerSize) return out;
    const size_t t = file.size() - exports::kArchiveTrailerSize;
    // The trailer opens with a CRC over everything before it: the members and the directory in its
    // compressed form.
    EXPECT_EQ(rd32(file, t), crcOf(file.substr(0, t)));
    const uint32_t count = rd32(file, t + 4);
    EXPECT_EQ(rd32(file, t + 8), 1u);
    const uint32_t dirSize = rd32(file, t + 12), dirOffset = rd32(file, t + 16);
    EXPECT_EQ(uint8_t(file[t + 20]), 1);
    EXPECT_EQ(file.substr(t + 21), std::string(15, '\0'));
    // The directory ends exactly where the trailer begins, with no gap between them.
    EXPECT_EQ(size_t(dirOffset) + dirSize, t);
    // The directory is a zlib stream too. Its inflated size isn't stored, but follows from the
    // member count times the fixed record size.
    const std::string dir =
        inflateAll(file.substr(dirOffset, dirSize), count * exports::kArchiveEntrySize);
    EXPECT_EQ(dir.size(), count * exports::kArchiveEntrySize);
    uint32_t expectedOffset = 0;
    // The second condition keeps the reads inside the directory when it inflated to fewer bytes
    // than the count promises.
    for (uint32_t i = 0; i < count && (i + 1) * exports::kArchiveEntrySize <= dir.size(); ++i) {
        const size_t e = i * exports::kArchiveEntrySize;
        Entry en;
        // A name is one length byte and its characters, padded with zeros to 512 bytes. For
        // "first.csv" byte 0 is 9, the name fills bytes 1 to 9, and 502 zeros follow.
        en.name = dir.substr(e + 1, uint8_t(dir[e]));
        EXPECT_EQ(dir.substr(e + 1 + en.name.size(), 511 - en.name.size()),
                  std::string(511 - en.name.size(), '\0'));
        en.size = rd32(dir, e + 512);
        en.stored = rd32(dir, e + 516);
        en.offset = rd32(dir, e + 520);
        en.crc = rd32(dir, e + 524);
        en.flag = uint8_t(dir[e + 528]);
        en.level = uint8_t(dir[e + 529]);
        EXPECT_EQ(dir.substr(e + 530, 2), std::string(2, '\0'));
        EXPECT_EQ(en.offset, expectedOffset); // members lie back to back from the start
        expectedOffset += en.stored;
        const std::string body = file.substr(en.offset, en.stored);
        en.data = en.flag == 1 ? body : inflateAll(body, en.size);
        EXPECT_EQ(en.data.size(), en.size);
        // The CRC in the directory is that of the uncompressed content, so it is compared after
        // inflating.
        EXPECT_EQ(crcOf(en.data), en.crc);
        out.push_back(en);
    }
    EXPECT_EQ(expectedOffset, dirOffset);
    return out;
}

std::string randomBytes(size_t n) {
    // With a fixed seed, mt19937 gives the same sequence on each run, so whether the noise shrinks
    // can't change from run to run.
    std::mt19937 gen(7);
    std::string s(n, '\0');
    for (char& c : s)
        c = char(gen());
    return s;
}

} // namespace

TEST(U2CCsv, FieldRules) {
    // An empty field is written as two quotes. Commas, quotes and line breaks force quoting, and
    // inner quotes are doubled. A line feed becomes 0x0B and a carriage return is dropped, though
    // the field is still quoted. The expected text for "line" is split into two literals because
    // the b of "break" is a hex digit and would be read as part of the \x0B escape.
    const std::pair<std::string, std::string> cases[] = {
        {"", "\"\""},
        {"Arte", "Arte"},
        {" ", " "},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"q\", c", "\"\"\"q\"\", c\""},
        {"line\r\nbreak", "\"line\x0B"
                          "break\""},
        {"lf\nonly", "\"lf\x0Bonly\""},
        {"cr\ronly", "\"cronly\""},
        {"T\xC3\xA9l\xC3\xA9", "T\xC3\xA9l\xC3\xA9"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(exports::csvField(in), out) << in;
}

TEST(U2CCsv, TextHasByteOrderMarkAndCrLfLines) {
    exports::TextTable t = {{"", "a", "0"}, {"", "", ""}};
    EXPECT_EQ(exports::csvText(t), "\xEF\xBB\xBF\"\",a,0\r\n\"\",\"\",\"\"\r\n");
    // A table without rows still gets the byte order mark, but no line end.
    EXPECT_EQ(exports::csvText({}), "\xEF\xBB\xBF");
}

TEST(U2CArchive, MembersDirectoryAndTrailer) {
    const std::string text(5000, 'x');           // shrinks
    const std::string noise = randomBytes(3000); // does not shrink
    const std::string archive =
        exports::packArchive({{"first.csv", text}, {"noise.bin", noise}, {"empty", ""}});
    std::vector<Entry> e = readArchive(archive);
    ASSERT_EQ(e.size(), 3u);

    EXPECT_EQ(e[0].name, "first.csv");
    EXPECT_EQ(e[0].data, text);
    EXPECT_EQ(e[0].flag, 0);
    // The level byte is 3 although the stream matches zlib level 9 below, so it can't be handed to
    // compress2 to make the stream again.
    EXPECT_EQ(e[0].level, 3);
    EXPECT_LT(e[0].stored, e[0].size);
    // A zlib stream at level 9: header 78 DA, exactly as compress2 makes it.
    std::string expected(compressBound(uLong(text.size())), '\0');
    uLongf n = uLongf(expected.size());
    compress2(reinterpret_cast<Bytef*>(expected.data()), &n,
              reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()), 9);
    expected.resize(n);
    // The first member starts at offset 0, so the archive must open with this very stream.
    EXPECT_EQ(archive.substr(0, e[0].stored), expected);

    EXPECT_EQ(e[1].name, "noise.bin");
    EXPECT_EQ(e[1].flag, 1);
    EXPECT_EQ(e[1].level, 0);
    EXPECT_EQ(e[1].stored, e[1].size);
    EXPECT_EQ(archive.substr(e[1].offset, e[1].stored), noise);

    EXPECT_EQ(e[2].flag, 1); // an empty file never shrinks
    EXPECT_EQ(e[2].size, 0u);

    // The count lies four bytes into the 36-byte trailer: 36 - 4 = 32 from the end.
    EXPECT_EQ(rd32(archive, archive.size() - 32), 3u);
    // The length byte of a name holds at most 255; 256 would wrap to 0, so the packer must refuse
    // it.
    EXPECT_THROW(exports::packArchive({{std::string(256, 'n'), "x"}}), std::length_error);
}

TEST(U2CFile, ThreeTablesAsCsvMembersInOrder) {
    test::Builder b;
    int s = b.addSatellite("Astra", 192, 2);
    int t = b.addTransponder(s, 11494000, 0, 22000, 5);
    b.addChannel(s, t, test::channelSpec("Caf\xE9, \"Bar\""));
    // Service type 17 is left out under the default options, so the channel table below has one
    // channel only.
    b.addChannel(s, t, test::channelSpec("HD", 17));

    exports::U2CFile file = exports::buildU2CFile(b.db, {});
    EXPECT_FALSE(file.notConverted);
    std::vector<Entry> e = readArchive(file.bytes);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].name, "e_SatList.csv");
    EXPECT_EQ(e[1].name, "e_TpList.csv");
    EXPECT_EQ(e[2].name, "e_TR.csv");
    exports::U2CTables tables = exports::buildU2CTables(b.db, {});
    EXPECT_EQ(e[0].data, exports::csvText(tables.satellites));
    EXPECT_EQ(e[1].data, exports::csvText(tables.transponders));
    EXPECT_EQ(e[2].data, exports::csvText(tables.channels));

    // Eighteen empty fields: one pair of quotes, then 17 more, each after a comma. This is the row
    // that opens the channel table.
    const std::string empty18 = "\"\"" + [] {
        std::string s;
        for (int i = 1; i < 18; ++i)
            s += ",\"\"";
        return s;
    }();
    EXPECT_EQ(e[2].data, "\xEF\xBB\xBF" + empty18 +
                             "\r\n"
                             "TV,\"Caf\xC3\xA9, \"\"Bar\"\"\", ,1,0,0,Provider,Astra,11494-22000 "
                             "H-2/3,256,257,100,0,1,"
                             "ENG,\"\",\"\",\"\"\r\n");
    // Here the empty row comes last, while in the channel table it comes first.
    EXPECT_EQ(e[1].data, "\xEF\xBB\xBF\"\",11494 H 22000,0,0,11494,H,22000,2/3,DVB-S,qpsk\r\n"
                         "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");

    exports::U2COptions all;
    all.excludeHD = false;
    EXPECT_NE(readArchive(exports::buildU2CFile(b.db, all).bytes)[2].data, e[2].data);
}

TEST(U2CFile, NoTransponderGivesOneLineWithFieldThreeZero) {
    test::Builder b;
    b.addSatellite("Empty");
    std::vector<Entry> e = readArchive(exports::buildU2CFile(b.db, {}).bytes);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[1].data, "\xEF\xBB\xBF\"\",\"\",\"\",0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
}

TEST(U2CFile, SaveWritesWholeOrNothing) {
    QTemporaryDir dir;
    test::Builder b;
    int s = b.addSatellite("Astra");
    b.addTransponder(s, 0); // skipped: the caller is told
    const QString path = dir.filePath("out.u2c");
    // The target already exists, so a successful save has to replace its three bytes.
    test::writeFile(path, {1, 2, 3});

    exports::U2COutcome ok = exports::saveU2CFile(b.db, {}, path);
    EXPECT_EQ(ok.status, exports::U2CStatus::Saved);
    EXPECT_TRUE(ok.error.isEmpty());
    EXPECT_TRUE(ok.notConverted);
    std::vector<uint8_t> written = test::readFile(path);
    // The saved file is compared with a second build, which works only as long as equal input
    // gives equal bytes.
    EXPECT_EQ(std::string(written.begin(), written.end()), exports::buildU2CFile(b.db, {}).bytes);

    // The folder "missing" isn't there, so the file can't be created.
    const QString blocked = dir.filePath("missing/out.u2c");
    exports::U2COutcome failed = exports::saveU2CFile(b.db, {}, blocked);
    EXPECT_EQ(failed.status, exports::U2CStatus::WriteFailed);
    EXPECT_FALSE(failed.error.isEmpty());
    EXPECT_FALSE(QFile::exists(blocked));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.u2c"});
}

TEST(U2CFile, NeedsASatelliteAndNamesTheFileOnSuccess) {
    test::Builder b;
    // Both conditions are needed: the flag alone fails without a satellite, and a satellite alone
    // fails without the flag.
    EXPECT_FALSE(exports::canExportU2C(true, b.db));
    b.addSatellite("A");
    EXPECT_FALSE(exports::canExportU2C(false, b.db));
    EXPECT_TRUE(exports::canExportU2C(true, b.db));
    EXPECT_EQ(exports::u2cSavedText("C:/x.u2c", "are successfully saved."),
              "C:/x.u2c are successfully saved.");
}
