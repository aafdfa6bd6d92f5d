// teshhd-cli list: the main list of a container printed as text, and the load's effects on it.
#include "support/builder.h"
#include "support/cli_run.h"

#include <QBuffer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace teshhd;

namespace {

using Result = test::CliText;

Result run(const QStringList& args) {
    return test::cliText(args);
}

// Astra (19.2E): t0 in use, t1 not in use. Channels: 0 "BBC One" (sid 0x00FF, video word
// 0xE0FF), 1 "   " (sid 1234), 2 "Radio été" radio, 3 "Ghost" on the unused transponder,
// 4 "" with a satId beyond the table. Favourites: list 1 {0}, list 2 {2, 2, 2}, list 3 {0}.
test::Builder fixture() {
    test::Builder b;
    int s = b.addSatellite("Astra", 192, 2);
    b.addTransponder(s, 10714000, 0, 22000, 8);
    b.db.transponder(s, 0).setWestEastFlag(2);
    b.addTransponder(s, 11000000, 1, 27500, 6);
    b.db.transponder(s, 1).setIsUsed(0);
    // One spec is reused, and each call adds it as it stands. Fields not set again carry over:
    // every channel has provider "BBC", and the type must go back to 1 after the radio.
    test::ChannelSpec c;
    c.name = "BBC One";
    c.provider = "BBC";
    c.serviceId = 0x00FF;
    b.addChannel(s, 0, c);
    // The top three bits are set on purpose: the listing must show this word as 00FF, without
    // them.
    b.db.channel(0).setVideopidWord(0xE0FF);
    c.name = "   ";
    c.serviceId = 1234;
    b.addChannel(s, 0, c);
    // \xE9 is é as a single Latin-1 byte; the listing must print it as UTF-8, \xC3\xA9.
    c.name = "Radio \xE9t\xE9";
    c.serviceType = 2;
    c.serviceId = 3;
    b.addChannel(s, 0, c);
    c.name = "Ghost";
    c.serviceType = 1;
    b.addChannel(s, 1, c);
    c.name = "";
    b.addChannel(s, 0, c);
    // Set after the channel is added, since addChannel takes a satellite of the table. With no row
    // in the list, this channel must keep its empty name through a load.
    b.db.channel(4).setSatId(200);
    b.setFavourites(0, {0});
    b.setFavourites(1, {2, 2, 2});
    b.setFavourites(2, {0});
    return b;
}

} // namespace

TEST(CliList, PrintsGroupsAndRows) {
    QTemporaryDir dir;
    const QString file = fixture().write(dir.path());
    // Ghost is counted but prints as an empty line, which is why the global list says 4 above
    // three filled rows. --sat counts from 1 while --tp is an index from 0, so "--sat 1 --tp 1"
    // picks Ghost's transponder. The favourites column repeats a list for each copy, hence "2, 2".
    // With --decimal, 0101 becomes 0257. Mode 14 prints the radio channel of list 2 even with the
    // tv page chosen.
    struct Case {
        const char* what;
        QStringList options;
        std::string want;
    } cases[] = {
        {"global list; the load's write-back left two copies in list 2",
         {},
         "#\tGlobal list - All satellites\t4\n"
         "0000\t \t \tBBC One\tBBC\t10714-H-22000 5/6 (E)\t00FF\t0101\t00FF\t0000\t1, "
         "3\tAstra\tTV\t0\t0\n"
         "0001\t \t \tNoName SID 1234\tBBC\t10714-H-22000 5/6 "
         "(E)\t04D2\t0101\t0100\t0000\t\tAstra\tTV\t0\t0\n"
         "0002\t \t \tRadio \xC3\xA9t\xC3\xA9\tBBC\t10714-H-22000 5/6 "
         "(E)\t0003\t0101\t0100\t0000\t2, 2\tAstra\tRA\t0\t0\n"
         "\n"},
        {"decimal, radio page",
         {"--decimal", "--page", "radio"},
         "#\tGlobal list - All satellites\t1\n"
         "0002\t \t \tRadio \xC3\xA9t\xC3\xA9\tBBC\t10714-H-22000 5/6 "
         "(E)\t00003\t0257\t0256\t0000\t2, 2\tAstra\tRA\t0\t0\n"},
        {"search text upper-cased as the search box does",
         {"--mode", "12", "--search", "bbc", "--rule", "0"},
         "#\tSearch: BBC\t1\n"
         "0000\t \t \tBBC One\tBBC\t10714-H-22000 5/6 (E)\t00FF\t0101\t00FF\t0000\t1, "
         "3\tAstra\tTV\t0\t0\n"},
        {"by transponder of the chosen satellite",
         {"--mode", "3", "--sat", "1", "--tp", "1"},
         "#\tAstra\t1\n\n"},
        {"free satellite slot chosen", {"--mode", "0", "--sat", "5"}, ""},
        {"favourites with the list as written back",
         {"--mode", "14", "--page", "tv"},
         "#\tFav 1:  [Favorites 1]\t1\n0000\t \t \tBBC One\tBBC\t10714-H-22000 5/6 "
         "(E)\t00FF\t0101\t00FF\t0000\t1, 3\tAstra\tTV\t0\t0\n"
         "#\tFav 2:  [Favorites 2]\t2\n"
         "0002\t \t \tRadio \xC3\xA9t\xC3\xA9\tBBC\t10714-H-22000 5/6 "
         "(E)\t0003\t0101\t0100\t0000\t2, 2\tAstra\tRA\t0\t0\n"
         "0002\t \t \tRadio \xC3\xA9t\xC3\xA9\tBBC\t10714-H-22000 5/6 "
         "(E)\t0003\t0101\t0100\t0000\t2, 2\tAstra\tRA\t0\t0\n"
         "#\tFav 3:  [Favorites 3]\t1\n0000\t \t \tBBC One\tBBC\t10714-H-22000 5/6 "
         "(E)\t00FF\t0101\t00FF\t0000\t1, 3\tAstra\tTV\t0\t0\n"
         "#\tFav 4:  [Favorites 4]\t0\n#\tFav 5:  [Favorites 5]\t0\n#\tFav 6:  [Favorites 6]\t0\n"
         "#\tFav 7:  [Favorites 7]\t0\n#\tFav 8:  [Favorites 8]\t0\n#\tFav 9:  [Favorites 9]\t0\n"
         "#\tFav 10:  [Favorites 10]\t0\n"},
    };
    // All cases read the same file, so list must not save its write-back: a second load of a saved
    // file would leave one copy in list 2, and the later cases expect "2, 2".
    for (const Case& c : cases) {
        Result r = run(QStringList{"list", file} + c.options);
        EXPECT_EQ(r.exit, 0) << c.what << r.err;
        EXPECT_EQ(r.out, c.want) << c.what;
    }
}

