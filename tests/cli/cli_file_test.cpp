// teshhd-cli info, resave and new: output, byte-exact saves, refusals and usage errors.
#include "i18n/catalogue.h"
#include "support/builder.h"
#include "support/cli_run.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>

using namespace teshhd;
using namespace teshhd::layout;
using teshhd::test::Builder;

namespace {

using Result = test::CliResult;
using test::cli;

// Start of the channel section in the file, behind the header and the satellite and transponder
// sections. The offsets of records and lists in the tests are added to it.
constexpr size_t kCh = kHeaderSize + kSatSectionSize + kTpSectionSize;

// Two satellites, TV and radio channels with a gap, a scrambled one, favourites.
Builder sample() {
    // Slots 1, 3 and 4 stay free, so code that takes the number of channels for the highest slot
    // would miss channel 5.
    Builder b;
    int a = b.addSatellite("Astra");
    int h = b.addSatellite("Hotbird", 130);
    int t = b.addTransponder(a);
    int u = b.addTransponder(h);
    b.addChannel(a, t, test::channelSpec("One"), 0);
    b.addChannel(a, t, test::channelSpec("Radio", 2), 2);
    b.addChannel(h, u, test::channelSpec("Crypt", 1, {0x0500}), 5);
    b.setFavourites(0, {5, 0});
    b.setFavourites(4, {2});
    return b;
}

TEST(CliInfo, PrintsTheDatabaseAsJson) {
    QTemporaryDir dir;
    std::vector<uint8_t> file = sample().file("ZEROZ-DU200");
    test::writeFile(dir.path() + "/a.zcl", file);
    // Just the stored checksum changes and the payload stays intact. The info command must still
    // read the file and report the mismatch instead of refusing it.
    bytes::wr32(&file[kHdrCrc], 0);
    test::writeFile(dir.path() + "/badcrc.zcl", file);

    const std::pair<const char*, bool> cases[] = {{"/a.zcl", true}, {"/badcrc.zcl", false}};
    for (auto [name, crcOk] : cases) {
        Result r = cli({"info", dir.path() + name});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_TRUE(r.err.isEmpty());
        EXPECT_TRUE(r.out.endsWith('\n'));
        // The whole object is on one line, so a script can read it as a single record.
        EXPECT_EQ(r.out.count('\n'), 1);
        QJsonObject o = QJsonDocument::fromJson(r.out).object();
        EXPECT_EQ(o["model"].toString(), "ZEROZ-DU200");
        EXPECT_EQ(o["satellites"].toInt(), 2);
        EXPECT_EQ(o["channels"].toInt(), 3);
        // "One" and "Crypt" are the two: scrambling does not take a channel out of the TV count.
        EXPECT_EQ(o["tv"].toInt(), 2);
        EXPECT_EQ(o["radio"].toInt(), 1);
        QJsonArray favs = o["favourites"].toArray();
        // All ten lists are reported, the empty ones too, so an array position is also the list
        // index.
        ASSERT_EQ(favs.size(), 10);
        EXPECT_EQ(favs[0].toInt(), 2);
        EXPECT_EQ(favs[4].toInt(), 1);
        EXPECT_EQ(favs[9].toInt(), 0);
        EXPECT_TRUE(o["crc_ok"].isBool());
        EXPECT_EQ(o["crc_ok"].toBool(), crcOk) << name;
    }
}

// The saved file is the loaded one with exactly the changes the load and the save make.
TEST(CliResave, WritesTheExpectedBytes) {
    QTemporaryDir dir;
    Builder b = sample();
    b.db.channel(2).setProviderCharSet(18); // the "new" mark ends with the save
    b.setFavourites(1, {0, 0, 0});          // a slot stored three times is saved twice
    b.db.channel(0).setEditedFlag(0x01);    // an in-use record keeps its edit mark
    std::vector<uint8_t> file = b.file("ZEROZ-DU200");
    // From here on the file differs from what a save writes: another leading tag, a nonzero value
    // at 48, filled bytes from 54 to 59 and a wrong checksum. The load has to accept all of it.
    std::memcpy(&file[0], "MIRT", 4);
    bytes::wr16(&file[48], 0x1234);
    std::memset(&file[54], 0xAB, 6);
    bytes::wr32(&file[kHdrCrc], 7);
    // The order lists as the file leaves them: empty, so the rebuild must fill them.
    const QString in = dir.path() + "/in.zcl";
    test::writeFile(in, file);

    // Starts as a copy of the input and gets one edit for each change that a save may make. What
    // is not edited must survive, such as the 0x1234 at 48 and the edit mark of channel 0.
    std::vector<uint8_t> expected = file;
    std::memcpy(&expected[0], "DRAV", 4);
    std::memset(&expected[54], 0, 6);
    // Channel 2 is the third record, so two record sizes are skipped to reach it; byte 34 of the
    // record goes from 18 to 2.
    expected[kCh + kChRecordsOffset + 2 * kChRecordSize + 34] = 2;
    // Second favourite list: one list size past the start of the lists.
    const size_t fav1 = kCh + kFavListsOffset + kFavListSize;
    // The count drops from 3 to 2. Entries are 16 bits wide, so the third one lies 4 bytes after
    // the list header and is marked free with 0xFFFF.
    bytes::wr16(&expected[fav1], 2);
    bytes::wr16(&expected[fav1 + kListHeaderSize + 4], 0xFFFF);
    const size_t tv = kCh + kTvListOffset;
    // The TV list is rebuilt from the channels in slot order: two entries, slots 0 and 5. The
    // radio list below gets the single slot 2.
    bytes::wr16(&expected[tv], 2);
    bytes::wr16(&expected[tv + kListHeaderSize], 0);
    bytes::wr16(&expected[tv + kListHeaderSize + 2], 5);
    const size_t radio = kCh + kRadioListOffset;
    bytes::wr16(&expected[radio], 1);
    bytes::wr16(&expected[radio + kListHeaderSize], 2);
    // Has to come after the other edits, because the checksum is computed from the payload they
    // change.
    test::fixCrc(expected);

    const QString out = dir.path() + "/out.zcl";
    // Ten bytes of an older file stand at the output path; the size check further down shows that
    // the save replaced them.
    test::writeFile(out, std::vector<uint8_t>(10, 1));
    Result r = cli({"resave", in, out});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_TRUE(r.out.isEmpty());
    std::vector<uint8_t> saved = test::readFile(out);
    ASSERT_EQ(saved.size(), expected.size());
    // Compares byte by byte to name the first offset that differs. The sizes are asserted equal
    // before, so the index stays in range for both.
    for (size_t i = 0; i < saved.size(); ++i)
        ASSERT_EQ(saved[i], expected[i]) << "byte " << i;

    // Saving the saved file again changes nothing.
    const QString again = dir.path() + "/again.zcl";
    ASSERT_EQ(cli({"resave", out, again}).exitCode, 0);
    // The second save thins the repeated favourite once more: {0, 0, 0} became {0, 0} at the first
    // save and becomes {0} now. Count and second entry are adjusted for that, and the rest must
    // stay as it was.
    std::vector<uint8_t> second = test::readFile(again);
    bytes::wr16(&expected[fav1], 1);
    bytes::wr16(&expected[fav1 + kListHeaderSize + 2], 0xFFFF);
    // The two edits changed the payload, so the expected checksum is computed again.
    test::fixCrc(expected);
    EXPECT_EQ(second, expected);
}

TEST(CliNew, TemplatesAndTheRefusedEmptyOne) {
    QTemporaryDir dir;
    // The option chooses a template, and the number is how many satellites it must bring.
    const std::pair<const char*, int> cases[] = {{"0", 57}, {"1", 47}};
    for (auto [option, sats] : cases) {
        const QString out = dir.path() + "/new" + option + ".zcl";
        Result r = cli({"new", option, out});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        std::vector<uint8_t> saved = test::readFile(out);
        ASSERT_EQ(saved.size(), kFileSize);
        // Twelve bytes are the eleven characters and the closing zero, so a longer model name
        // would not pass.
        EXPECT_EQ(std::memcmp(&saved[kHdrModel], "ZEROZ-VI100", 12), 0);
        EXPECT_EQ(bytes::rd32(&saved[kHdrCrc]), test::payloadCrcOf(saved));
        // The count is read straight from the file first and then through info, so an error shared
        // by writing and reading would still show.
        EXPECT_EQ(bytes::rd16(&saved[kHeaderSize + kSatCountOffset]), sats);
        Result info = cli({"info", out});
        QJsonObject o = QJsonDocument::fromJson(info.out).object();
        EXPECT_EQ(o["satellites"].toInt(), sats);
        EXPECT_EQ(o["channels"].toInt(), 0);
        EXPECT_TRUE(o["crc_ok"].toBool());
    }
    const QString out = dir.path() + "/new2.zcl";
    Result r = cli({"new", "2", out});
    // 2 is a valid choice that is refused when it runs, so the status is 2. The choice 3 in the
    // usage test is no valid value and gives 1.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(
        QString::fromUtf8(r.err).startsWith(i18n::Catalogue::builtIn().text("opd1_0") + "\n"));
    EXPECT_FALSE(QFile::exists(out));
}

