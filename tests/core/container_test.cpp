// Container load and save: refusals, the staging load, header rules, carried bytes, write errors.
#include "document/file_commands.h"
#include "support/builder.h"
#include "support/failing_device.h"
#include "support/small_filesystem.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <functional>

using namespace teshhd;
using namespace teshhd::layout;
using teshhd::test::Builder;
using teshhd::test::FailingDevice;

namespace {

// Builds a container file in memory, damages or patterns chosen bytes, and runs it through
// openContainer and saveContainer to check the outcome. The load tests look at the refusal and at
// what the document still holds afterwards. The save tests compare the written bytes with the
// loaded ones, or make the target fail part way. loadBytes and saveBytes do this on memory
// buffers, while tests about paths, permissions and leftover files use a temporary folder or a
// small mounted file system. An empty optional from openContainer means the load succeeded, so
// ASSERT_FALSE is the success check.
constexpr size_t kSat = kHeaderSize;           // file offset of the satellite section
// The sections follow the header without gaps, so the start of one is also the end of the one
// before. The refusal table relies on this: kTp - 1 cuts the last byte of the satellite section,
// and kTp - 4 is its closing word.
constexpr size_t kTp = kSat + kSatSectionSize; // of the transponder section
constexpr size_t kCh = kTp + kTpSectionSize;   // of the channel section

// The favourite list names channel 1 before channel 0, so its order differs from the slot order.
// Several tests rely on exactly two channels being present.
Builder smallDatabase() {
    Builder b;
    int s = b.addSatellite("Astra");
    int t = b.addTransponder(s);
    b.addChannel(s, t, test::channelSpec("One"));
    b.addChannel(s, t, test::channelSpec("Two", 2));
    b.setFavourites(0, {1, 0});
    return b;
}

// The buffer reads from the local byte array, which therefore has to outlive the call. The name
// passed here becomes the document's file path, which a later test uses to see that a failed save
// did not change it.
std::optional<Refusal> loadBytes(Document& doc, const std::vector<uint8_t>& file,
                                 CrcCheck crc = CrcCheck::Verify) {
    QByteArray data(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return openContainer(doc, buffer, QStringLiteral("memory.zcl"), crc);
}

// The status check is an EXPECT because an ASSERT returns without a value and so cannot be used in
// a function that returns bytes. After a failed save the caller still gets whatever was written.
std::vector<uint8_t> saveBytes(Document& doc) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_EQ(saveContainer(doc, buffer).status, SaveStatus::Saved);
    return std::vector<uint8_t>(data.begin(), data.end());
}

// One row of the refusal table. The damage function receives a complete, loadable file and changes
// it in place. The name becomes part of the test name, so it must be unique and hold only letters,
// digits and underscores.
struct RefusalCase {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* message;
    const char* title;
};

const char* const kFileType = "Error : Wrong file type...\n";
const char* const kSatSig = "Bad signature of the data.\n";
const char* const kTpVersion = "Wrong version of the database of the transponders.\n";
const char* const kChVersion = "Wrong version of the database of the channels\n";

// The offset counts from the start of the file, not of a section. The lambda copies its values
// because it runs long after this function has returned.
auto put32(size_t off, uint32_t v) {
    return [=](std::vector<uint8_t>& f) { bytes::wr32(&f[off], v); };
}
auto cutTo(size_t size) {
    return [=](std::vector<uint8_t>& f) { f.resize(size); };
}

// The rows follow the file from front to back, and each one spoils a single thing, so the parts
// before it still pass their checks. For example, "length" stores 3777809, one more than the
// payload size of 3777808. A section that is cut short and one with a wrong marker can share a
// message but differ in the title, as "satshort" and "satmagic" do; for the channel section both
// are the same. The stale CRC plays no part, since a wrong CRC alone does not refuse a file.
const RefusalCase kRefusals[] = {
    {"empty", cutTo(0), kFileType, "Error file"},
    {"magic", [](auto& f) { std::memcpy(&f[0], "DRAW", 4); }, kFileType, "Error file"},
    {"tag5", [](auto& f) { std::memcpy(&f[8], "LUMOX", 5); }, "Error: Wrong file format.\n",
     "Error file"},
    {"tagcase", [](auto& f) { std::memcpy(&f[8], "lumo", 4); }, "Error: Wrong file format.\n",
     "Error file"},
    {"length", put32(32, 3777809), "Error ??? : ....\n", "Unknown error"},
    {"headeronly", cutTo(kHeaderSize), kSatSig, "Erreur fichier"},
    {"satshort", cutTo(kTp - 1), kSatSig, "Erreur fichier"},
    {"satmagic", put32(kSat, 0x6A720002), kSatSig, "File Error"},
    {"satversion", put32(kSat + 4, 4), kSatSig, "File Error"},
    {"satend", put32(kTp - 4, 0), kSatSig, "File Error"},
    {"tpshort", cutTo(kCh - 1), "Transponder data corrupted.\n", "Erreur fichier"},
    {"tpmagic", put32(kTp, 0x6A720001), kTpVersion, "File Error"},
    {"tpversion", put32(kTp + 4, 6), kTpVersion, "File Error"},
    {"tpend", put32(kCh - 4, 0), kTpVersion, "File Error"},
    {"chmagic", put32(kCh, 0), kChVersion, "File Error"},
    {"chversion", put32(kCh + 4, 4), kChVersion, "File Error"},
    {"chend", put32(kFileSize - 4, 0x6A720002), kChVersion, "File Error"},
    {"chshort", cutTo(kFileSize - 1), kChVersion, "File Error"},
    {"chheaderonly", cutTo(kCh + 8), kChVersion, "File Error"},
};

class Refused : public ::testing::TestWithParam<RefusalCase> {};

// Every refusal gives its message and title and leaves the open document as it was.
TEST_P(Refused, MessageAndTitleAndDocumentUntouched) {
    QTemporaryDir dir;
    // The document first holds a different database with another model name, so any part of the
    // damaged file that leaked into it would show up in the comparisons below.
    Builder before;
    int s = before.addSatellite("Before");
    before.addChannel(s, before.addTransponder(s));
    Document doc;
    const QString previous = before.write(dir.path(), "before.zcl", "ZEROZ-DU200");
    ASSERT_FALSE(openContainer(doc, previous));
    // These are copies, taken before the refused load, so they keep the old state even if the load
    // were to write into the document.
    const Database db = doc.db();
    const HeaderBytes header = doc.header().header;

    std::vector<uint8_t> file = smallDatabase().file();
    GetParam().damage(file);
    const QString path = dir.path() + "/damaged.zcl";
    test::writeFile(path, file);
    auto refused = openContainer(doc, path);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message.key, GetParam().message);
    EXPECT_EQ(refused->title.key, GetParam().title);
    EXPECT_TRUE(doc.loaded());
    EXPECT_EQ(doc.filePath(), previous);
    EXPECT_EQ(doc.modelText(), "(Model: ZEROZ-DU200)");
    EXPECT_EQ(doc.header().header, header);
    EXPECT_TRUE(doc.db() == db);
}

