// teshhd-cli update: a satellite updated from a saved page of the listing site, as the wizard
// updates it, then saved.
#include "document/file_commands.h"
#include "support/builder.h"
#include "support/cli_run.h"
#include "support/site_pages.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace teshhd;

namespace {

using Result = test::CliText;

Result run(const QStringList& args) {
    return test::cliText(args);
}

QString realPage() {
    return QString::fromStdString(test::site::realPagePath());
}

// Splits at newlines and keeps empty lines as empty strings. Text after the last newline is
// dropped, so "a\n\nb" gives "a" and "", and a log that ends in a newline gains no empty entry at
// the end.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // The search runs in the loop condition and leaves its hit in nl, which both the body and the
    // step to the next line then use.
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        out.push_back(text.substr(start, nl - start));
    return out;
}

// Compares whole lines, not parts of them, so trailing spaces count, as in "249 TV Channel(s)
// added ".
bool contains(const std::vector<std::string>& v, const std::string& line) {
    return std::find(v.begin(), v.end(), line) != v.end();
}

// Gives each test its own temporary folder and a database of four satellite slots without
// channels. The slots differ in what update should make of them: one at the position the pages
// list, one free, and two at other positions.
class CliUpdate : public ::testing::Test {
  protected:
    void SetUp() override {
        test::Builder b;
        // Positions are in tenths of a degree, so 282 is 28.2. The last argument is the side, 2
        // for east and 1 for west: Thor with 8 and 1 shows up as 0.8 W in the refusal further
        // down.
        b.addSatellite("Astra 2E/2F/2G", 282, 2); // slot 0, empty
        b.addSatellite("Hot Bird", 130, 2);       // slot 1
        // The slot is freed after the later slot numbers are spoken for: Thor still becomes slot
        // 2, and slot 1 lies inside the table without being in use.
        b.db.satellite(1).setDbStaus(0);          // a free slot inside the table
        b.addSatellite("Thor", 8, 1);             // slot 2
        b.addSatellite("Astra", 646, 1);          // slot 3, at 64.6 West
        in = b.write(dir.path(), "in.zcl");
        // Just a path, with no file behind it. The tests rely on this when they take the existence
        // of out as proof that a command saved something.
        out = dir.filePath("out.zcl");
    }
    QTemporaryDir dir;
    QString in, out;
};

TEST_F(CliUpdate, RealPageFillsAnEmptySatellite) {
    // Nothing creates this folder beforehand, so the run has to make it. Its last part is also the
    // directory name the log lines must show.
    const QString bonus = dir.filePath("SourceHD");
    // --type 2 takes television and radio together: the 249 and 28 channels below add up to the
    // 277 found on the page.
    const Result r = run(
        {"update", in, out, "--sat", "0", "--page", realPage(), "--type", "2", "--bonus", bonus});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> log = lines(r.out);
    // Stops the test before the fixed indexes below could reach past the end of a short log.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], " ");
    EXPECT_EQ(log[1], " ");
    // Only the part from the closing bracket on is compared; what stands before it is left open.
    EXPECT_NE(log[2].find("] - Update Astra 2E/2F/2G (28.2E)"), std::string::npos) << log[2];
    EXPECT_EQ(log[3], "Transponders: Found 39 - Old 0 - New/Update 39. Channels: Found 277");
    for (const char* line :
         {"Update is complete. Result for Astra 2E/2F/2G (28.2E)", "39 transponder(s) added.",
          "249 TV Channel(s) added ", "28 Radio Channel(s) added",
          "277 Total Channel(s) successfully added.",
          "File Astra_2E2F2G.ini is saved in directory SourceHD",
          "File Astra_2E2F2G.xml is saved in directory SourceHD", "All updates are completed..."})
        EXPECT_TRUE(contains(log, line)) << line;
    // The wizard's end lines close the log.
    ASSERT_GE(log.size(), 9u);
    // Two more lines follow this one, so the log ends with exactly three lines from here.
    EXPECT_EQ(log[log.size() - 3], "All updates are completed...");
    EXPECT_TRUE(QFile::exists(bonus + "/Astra_2E2F2G.xml"));
    EXPECT_TRUE(QFile::exists(bonus + "/Astra_2E2F2G.ini"));

    Document doc;
    ASSERT_FALSE(openContainer(doc, out, CrcCheck::Verify));
    // crcOk is optional. value_or(false) makes a checksum that was not checked fail here just like
    // a wrong one.
    EXPECT_TRUE(doc.header().crcOk.value_or(false));
    const Database& db = doc.db();
    EXPECT_EQ(db.block(0).tpCount(), 39u);
    EXPECT_EQ(db.channelCount(), 277u);
    EXPECT_EQ(db.tvList().count(), 249);
    EXPECT_EQ(db.radioList().count(), 28);
    // The save ended the new-channel mark.
    EXPECT_NE(db.channel(0).providerCharSet(), 18);

    // Again on the result: everything is there already.
    const QString again = dir.filePath("again.zcl");
    // The output of the first run is the input of this one. With the same page, the 39
    // transponders must be recognised and the 277 channels counted as existing, so nothing is
    // added twice.
    const Result r2 =
        run({"update", out, again, "--sat", "0", "--page", realPage(), "--type", "2"});
    ASSERT_EQ(r2.exit, 0) << r2.err;
    const std::vector<std::string> log2 = lines(r2.out);
    EXPECT_TRUE(contains(log2, "39 transponder(s) verified or updated."));
    EXPECT_TRUE(contains(log2, "0 Total Channel(s) successfully added."));
    EXPECT_TRUE(contains(log2, "277 channel(s) duplicated or existing"));
}