TEST(CliRefusal, MessageAndTitleOnStandardError) {
    QTemporaryDir dir;
    // One good file is the base of the damaged ones, so each of them has a single defect and the
    // message can be tied to it.
    std::vector<uint8_t> file = sample().file();
    std::vector<uint8_t> tag = file;
    std::memcpy(&tag[8], "LUMOX", 5);
    test::writeFile(dir.path() + "/tag.zcl", tag);
    // Ends 100 bytes after the header, inside the satellite section.
    std::vector<uint8_t> shortSat(file.begin(), file.begin() + kHeaderSize + 100);
    test::writeFile(dir.path() + "/short.zcl", shortSat);
    test::writeFile(dir.path() + "/empty.zcl", {});
    // A single byte missing at the end is enough for a refusal.
    std::vector<uint8_t> shortCh(file.begin(), file.end() - 1);
    test::writeFile(dir.path() + "/shortch.zcl", shortCh);

    // Standard error is compared whole: the message on one line and its title on the next. The
    // titles differ between the cases, so the pairs must not be mixed up.
    const struct {
        QStringList args;
        const char* err;
    } cases[] = {
        {{"info", dir.path() + "/tag.zcl"}, "Error: Wrong file format.\nError file\n"},
        {{"info", dir.path() + "/short.zcl"}, "Bad signature of the data.\nErreur fichier\n"},
        {{"info", dir.path() + "/empty.zcl"}, "Error : Wrong file type...\nError file\n"},
        {{"info", dir.path() + "/missing.zcl"}, "Error : Don't open this file.\nError file\n"},
        {{"resave", dir.path() + "/shortch.zcl", dir.path() + "/out.zcl"},
         "Wrong version of the database of the channels\nFile Error\n"},
    };
    for (const auto& c : cases) {
        Result r = cli(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.err;
        EXPECT_EQ(r.err, QByteArray(c.err));
        EXPECT_TRUE(r.out.isEmpty());
    }
    // The refused resave must not leave an output file behind.
    EXPECT_FALSE(QFile::exists(dir.path() + "/out.zcl"));
}

TEST(CliUsage, ErrorsExitWithOne) {
    QTemporaryDir dir;
    const QString f = sample().write(dir.path());
    // Covers no command, an unknown one, missing and surplus arguments, and template choices
    // outside 0 to 2.
    const QStringList cases[] = {
        {},
        {"frobnicate"},
        {"info"},
        {"info", f, f},
        {"resave", f},
        {"new", "3", dir.path() + "/x.zcl"},
        {"new", "x", dir.path() + "/x.zcl"},
        {"new", "0"},
    };
    for (const auto& args : cases) {
        Result r = cli(args);
        EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
    // One check after the loop is enough, because none of the cases may create this file.
    EXPECT_FALSE(QFile::exists(dir.path() + "/x.zcl"));
}

// A named pipe given as the file is refused at once by every command that opens a file.
TEST(CliRefusal, NamedPipeIsNotRead) {
    QTemporaryDir dir;
    const QString pipe = dir.path() + "/pipe.zcl";
    // The pipe has no writer, and a normal open for reading would wait for one. The type of the
    // file must therefore be checked before it is read.
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    // Three commands share the same rule; resave also has a valid output path, so the pipe is the
    // one reason for its refusal.
    for (const QStringList& args :
         {QStringList{"info", pipe}, QStringList{"resave", pipe, dir.path() + "/o.zcl"},
          QStringList{"list", pipe}}) {
        Result r = cli(args); // waits at most a minute: a blocked read would fail here
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("is not a regular file")) << r.err.constData();
    }
}

// Usage errors name the option and what is wrong with it.
TEST(CliUsage, MessagesNameTheProblem) {
    QTemporaryDir dir;
    const QString f = sample().write(dir.path());
    const QString out = dir.filePath("out.zcl");
    // Numbers are read strictly: " 3" and "+3" are not whole numbers here, while "-1" is read as
    // one and then fails the range check. The two kinds of error have different messages, so a
    // case must name the right one.
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"frobnicate"}, "unknown command \"frobnicate\""},
        {{"list", f, "--sat", "abc"}, "--sat: \"abc\" is not a whole number"},
        {{"list", f, "--sat", "81"}, "--sat: 81 is out of range (0 to 80)"},
        {{"list", f, "--mode", " 3"}, "--mode: \" 3\" is not a whole number"},
        {{"list", f, "--mode", "+3"}, "--mode: \"+3\" is not a whole number"},
        {{"list", f, "--decimal=1"}, "--decimal takes no value"},
        {{"list", f, "--"}, "\"--\" is not an option of list"},
        {{"list", f, "--colour", "red"}, "list: unknown option --colour"},
        {{"list", f, "--mode"}, "--mode needs a value"},
        {{"list", f, "--rule", "1", "--rule", "2"}, "--rule is given more than once"},
        {{"info", f, f}, "info: unexpected argument"},
        {{"help", "frobnicate"}, "help: unknown command \"frobnicate\""},
        // Options that act only with favourites on name the option they need.
        {{"import", f, f, out, "--sat", "1", "--only-fav", "1"}, "--only-fav 1 needs --fav 1"},
        {{"import", f, f, out, "--sat", "1", "--fav-titles", "1"}, "--fav-titles 1 needs --fav 1"},
        {{"import", f, f, out, "--sat", "1", "--fav", "0", "--only-fav", "1"},
         "--only-fav 1 needs --fav 1"},
        {{"import", f, f, out, "--sat", "1", "--fav-copy", "1:2"}, "--fav-copy needs --fav 1"},
        // dedupe works on one satellite: its choice is 1 to 80, whatever is out of range.
        {{"dedupe", f, out, "--sat", "0"}, "--sat: 0 is out of range (1 to 80)"},
        {{"dedupe", f, out, "--sat", "-1"}, "--sat: -1 is out of range (1 to 80)"},
        {{"dedupe", f, out, "--sat", "81"}, "--sat: 81 is out of range (1 to 80)"},
        // An option followed by another option lacks its value, whatever comes after.
        {{"edit", f, out, "--lock", "--unlock", "1"},
         "--lock needs a value (--lock C,...); \"--unlock\" is an option"},
        {{"edit", f, out, "--lock", "--undo"},
         "--lock needs a value (--lock C,...); \"--undo\" is an option"},
        {{"edit", f, out, "--move-to-tp", "0:0", "--undo"}, "--move-to-tp needs two values"},
        {{"list", f, "--search", "--decimal"}, "write --search=VALUE"},
    };
    for (const auto& c : cases) {
        Result r = cli(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args.join(' ').toStdString();
        // Compares a part of the message, so the text around it may change without breaking the
        // test.
        EXPECT_TRUE(r.err.contains(c.says))
            << c.args.join(' ').toStdString() << ": " << r.err.constData();
        // Usage errors leave standard output empty, so a caller that pipes it gets no stray text.
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(out));
}

TEST(CliUsage, HelpAndVersionGoToStandardOutput) {
    // Help can be asked for as a command or as an option, with or without a command's name. Asking
    // is a success, so the text goes to standard output and the status is 0, unlike the usage
    // errors above.
    const QStringList asks[] = {
        {"--help"}, {"help"}, {"help", "list"}, {"list", "--help"}, {"--version"}};
    for (const QStringList& args : asks) {
        Result r = cli(args);
        EXPECT_EQ(r.exitCode, 0) << args.join(' ').toStdString();
        EXPECT_FALSE(r.out.isEmpty()) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << args.join(' ').toStdString();
    }
    // General help names the commands, and the help of one command describes its options.
    EXPECT_TRUE(cli({"--help"}).out.contains("resave"));
    EXPECT_TRUE(cli({"help", "list"}).out.contains("--search TEXT"));
    EXPECT_TRUE(cli({"--version"}).out.startsWith("teshhd-cli 4.08"));
}

} // namespace