// The generator names each test after its row, so a failure reads as "satend" or "chshort" instead
// of an index.
INSTANTIATE_TEST_SUITE_P(Load, Refused, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// A pipe would make the read wait for ever; a folder or a pipe is refused before any read.
TEST(Load, NotARegularFileIsRefusedAtOnce) {
    QTemporaryDir dir;
    const QString pipe = dir.path() + "/pipe.zcl";
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    for (const QString& path : {pipe, dir.path()}) {
        Document doc;
        auto refused = openContainer(doc, path);
        ASSERT_TRUE(refused) << path.toStdString();
        EXPECT_EQ(refused->title.key, "Error file");
        // Only a part of the rendered text is compared.
        EXPECT_NE(renderMessage(refused->message).find("is not a regular file"), std::string::npos);
        EXPECT_FALSE(doc.loaded());
    }
}

// A save into a full file system names the system's reason and leaves the old file as it was.
TEST(Save, FullDiskNamesTheReasonAndKeepsTheOldFile) {
    test::SmallFileSystem fs(5 * 1024 * 1024);
    if (!fs.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    const QString mountPoint = fs.path();

    // The file takes 3777872 of 5242880 bytes, so a second copy beside it does not fit.
    // Overwriting the old file in place would fit, so the failure expected for the existing target
    // shows that the save needs room for both at once.
    Builder b = smallDatabase();
    const QString target = b.write(mountPoint, "old.zcl"); // 3.7 MB of the 5 MB
    const std::vector<uint8_t> old = test::readFile(target);
    Document doc;
    ASSERT_FALSE(loadBytes(doc, b.file()));
    {
        // The edit marks the document as modified, and the braces end the scope before the first
        // save. The last check of this test then shows that a failed save does not clear that
        // mark.
        EditScope scope(doc, "Lock");
        scope.db().channel(0).setMinage(255);
    }
    for (const QString& path : {target, mountPoint + "/new.zcl"}) {
        SaveOutcome outcome = saveContainer(doc, path);
        EXPECT_EQ(outcome.status, SaveStatus::Failed);
        EXPECT_EQ(outcome.error, QStringLiteral("No space left on device")) << path.toStdString();
    }
    EXPECT_EQ(test::readFile(target), old);
    EXPECT_FALSE(QFile::exists(mountPoint + "/new.zcl"));
    EXPECT_TRUE(doc.modified());
}

TEST(Load, MissingFileIsNotOpenedAndNothingIsLoaded) {
    QTemporaryDir dir;
    Document doc;
    auto refused = openContainer(doc, dir.path() + "/missing.zcl");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message.key, "Error : Don't open this file.\n");
    EXPECT_EQ(refused->title.key, "Error file");
    EXPECT_FALSE(doc.loaded());
    // Opening a file for reading and writing can create it, so the refusal must also leave no
    // empty file behind.
    EXPECT_FALSE(QFile::exists(dir.path() + "/missing.zcl"));
    EXPECT_EQ(saveContainer(doc, dir.path() + "/out.zcl").status, SaveStatus::NoData);
}

TEST(Load, ReadOnlyFileIsNotOpened) {
    QTemporaryDir dir;
    const QString path = smallDatabase().write(dir.path());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // Permission bits do not stop root, so the test first tries the open itself and skips when it
    // succeeds. The file already exists at this point, so the probe creates nothing.
    QFile probe(path);
    if (probe.open(QIODevice::ReadWrite)) GTEST_SKIP() << "permissions do not bind this user";
    Document doc;
    auto refused = openContainer(doc, path);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message.key, "Error : Don't open this file.\n");
}