TEST(CliList, UsageErrorsAndRefusals) {
    QTemporaryDir dir;
    const QString file = fixture().write(dir.path());
    // Each line breaks one rule: a missing or extra file, a number out of range, a word where a
    // number belongs, an option without its value or an unknown option. Mode 2 is refused when
    // given alone.
    const QStringList bad[] = {
        {"list"},
        {"list", file, "--mode", "15"},
        {"list", file, "--mode", "2"},
        {"list", file, "--mode", "x"},
        {"list", file, "--page", "films"},
        {"list", file, "--rule", "3"},
        {"list", file, "--sat", "81"},
        {"list", file, "--tp", "200"},
        {"list", file, "--search"},
        {"list", file, "--colour", "red"},
        {"list", file, file},
    };
    for (const QStringList& args : bad)
        EXPECT_EQ(run(args).exit, 1) << args.join(' ').toStdString();

    // Only the first byte changes, so the refusal comes from the start of the file and not from
    // damaged contents.
    std::vector<uint8_t> bytes = fixture().file();
    bytes[0] = 'X';
    test::writeFile(dir.path() + "/bad.zcl", bytes);
    Result r = run({"list", dir.path() + "/bad.zcl"});
    EXPECT_EQ(r.exit, 2);
    EXPECT_EQ(r.err, "Error : Wrong file type...\nError file\n");
    // The command line is well formed here, so a missing file exits with 2 and not with the 1 of a
    // usage error.
    EXPECT_EQ(run({"list", dir.path() + "/missing.zcl"}).exit, 2);
}

TEST(CliList, LoadEffectsSurviveASave) {
    QTemporaryDir dir;
    const QString in = fixture().write(dir.path());
    const QString out = dir.path() + "/out.zcl";
    // resave loads IN and writes the result to OUT. The rest of the test reads OUT, so it stops
    // here on failure.
    ASSERT_EQ(run({"resave", in, out}).exit, 0);
    // Each load writes the lists back: three copies become two, and two become one.
    Result info = run({"info", in});
    // The array holds the entry counts of the ten lists. info loads the file itself, so it reports
    // 2 for list 2 although IN stores three copies.
    EXPECT_NE(info.out.find("\"favourites\":[1,2,1,0,0,0,0,0,0,0]"), std::string::npos) << info.out;
    info = run({"info", out});
    EXPECT_NE(info.out.find("\"favourites\":[1,1,1,0,0,0,0,0,0,0]"), std::string::npos) << info.out;

    // OUT is read with readContainer because info would run the load's write-back again and show
    // one entry. This way the two copies that resave stored can be seen.
    std::vector<uint8_t> bytes = test::readFile(out);
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    // QBuffer works on the array it is given and does not copy it, so data has to outlive the
    // buffer.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    Database db;
    HeaderInfo header;
    ASSERT_FALSE(readContainer(buffer, db, header).has_value());
    EXPECT_EQ(db.channel(1).servicename(), "NoName SID 1234"); // filled row: named
    EXPECT_EQ(db.channel(3).servicename(), "Ghost");
    EXPECT_EQ(db.channel(4).servicename(), ""); // no row: left alone
    ASSERT_EQ(db.favourite(1).count(), 2);
    EXPECT_EQ(db.favourite(1).entry(0), 2);
    EXPECT_EQ(db.favourite(1).entry(1), 2);
    // Past the last of the two entries the list reads -1, so the third copy is really gone and not
    // just left out of the count.
    EXPECT_EQ(db.favourite(1).entry(2), -1);
}