TEST_F(CliUpdate, OnlyTranspondersAndTheTypeFilter) {
    // With --upd 0 the transponders are merged and the channels on the page are passed over.
    const Result tp = run({"update", in, out, "--sat", "0", "--page", realPage(), "--upd", "0"});
    ASSERT_EQ(tp.exit, 0) << tp.err;
    Document doc;
    ASSERT_FALSE(openContainer(doc, out));
    EXPECT_EQ(doc.db().block(0).tpCount(), 39u);
    EXPECT_EQ(doc.db().channelCount(), 0u);

    // Radios only, names in capitals.
    const Result radio =
        run({"update", in, out, "--sat", "0", "--page", realPage(), "--type", "1", "--upper", "0"});
    ASSERT_EQ(radio.exit, 0) << radio.err;
    // The run started from in again, not from the transponder-only result, and saved over it.
    // Loading into the same doc replaces its contents, so 28 is the count of this run alone.
    ASSERT_FALSE(openContainer(doc, out));
    EXPECT_EQ(doc.db().channelCount(), 28u);
    EXPECT_EQ(doc.db().radioList().count(), 28);
    EXPECT_EQ(doc.db().tvList().count(), 0);
    const std::string name = doc.db().channel(0).servicename();
    EXPECT_FALSE(name.empty());
    // A name in capitals does not change when it is put in capitals again. An empty name would
    // pass as well, which is why it is ruled out first.
    EXPECT_EQ(QString::fromStdString(name).toUpper().toStdString(), name);
}

TEST_F(CliUpdate, WrongArgumentsAndUnreadablePages) {
    const QString page = realPage();
    const QString missing = dir.filePath("missing.html");
    const QString pipe = dir.filePath("pipe.html");
    // Nothing ever writes to this FIFO, so a command that simply opened it for reading would wait
    // and the test would not end.
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    // A command line and its exit code. 1 means the arguments are wrong, even where the database
    // must be consulted to know it, as for the free slot; 2 means a file or folder could not be
    // used.
    struct Case {
        QStringList args;
        int exit;
    };
    const Case cases[] = {
        {{"update", in, out, "--page", page}, 1},                // no --sat
        {{"update", in, out, "--sat", "0"}, 1},                  // no --page
        {{"update", in, out, "--sat", "1", "--page", page}, 1},  // free slot
        {{"update", in, out, "--sat", "80", "--page", page}, 1}, // beyond the table
        {{"update", in, out, "--sat", "0", "--page", page, "--type", "3"}, 1},
        {{"update", in, out, "--sat", "0", "--page", page, "--upper", "on"}, 1},
        {{"update", in, out, "--sat", "0", "--page", missing}, 2},
        {{"update", in, out, "--sat", "0", "--page", page, "--bonus", in}, 2}, // not a folder
        {{"update", dir.filePath("none.zcl"), out, "--sat", "0", "--page", page}, 2},
        {{"update", in, out, "--sat", "0", "--page", pipe}, 2}, // refused at once, not read
        {{"update", in, out, "--sat", "0", "--page", dir.path()}, 2},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.exit, c.exit) << c.args.join(' ').toStdString() << "\n" << r.err;
        EXPECT_FALSE(r.err.empty());
        // The cases share one out path, so a file written by one case would make the later ones
        // fail too. Look at the first failure.
        EXPECT_FALSE(QFile::exists(out)) << c.args.join(' ').toStdString();
    }
}