TEST(Load, TagIsComparedAsText) {
    std::vector<uint8_t> file = smallDatabase().file();
    // Eight bytes are copied: "LUMO", a NUL and "jun". The comparison ends at the NUL, so the rest
    // does not matter, whereas "LUMOX" in the refusal table has no NUL there and is refused.
    std::memcpy(&file[8], "LUMO\0junk", 8);
    Document doc;
    EXPECT_FALSE(loadBytes(doc, file));
    EXPECT_TRUE(doc.loaded());
    EXPECT_EQ(doc.db().channelCount(), 2u);
}

TEST(Load, BytesBehindTheContainerAreIgnored) {
    std::vector<uint8_t> file = smallDatabase().file();
    // The CRC still counts as right with 100 extra bytes, so they are left out of the checksum as
    // well as out of the load.
    file.resize(file.size() + 100, 0xEE);
    Document doc;
    EXPECT_FALSE(loadBytes(doc, file));
    EXPECT_EQ(doc.header().crcOk, true);
}

TEST(Save, MirtLoadsAndSavesAsDrav) {
    std::vector<uint8_t> file = smallDatabase().file();
    Document drav;
    ASSERT_FALSE(loadBytes(drav, file));
    // Only the first four bytes differ from the file loaded before, so both documents must save to
    // identical bytes.
    std::memcpy(&file[0], "MIRT", 4);
    Document doc;
    ASSERT_FALSE(loadBytes(doc, file));
    std::vector<uint8_t> saved = saveBytes(doc);
    EXPECT_EQ(std::memcmp(saved.data(), "DRAV", 4), 0);
    EXPECT_EQ(saved, saveBytes(drav));
}

