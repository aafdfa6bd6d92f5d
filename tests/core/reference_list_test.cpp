// The reference list: what it reads, what it refuses (with the line), what it writes, and the
// files it is read from and written to.
#include "base/message.h"
#include "document/file_commands.h"
#include "reference/reference_file.h"
#include "reference/reference_list.h"
#include "support/builder.h"
#include "support/documents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

using namespace teshhd;

namespace {

const std::string kHeading = std::string(kReferenceListHeading) + "\n";

// Starts with one channel in the reference, so that a reader that clears or half fills it before
// refusing is noticed. Text that is accepted gives "(read)", which matches no expected message.
std::string refusalOf(const std::string& text) {
    Reference ref;
    ref.channels.resize(1);
    const Reference before = ref;
    const std::optional<Message> error = readReferenceList(text, ref);
    EXPECT_TRUE(ref == before) << "a refused list changes nothing";
    return error ? renderMessage(*error) : std::string("(read)");
}

TEST(ReferenceList, RefusesWhatItCannotReadNamingTheLine) {
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    const std::string ok = "1;One;19.2E;10714;H;22000;10;0;\n";
    const std::vector<Case> cases = {
        {"wrong heading", "# kept\nnumber;name;satellite\n",
         "line 2: the heading must be " + std::string(kReferenceListHeading)},
        {"no heading", "# only a comment\n",
         "line 2: the heading line is missing; it must be " + std::string(kReferenceListHeading)},
        {"field count", kHeading + ok + "2;Two;19.2E;10714;H;22000;11;0\n",
         "line 3: 9 fields expected, 8 found"},
        {"polarisation", kHeading + "1;One;19.2E;10714;X;22000;10;0;\n",
         "line 2: the polarisation \"X\" is not H, V, L or R"},
        {"number repeated", kHeading + ok + "\n7;Two;13E;;;;;0;\n1;Three;13E;;;;;0;\n",
         "line 5: number 1 was given on line 2 already"},
        {"number not a number", kHeading + "x;One;13E;;;;;0;\n",
         "line 2: the number \"x\" is not a whole number from 1"},
        {"list 11", kHeading + "1;One;19.2E;10714;H;22000;10;0;1:1 11:2\n",
         "line 2: list 11 does not exist (lists 1 to 10)"},
        {"title of list 11", "#title;11;Late\n" + kHeading,
         "line 1: list 11 does not exist (lists 1 to 10)"},
        {"place beyond 500", kHeading + "1;One;13E;;;;;0;2:501\n",
         "line 2: place 501 of list 2 is beyond the 500 places of a list"},
        {"place repeated", kHeading + "1;One;13E;;;;;0;2:4\n2;Two;13E;;;;;0;2:4\n",
         "line 3: place 4 of list 2 was given on line 2 already"},
        {"not a place", kHeading + "1;One;13E;;;;;0;2-4\n",
         "line 2: \"2-4\" is not a favourite place N:K (list N, place K)"},
        {"position key", kHeading + "1;One;19.2X;10714;H;22000;10;0;\n",
         "line 2: \"19.2X\" is no satellite position (such as 19.2E, 13E, 0.8W or 0N)"},
        {"position with two decimals", kHeading + "1;One;19.25E;;;;;0;\n",
         "line 2: \"19.25E\" is no satellite position (such as 19.2E, 13E, 0.8W or 0N)"},
        {"transponder half given", kHeading + "1;One;19.2E;10714;;22000;10;0;\n",
         "line 2: frequency, polarisation and symbol rate are given together or not at all"},
        {"transponder without satellite", kHeading + "1;One;;10714;H;22000;10;0;\n",
         "line 2: a transponder needs its satellite"},
        {"symbol rate", kHeading + "1;One;19.2E;10714;H;70000;10;0;\n",
         "line 2: the symbol rate \"70000\" is not a whole number from 0 to 65535"},
        {"service id", kHeading + "1;One;19.2E;;;;65536;0;\n",
         "line 2: the service id \"65536\" is not a whole number from 0 to 65535"},
        {"lock", kHeading + "1;One;19.2E;;;;;yes;\n", "line 2: the lock \"yes\" is not 0 or 1"},
        {"a long value cut in the message",
         kHeading + "1;One;19.2E;;;;;" + std::string(50, 'y') + ";\n",
         "line 2: the lock \"" + std::string(40, 'y') + "...\" is not 0 or 1"},
        {"name outside Windows-1252", kHeading + "1;Канал;19.2E;;;;;0;\n",
         "line 2: the name \"Канал\" holds a character Windows-1252 does not have"},
        {"name too long", kHeading + "1;" + std::string(34, 'n') + ";19.2E;;;;;0;\n",
         "line 2: the name \"" + std::string(34, 'n') +
             "\" is longer than the 33 characters a name holds"},
        {"title outside Windows-1252", "#title;2;日本\n" + kHeading,
         "line 1: the title \"日本\" holds a character Windows-1252 does not have"},
        {"title given twice", "#title;2;A\n#title;2;B\n" + kHeading,
         "line 2: the title of list 2 was given on line 1 already"},
        {"not UTF-8", kHeading + ok + "2;Caf\xE9;13E;;;;;0;\n", "line 3: the text is not UTF-8"},
        {"quote not closed", kHeading + "1;\"One;13E;;;;;0;\n2;Two;13E;;;;;0;\n",
         "line 2: a quoted field is not closed"},
        {"text behind a closing quote", kHeading + "1;\"One\"x;13E;;;;;0;\n",
         "line 2: text follows the closing quote of a field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusalOf(c.text), c.message);
    }

    // More channels than a database holds.
    std::string big = kHeading;
    for (int i = 1; i <= 10001; ++i)
        big += std::to_string(i) + ";C;13E;;;;;0;\n";
    EXPECT_EQ(refusalOf(big), "line 10002: more than 10,000 channels, which no database holds");
}

TEST(ReferenceList, ReadsWhatTextEditorsAndSpreadsheetsWrite) {
    // A BOM, CR LF line ends, comments, quoted fields, numbers with gaps in any order, blanks
    // around numbers, places in any order, a line naming only a name and a satellite, and
    // the last line without its line end.
    const std::string text = "\xEF\xBB\xBF# kept after the scan of May\r\n"
                             "#title;2;\"Evening; late\"\r\n" +
                             std::string(kReferenceListHeading) +
                             "\r\n"
                             "\r\n"
                             "30;\"Say \"\"hi\"\"\";0.8w;11216;v;24500; 5 ;1;2:2\r\n"
                             "#a comment between the lines\r\n"
                             "7;Caf\xC3\xA9 \xE2\x82\xAC;19.2E;10714;H;22000;10;0;2:1 1:3\r\n"
                             "12;\"Two\nlines\";0N;;;;;0;\r\n"
                             "9;Only a name;13E;;;;;0;";
    Reference ref;
    ASSERT_FALSE(readReferenceList(text, ref));
    // Neither the blank line nor the comment makes a channel, and the line break inside the quotes
    // does not split number 12 in two.
    ASSERT_EQ(ref.channels.size(), 4u);
    // In the order of their numbers: 7, 9, 12, 30.
    EXPECT_EQ(ref.channels[0].name, "Caf\xE9 \x80");
    EXPECT_EQ(ref.channels[1].name, "Only a name");
    EXPECT_EQ(ref.channels[2].name, "Two\nlines");
    EXPECT_EQ(ref.channels[3].name, "Say \"hi\"");
    // Each position is kept once, in the order the sorted channels first use it: 7 brings 19.2E, 9
    // brings 13E, 12 brings 0N, 30 brings 0.8W. The low 16 bits are tenths of a degree and the
    // direction is above them, 2 for E and 1 for W.
    EXPECT_EQ(ref.satellites,
              (std::vector<uint64_t>{192 | (2ull << 16), 130 | (2ull << 16), 0, 8 | (1ull << 16)}));
    const ReferenceChannel& first = ref.channels[0];
    EXPECT_TRUE(first.hasTransponder && first.hasServiceId);
    EXPECT_EQ(first.mhz, 10714u);
    EXPECT_EQ(first.pol, 0u);
    EXPECT_EQ(first.symbolRate, 22000);
    EXPECT_EQ(first.serviceId, 10);
    EXPECT_EQ(first.lock, 0);
    const ReferenceChannel& last = ref.channels[3];
    // Written as a small v: polarisation letters are read in either case, like the w of 0.8w.
    EXPECT_EQ(last.pol, 1u);
    EXPECT_EQ(last.serviceId, 5);
    // A lock is 0 or 1 in the text and 0 or 255 in the reference.
    EXPECT_EQ(last.lock, 255);
    const ReferenceChannel& onlyName = ref.channels[1];
    // An index into ref.satellites, where 1 is 13E.
    EXPECT_EQ(onlyName.satellite, 1);
    EXPECT_FALSE(onlyName.hasTransponder || onlyName.hasServiceId);
    // The list gives this channel place 3 with nothing at 1 and 2. Places just set the order, so
    // it becomes the first and only entry.
    EXPECT_EQ(ref.favourites[0], (std::vector<int>{0}));
    // Entries are channel indexes in number order: number 7 is index 0 at place 1, number 30 is
    // index 3 at place 2.
    EXPECT_EQ(ref.favourites[1], (std::vector<int>{0, 3}));
    EXPECT_EQ(ref.titles[1], "Evening; late");
    // A list without a title line has no title at all, which is different from an empty one.
    EXPECT_FALSE(ref.titles[0]);

    // Written and read again, nothing changes.
    Reference again;
    ASSERT_FALSE(readReferenceList(referenceListText(ref), again));
    EXPECT_EQ(again, ref);
}

TEST(ReferenceList, WritesOneLinePerChannelAndLeavesEmptyWhatItCannotName) {
    Reference ref;
    // The third satellite has direction 5, for which the text has no letter.
    ref.satellites = {192 | (2ull << 16), 8 | (1ull << 16), 100 | (5ull << 16)};
    // Frequency and symbol rate are set even when tp is false, so empty fields in the output show
    // that the writer goes by hasTransponder and not by the values.
    auto channel = [](int sat, bool tp, uint32_t pol, std::string name, uint8_t lock) {
        ReferenceChannel c;
        c.satellite = sat;
        c.hasTransponder = tp;
        c.mhz = 10714;
        c.pol = pol;
        c.symbolRate = 22000;
        c.hasServiceId = true;
        c.serviceId = 10;
        c.name = std::move(name);
        c.lock = lock;
        return c;
    };
    // Polarisation 3 is written R, but 7 has no letter, and since the three transponder fields go
    // together, frequency and symbol rate are left empty too. The odd direction empties the
    // satellite and with it the transponder, which cannot be read back without one. A lock of 18
    // is written 1, so reading it again would give 255: the text keeps whether a channel is
    // locked, not the value.
    ref.channels = {channel(0, true, 3, "Semi;colon", 18), channel(1, true, 7, "Odd pol", 0),
                    channel(2, true, 0, "Odd direction", 0),
                    channel(-1, false, 0, "No \"satellite\"", 0),
                    channel(0, false, 0, "Unassigned \x81\x9D", 255)};
    ref.channels[3].hasServiceId = false;
    // Channel indexes in list order: index 1 gets place 1 and index 0 place 2, so the lines show
    // 1:1 at the second channel and 1:2 at the first.
    ref.favourites[0] = {1, 0};
    ref.favourites[9] = {1};
    ref.titles[0] = "Favourites";
    ref.titles[9] = "Caf\xE9";
    EXPECT_EQ(referenceListText(ref), "#title;1;Favourites\n"
                                      "#title;10;Caf\xC3\xA9\n" +
                                          kHeading +
                                          "1;\"Semi;colon\";19.2E;10714;R;22000;10;1;1:2\n"
                                          "2;Odd pol;0.8W;;;;10;0;1:1 10:1\n"
                                          "3;Odd direction;;;;;10;0;\n"
                                          "4;\"No \"\"satellite\"\"\";;;;;;0;\n"
                                          "5;Unassigned \xC2\x81\xC2\x9D;19.2E;;;;10;1;\n");
    // Bytes Windows-1252 leaves unassigned come back as they were.
    Reference back;
    // Bytes 0x81 and 0x9D are written as the code points of the same value, in two UTF-8 bytes
    // each, and must be turned back into single bytes.
    ASSERT_FALSE(readReferenceList(referenceListText(ref), back));
    EXPECT_EQ(back.channels[4].name, "Unassigned \x81\x9D");
}

// A small database: Astra with one transponder and two channels, list 1 holding the second.
test::Builder sample() {
    test::Builder b;
    b.addSatellite("Astra", 192, 2);
    b.addTransponder(0, 10714000, 0, 22000);
    b.addChannel(0, 0, test::channelSpec("One"));
    // Locked with 255, a value the text can carry, so the list and the container can give equal
    // references below.
    b.addChannel(0, 0, test::channelSpec("Two", 1, {}, 255));
    b.setFavourites(0, {1});
    return b;
}

TEST(ReferenceFile, ExportsAndLoadsContainersAndLists) {
    QTemporaryDir dir;
    const QString zcl = sample().write(dir.path(), "Saved.ZCL");
    Document doc;
    ASSERT_FALSE(test::openBytes(doc, test::readFile(zcl)));
    const QString list = dir.path() + "/kept.txt";
    ASSERT_FALSE(exportReferenceList(doc, list));
    QFile f(list);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compares the end of the file, from the heading on, and leaves open what title lines stand
    // before it.
    EXPECT_TRUE(f.readAll().endsWith(QByteArray(kReferenceListHeading.data()) +
                                     "\n1;One;19.2E;10714;H;22000;100;0;\n"
                                     "2;Two;19.2E;10714;H;22000;100;1;1:1\n"));

    Reference fromList, fromContainer;
    ASSERT_FALSE(loadReference(list, fromList));
    ASSERT_FALSE(loadReference(zcl, fromContainer)); // ".ZCL": a container, any case
    EXPECT_EQ(fromList, fromContainer);
    EXPECT_EQ(fromList.channels.size(), 2u);

    // A list that cannot be read: its line, nothing loaded.
    test::writeFile(dir.path() + "/bad.txt", {'x', '\n'});
    // A filled reference goes in, so a failed load that cleared it would be seen.
    Reference untouched = fromList;
    const std::optional<Refusal> bad = loadReference(dir.path() + "/bad.txt", untouched);
    ASSERT_TRUE(bad);
    // rfind with position 0 finds the text at the very start or not at all, so this asks for the
    // beginning of the message.
    EXPECT_EQ(renderMessage(bad->message).rfind("line 1: the heading must be", 0), 0u);
    EXPECT_EQ(untouched, fromList);
    // A container the editor refuses.
    test::writeFile(dir.path() + "/short.zcl", {'D', 'R', 'A', 'V'});
    // Four bytes are far too few for a container, and the extension keeps the file from being read
    // as a list.
    EXPECT_TRUE(loadReference(dir.path() + "/short.zcl", untouched));
    EXPECT_TRUE(loadReference(dir.path() + "/missing.txt", untouched));
}

TEST(ReferenceFile, RefusesAPipeOrAFolderAtOnce) {
    QTemporaryDir dir;
    const QString fifo = dir.path() + "/pipe.txt";
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    Reference ref;
    // Nobody writes to the pipe, so an ordinary open for reading would wait for good and hang the
    // test. The kind of file has to be checked before that.
    for (const QString& path : {fifo, dir.path()}) {
        const std::optional<Refusal> refused = loadReference(path, ref);
        ASSERT_TRUE(refused);
        EXPECT_NE(renderMessage(refused->message).find("is not a regular file"), std::string::npos);
    }
}

TEST(ReferenceFile, NeverWritesOverTheDatabaseAndKeepsTheOldFileOnFailure) {
    QTemporaryDir dir;
    const QString zcl = sample().write(dir.path(), "db.zcl");
    Document doc;
    ASSERT_FALSE(openContainer(doc, zcl));
    // Kept to show after all the attempts that the database file still has the same bytes.
    const std::vector<uint8_t> bytes = test::readFile(zcl);

    const QString link = dir.path() + "/link.txt";
    ASSERT_TRUE(QFile::link(zcl, link));
    const QString hard = dir.path() + "/hard.txt";
    // The leading :: is needed, as the local variable link hides the system call. A hard link has
    // a path of its own and resolves to no other, so comparing paths would not reveal that it is
    // the database.
    ASSERT_EQ(::link(QFile::encodeName(zcl).constData(), QFile::encodeName(hard).constData()), 0);
    // The first three name the open database itself. The last does not exist yet and is refused
    // for its extension, in any mix of cases. A true result is a refusal.
    for (const QString& out : {zcl, link, hard, dir.path() + "/other.Zcl"}) {
        SCOPED_TRACE(out.toStdString());
        EXPECT_TRUE(exportReferenceList(doc, out));
    }
    EXPECT_EQ(test::readFile(zcl), bytes);
    EXPECT_FALSE(QFile::exists(dir.path() + "/other.Zcl"));

    // A folder that does not exist: the reason is given, nothing is written.
    const QString nowhere = dir.path() + "/missing/list.txt";
    const std::optional<Refusal> failed = exportReferenceList(doc, nowhere);
    ASSERT_TRUE(failed);
    // The message has to name the target path, followed by a colon and the reason.
    EXPECT_NE(renderMessage(failed->message).find(nowhere.toStdString() + ": "), std::string::npos);
    EXPECT_FALSE(QFile::exists(nowhere));

    Document none;
    // With no database open there is nothing to export, and the refusal comes back in place of an
    // empty list.
    EXPECT_EQ(exportReferenceList(none, dir.path() + "/x.txt")->message.key, "opd1_0");
}

} // namespace