// Writes the page byte for byte under a fixed name. A second call in the same folder replaces the
// page, and the file is closed on return, so a run started afterwards reads it complete.
QString writePage(const QString& dir, const std::string& page) {
    const QString path = QDir(dir).filePath("current.html");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(page.data(), qint64(page.size()));
    return path;
}

TEST_F(CliUpdate, CurrentLayoutPageAddsItsTranspondersAndChannels) {
    const QString page = writePage(dir.path(), test::site::currentLayoutPage());
    const Result r = run({"update", in, out, "--sat", "0", "--page", page, "--type", "2"});
    ASSERT_EQ(r.exit, 0) << r.err;
    const std::vector<std::string> log = lines(r.out);
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[3], "Transponders: Found 3 - Old 0 - New/Update 3. Channels: Found 6");
    for (const char* line : {"3 transponder(s) added.", "4 TV Channel(s) added ",
                             "2 Radio Channel(s) added", "6 Total Channel(s) successfully added."})
        EXPECT_TRUE(contains(log, line)) << line;

    Document doc;
    ASSERT_FALSE(openContainer(doc, out));
    const Database& db = doc.db();
    EXPECT_EQ(db.block(0).tpCount(), 3u);
    // The transport stream ids show that the transponders took slots 0 and 1 in this order, which
    // the counts alone would not tell.
    EXPECT_EQ(db.transponder(0, 0).tptsId(), 2045u);
    EXPECT_EQ(db.transponder(0, 1).tptsId(), 2055u);
    EXPECT_EQ(db.channelCount(), 6u);
    EXPECT_EQ(db.tvList().count(), 4);
    EXPECT_EQ(db.radioList().count(), 2);
}

TEST_F(CliUpdate, APageOfAnotherPositionIsRefusedUnlessAnyPositionIsGiven) {
    const QString page = writePage(dir.path(), test::site::currentLayoutPage());
    const QString bonus = dir.filePath("SourceHD");
    // The literal is split after \xB0 because a hex escape takes in all hex digits that follow. An
    // E written directly behind it would become part of the escape.
    const std::string refusal = "This page lists 28.2\xC2\xB0"
                                "E; the satellite is at 64.6\xC2\xB0"
                                "W. Update it from this page anyway?\nUpdate\n";
    Result r = run({"update", in, out, "--sat", "3", "--page", page, "--bonus", bonus});
    EXPECT_EQ(r.exit, 2);
    EXPECT_EQ(r.err, refusal);
    EXPECT_FALSE(QFile::exists(out));
    // isEmpty is also true for a folder that does not exist, so this holds whether or not the
    // refused run created it. What matters is that no bonus file was left.
    EXPECT_TRUE(QDir(bonus).isEmpty());
    // The real page names 28.2E on every transponder row too.
    r = run({"update", in, out, "--sat", "2", "--page", realPage()});
    EXPECT_EQ(r.exit, 2);
    EXPECT_EQ(r.err, "This page lists 28.2\xC2\xB0"
                     "E; the satellite is at 0.8\xC2\xB0"
                     "W. Update it from this page anyway?\nUpdate\n");
    EXPECT_FALSE(QFile::exists(out));

    r = run({"update", in, out, "--sat", "3", "--page", page, "--type", "2", "--any-position"});
    ASSERT_EQ(r.exit, 0) << r.err;
    // --any-position answers the question in advance, so the text of the refusal must not appear
    // as a warning either.
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(contains(lines(r.out), "3 transponder(s) added."));
    Document doc;
    ASSERT_FALSE(openContainer(doc, out));
    // The transponders go to the slot named by --sat. Slot 0 is at the position the page lists,
    // yet it must stay empty.
    EXPECT_EQ(doc.db().block(3).tpCount(), 3u);
    EXPECT_EQ(doc.db().block(0).tpCount(), 0u);

    // A page whose transponder rows name no position is merged as it is.
    test::site::CurrentTransponder nowhere;
    // Clears the default position, so the built row names none and there is nothing to hold
    // against the satellite's 64.6 W.
    nowhere.position = "";
    const QString unnamed =
        writePage(dir.path(), test::site::page(test::site::currentTransponder(nowhere)));
    // This run has no --any-position, so success means the position check did not apply at all.
    r = run({"update", in, out, "--sat", "3", "--page", unnamed});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_TRUE(contains(lines(r.out), "1 transponder(s) added."));
}

} // namespace