TEST(Save, WrongCrcLoadsAndTheSaveWritesTheRightOne) {
    std::vector<uint8_t> file = smallDatabase().file();
    Document good;
    ASSERT_FALSE(loadBytes(good, file));
    EXPECT_EQ(good.header().crcOk, true);
    Document unchecked;
    // With the check skipped, crcOk stays empty instead of turning true or false, so callers have
    // three states to tell apart.
    ASSERT_FALSE(loadBytes(unchecked, file, CrcCheck::Skip));
    EXPECT_FALSE(unchecked.header().crcOk.has_value());

    // Flipping one bit guarantees a stored value that differs from the right one, whatever the
    // right one is.
    bytes::wr32(&file[kHdrCrc], bytes::rd32(&file[kHdrCrc]) ^ 0x10);
    Document doc;
    ASSERT_FALSE(loadBytes(doc, file));
    EXPECT_EQ(doc.header().crcOk, false);
    std::vector<uint8_t> saved = saveBytes(doc);
    ASSERT_EQ(saved.size(), kFileSize);
    EXPECT_EQ(bytes::rd32(&saved[kHdrCrc]), test::payloadCrcOf(saved));
}

TEST(Save, ModelIsKeptOnlyForDu200) {
    const std::pair<const char*, const char*> cases[] = {
        {"ZEROZ-DU200", "ZEROZ-DU200"},
        {"ZEROZ-VI100", "ZEROZ-VI100"},
        {"OTHER", "ZEROZ-VI100"},
        {"", "ZEROZ-VI100"},
    };
    for (auto [loaded, expected] : cases) {
        Document doc;
        ASSERT_FALSE(loadBytes(doc, smallDatabase().file(loaded)));
        EXPECT_EQ(doc.modelText(), std::string("(Model: ") + loaded + ")");
        std::vector<uint8_t> saved = saveBytes(doc);
        // The whole field is compared, zero padding included, so leftover characters of a longer
        // loaded name would be noticed.
        std::vector<uint8_t> model(kHdrModelSize, 0);
        std::memcpy(model.data(), expected, std::strlen(expected));
        EXPECT_TRUE(std::equal(model.begin(), model.end(), saved.begin() + kHdrModel)) << loaded;
        // The save also updates the header held by the document. After "OTHER" is loaded the text
        // shows "OTHER", and after the save it shows "ZEROZ-VI100".
        EXPECT_EQ(doc.modelText(), std::string("(Model: ") + expected + ")");
    }
}

// The saved header is the fresh one with the loaded header words; nothing else of the
// loaded header survives.
TEST(Save, HeaderIsRebuiltWithTheLoadedWords) {
    std::vector<uint8_t> file = smallDatabase().file();
    // The patterns cover bytes 4 to 7, 13 to 15 and 36 to 59. Of these only the six bytes from 48
    // to 53 may reach the saved file; the rest must come out as zero.
    test::fillPattern(&file[4], 4);
    test::fillPattern(&file[13], 3); // behind the NUL that ends "LUMO"
    test::fillPattern(&file[36], 24, 0x11);
    Document doc;
    ASSERT_FALSE(loadBytes(doc, file));
    std::vector<uint8_t> saved = saveBytes(doc);

    std::vector<uint8_t> expected(kHeaderSize, 0);
    std::memcpy(&expected[0], "DRAV", 4);
    std::memcpy(&expected[8], "LUMO", 4);
    std::memcpy(&expected[16], "ZEROZ-VI100", 11);
    bytes::wr32(&expected[32], 3777808);
    std::memcpy(&expected[48], &file[48], 6);
    bytes::wr32(&expected[60], test::payloadCrcOf(saved));
    EXPECT_EQ(std::vector<uint8_t>(saved.begin(), saved.begin() + kHeaderSize), expected);
    EXPECT_EQ(bytes::rd16(&saved[48]), bytes::rd16(&file[48]));
    EXPECT_NE(bytes::rd16(&saved[48]), 0xA1A1);
}

// Everything no one interprets, block 80 included, comes out of a load and a save unchanged:
// for a consistent database the whole payload is identical.
TEST(Save, CarriedBytesSurviveLoadAndSave) {
    Builder b;
    for (int k = 0; k < 3; ++k)
        b.addSatellite("Sat " + std::to_string(k), 100 + k);
    for (int k = 0; k < 3; ++k)
        for (int t = 0; t < 4; ++t)
            b.addTransponder(k, 10700000 + 1000 * uint32_t(t));
    // The six channels go to slots 0, 2, 4, 6, 8 and 10, leaving free slots between them. The
    // favourite lists below therefore name slots, not running numbers.
    for (int c = 0; c < 6; ++c)
        b.addChannel(c % 3, c % 4, test::channelSpec("Channel", uint8_t(c == 4 ? 10 : 1), {0x0500}),
                     2 * c);
    b.setFavourites(3, {10, 0, 4});
    b.setFavourites(7, {2});

    auto& sat = b.db.satSection();
    test::fillPattern(&sat[30], 6);
    sat[39] = 0x99;
    bytes::wr16(&sat[8042], 0xFFFF);
    // Each pair is an offset and a length inside one record. The ranges lie between the fields
    // that the test needs intact, so the patterns do not break the links between records.
    const std::pair<size_t, size_t> satReserved[] = {{41, 3}, {46, 2}, {53, 3},
                                                     {70, 6}, {77, 3}, {94, 6}};
    const std::pair<size_t, size_t> tpReserved[] = {{4, 4}, {22, 2}, {32, 4}, {40, 4}, {48, 28}};
    const std::pair<size_t, size_t> chCarried[] = {
        {70, 5},  {75, 1},  {78, 10}, {90, 2},  {95, 9},  {107, 77}, {186, 2},
        {194, 2}, {198, 1}, {200, 2}, {205, 1}, {207, 1}, {225, 3}};
    // Free slots are filled as well as used ones, and the seed changes with the slot. A save that
    // cleared free records or moved one to a neighbouring slot would change the bytes.
    for (int k = 0; k < kMaxSatellites; ++k)
        for (auto [off, n] : satReserved)
            test::fillPattern(b.db.satellite(k).data() + off, n, uint8_t(k));
    for (int k = 0; k < kBlockCount; ++k) {
        test::fillPattern(b.db.block(k).data() + 8, 4, uint8_t(k));
        for (int t = 0; t < kMaxTransponders; ++t)
            for (auto [off, n] : tpReserved)
                test::fillPattern(b.db.transponder(k, t).data() + off, n, uint8_t(k + t));
    }
    b.db.block(80).setDeliveryType(2);
    b.db.block(80).setTpCount(3);
    test::fillPattern(b.db.transponder(80, 1).data(), 78, 0x42);
    // The offset is the first word behind the last block: 8 + 81 * 18016 = 1459304.
    bytes::wr32(&b.db.tpSection()[1459304], 0xDEADBEEF);
    for (int c = 0; c < kMaxChannels; ++c)
        for (auto [off, n] : chCarried)
            test::fillPattern(b.db.channel(c).data() + off, n, uint8_t(c));
    for (int c : {0, 2, 4})
        b.db.channel(c).setEditedFlag(0xF3);

    // The lists as the rebuild makes them, so that nothing of the file is normalised.
    ChannelTableState state;
    // The rebuild runs on a copy, and only the bytes from the TV list up to the favourite lists
    // are taken back. Anything else it might change stays out of the input, so such a change would
    // still show in the final comparison.
    Database expectedDb = b.db;
    VerifyIntegrity(expectedDb, state);
    std::copy(expectedDb.chSection().begin() + kTvListOffset,
              expectedDb.chSection().begin() + kFavListsOffset,
              b.db.chSection().begin() + kTvListOffset);
    b.db.setChannelCount(6);
    const std::vector<uint8_t> file = b.file();

    Document doc;
    ASSERT_FALSE(loadBytes(doc, file));
    std::vector<uint8_t> saved = saveBytes(doc);
    ASSERT_EQ(saved.size(), file.size());
    // The header is left out because the save rebuilds it. An ASSERT stops at the first differing
    // byte; an EXPECT could print millions of failures.
    for (size_t i = kHeaderSize; i < file.size(); ++i)
        ASSERT_EQ(saved[i], file[i]) << "payload byte " << i - kHeaderSize;
}

TEST(Save, DeviceErrorsAreReported) {
    Document doc;
    ASSERT_FALSE(loadBytes(doc, smallDatabase().file()));
    // The limits stop the write before the first byte, inside the header, right behind it, right
    // behind the satellite section, and one byte before the end. The last one catches a save that
    // ignores the result of its final write.
    for (qint64 limit :
         {qint64(0), qint64(10), qint64(kHeaderSize), qint64(kTp), qint64(kFileSize - 1)}) {
        FailingDevice dev(limit);
        SaveOutcome outcome = saveContainer(doc, dev);
        EXPECT_EQ(outcome.status, SaveStatus::Failed) << limit;
        EXPECT_EQ(outcome.error, QStringLiteral("No space left on device")) << limit;
    }
    // Exactly the file size is enough, and the same document still saves after five failures.
    FailingDevice roomy(kFileSize);
    EXPECT_EQ(saveContainer(doc, roomy).status, SaveStatus::Saved);
}

TEST(Save, FailedFileSaveLeavesThePreviousFile) {
    QTemporaryDir dir;
    Document doc;
    ASSERT_FALSE(loadBytes(doc, smallDatabase().file()));

    EXPECT_EQ(saveContainer(doc, dir.path() + "/no/such/folder/out.zcl").status,
              SaveStatus::Failed);

    const QString path = dir.path() + "/out.zcl";
    const std::vector<uint8_t> previous(5000, 0x77);
    test::writeFile(path, previous);
    // A file size limit makes the write fail part way, whatever the user's permissions.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // One MiB is less than the 3777872 bytes of the file, so the write starts and then fails. Only
    // the soft limit is lowered, because an unprivileged process could not raise the hard limit
    // again.
    small.rlim_cur = 1 << 20;
    setrlimit(RLIMIT_FSIZE, &small);
    SaveOutcome outcome = saveContainer(doc, path);
    // The limit covers the whole process, so it is restored before any check runs and before the
    // last save, which needs the full size.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(outcome.status, SaveStatus::Failed);
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_EQ(test::readFile(path), previous);
    // The list must hold the old file alone, so a partly written temporary file has to be gone
    // too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.zcl"});
    EXPECT_EQ(doc.filePath(), QStringLiteral("memory.zcl"));

    ASSERT_EQ(saveContainer(doc, path).status, SaveStatus::Saved);
    EXPECT_EQ(test::readFile(path).size(), kFileSize);
    EXPECT_EQ(doc.filePath(), path);
}

TEST(Save, NothingLoadedOrNoSatelliteIsRefused) {
    QTemporaryDir dir;
    Document empty;
    EXPECT_EQ(saveContainer(empty, dir.path() + "/a.zcl").status, SaveStatus::NoData);
    Builder b;
    Document doc;
    // A database without satellites loads normally; only the save refuses it. Both refusals come
    // before any file is created, as the empty folder shows.
    ASSERT_FALSE(loadBytes(doc, b.file()));
    EXPECT_EQ(saveContainer(doc, dir.path() + "/b.zcl").status, SaveStatus::NoData);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

} // namespace
