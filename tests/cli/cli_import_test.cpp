// teshhd-cli import: satellites merged from a second file with the wizard's options, its log
// lines on standard output, the notice on standard error, then the save.
#include "document/file_commands.h"
#include "support/builder.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace teshhd;

namespace {

// exit stays -1 for a run that did not end normally, a value no test here expects.
struct Result {
    int exit = -1;
    std::string out, err;
};

// Runs the real program and waits up to two minutes. The exit code of a crashed process means
// nothing, so a crash gives -1 and fails whichever code the test expects.
Result run(const QStringList& args) {
    QProcess p;
    p.start(TESHHD_CLI, args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

const std::string kEnd = " \n-------------------------------\nAll imports are completed...\n"
                         "-------------------------------\n \n";

// gtest builds a new fixture object for each test, so each one has its own directory and
// containers, and OUT is absent until a run of that test saves it.
class CliImport : public ::testing::Test {
  protected:
    void SetUp() override {
        // IN: Astra (19.2E, one transponder, channel A), Hotbird (13E, empty); model DU200.
        test::Builder in;
        in.addSatellite("Astra", 192, 2);
        in.addSatellite("Hotbird", 130, 2);
        in.addTransponder(0, 10714000, 0, 22000);
        test::ChannelSpec a = test::channelSpec("A");
        a.serviceId = 1;
        in.addChannel(0, 0, a);
        inPath = in.write(dir.path(), "in.zcl", "ZEROZ-DU200");
        // OTHER: the same A, a new B, and a radio R on 13E; favourites 1 {R, B}, 2 {A}.
        test::Builder other;
        // The names differ from IN's while the positions agree. The log is expected to print IN's
        // "Astra", not "Astra 1KR".
        other.addSatellite("Astra 1KR", 192, 2);
        other.addSatellite("Hot Bird", 130, 2);
        other.addTransponder(0, 10714000, 0, 22000);
        other.addTransponder(1, 11200000, 1, 27500);
        other.addChannel(0, 0, a);
        test::ChannelSpec b = test::channelSpec("b");
        b.serviceId = 2;
        other.addChannel(0, 0, b);
        test::ChannelSpec r = test::channelSpec("R", 2);
        r.serviceId = 3;
        other.addChannel(1, 0, r);
        // Lists count from 0 here but from 1 on the command line. Entries are channel slots of
        // this container, so {2, 1} is R before B.
        other.setFavourites(0, {2, 1});
        other.setFavourites(1, {0});
        otherPath = other.write(dir.path(), "other.zcl");
        outPath = dir.filePath("out.zcl");
    }
    // openContainer's result is true on failure. gtest's ASSERT macros cannot be used in a
    // function that returns a value, hence EXPECT.
    Document saved() {
        Document doc;
        EXPECT_FALSE(openContainer(doc, outPath));
        return doc;
    }
    std::vector<int16_t> favourites(const Document& doc, int n) {
        std::vector<int16_t> out;
        for (int i = 0; i < doc.db().favourite(n).count(); ++i)
            out.push_back(doc.db().favourite(n).entry(i));
        return out;
    }
    QTemporaryDir dir;
    QString inPath, otherPath, outPath;
};

TEST_F(CliImport, MergesTheChosenSatellitesInSlotOrder) {
    // The satellites are given as 2,1, yet Astra must come first in the log. "--upper 0" is what
    // turns OTHER's "b" into the "B" checked below.
    const Result r = run({"import", inPath, otherPath, outPath, "--sat", "2,1", "--upper", "0"});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // A and its transponder are already in IN, so Astra gains only B. Hotbird is empty in IN, so R
    // brings its transponder along: one of each.
    EXPECT_EQ(r.out, "Import data from Astra (19.2°E)\nUpdate from file is complete.\n"
                     "0 new transponder(s) added.\n1 new channel(s) added.\n \n"
                     "Import data from Hotbird (13°E)\nUpdate from file is complete.\n"
                     "1 new transponder(s) added.\n1 new channel(s) added.\n \n" +
                         kEnd);
    const Document doc = saved();
    EXPECT_EQ(doc.db().channelCount(), 3u);
    EXPECT_EQ(doc.db().channel(1).servicename(), "B");
    EXPECT_EQ(doc.db().channel(2).satId(), 1);
    EXPECT_EQ(doc.db().channel(2).providerCharSet(), 2);
    EXPECT_EQ(doc.db().radioList().count(), 1);
    // The open file's model stays.
    EXPECT_EQ(doc.header().model, "ZEROZ-DU200");
    // OTHER has two filled lists, but without --fav none of their entries may reach OUT.
    for (int n = 0; n < 10; ++n)
        EXPECT_TRUE(favourites(doc, n).empty());
}

TEST_F(CliImport, FavouritesCopiedAsAskedAndNothingNewOnStandardError) {
    // "1:3" copies OTHER's list 1 into list 3, which is index 2 in the checks. Satellites are
    // handled one after another, so R ends up last although it leads its source list.
    Result r = run({"import", inPath, otherPath, outPath, "--sat", "1,2", "--type", "2", "--fav",
                    "1", "--fav-copy", "1:3,2:3", "--fav-titles", "1"});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.err, "");
    Document doc = saved();
    // Astra: B added (slot 1) from list 1, A present (slot 0) from list 2; Hotbird: R (slot 2)
    // from list 1. All into list 3, which takes the title of the last list that gave to it.
    EXPECT_EQ(favourites(doc, 2), std::vector<int16_t>({1, 0, 2}));
    EXPECT_EQ(doc.db().favourite(2).title(), "Favorites 1");
    EXPECT_TRUE(favourites(doc, 0).empty());
    EXPECT_TRUE(favourites(doc, 1).empty());

    // Without favourites, a satellite with nothing new shows the box on standard error.
    r = run({"import", inPath, inPath, outPath, "--sat", "1"});
    // Finding nothing new is still a success: IN merged with itself exits 0, and the log has no
    // result lines for the satellite.
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, "Import data from Astra (19.2°E)\n" + kEnd);
    EXPECT_EQ(r.err, "No new channel found. Update not necessary.\n");
}

TEST_F(CliImport, UsageErrorsAndRefusals) {
    struct Case {
        QStringList args;
        int exit;
        std::string err;
    };
    test::writeFile(dir.filePath("bad.zcl"), std::vector<uint8_t>(100, 0));
    // Satellite numbers start at 1, and 3 is well formed but IN uses two. "11:1" names a list
    // beyond the ten, and "1" has no target.
    const std::vector<Case> cases = {
        {{"--type", "1"}, 1, "--sat"},
        {{"--sat", "0"}, 1, "--sat"},
        {{"--sat", "3"}, 1, "not in use"},
        {{"--sat", "1", "--type", "3"}, 1, "--type"},
        {{"--sat", "1", "--upper", "2"}, 1, "--upper"},
        {{"--sat", "1", "--fav-copy", "11:1"}, 1, "--fav-copy"},
        {{"--sat", "1", "--fav-copy", "1"}, 1, "--fav-copy"},
    };
    for (const Case& c : cases) {
        const Result r = run(QStringList({"import", inPath, otherPath, outPath}) + c.args);
        EXPECT_EQ(r.exit, c.exit) << c.args.join(' ').toStdString();
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    // Usage errors exit with 1, unusable files with 2. The zero-filled file opens but is no
    // container, so its message differs from that of the missing one.
    Result r = run({"import", inPath, dir.filePath("bad.zcl"), outPath, "--sat", "1"});
    EXPECT_EQ(r.exit, 2);
    EXPECT_EQ(r.err, "Error : Wrong file type...\nFile Error\n");
    r = run({"import", inPath, dir.filePath("none.zcl"), outPath, "--sat", "1"});
    EXPECT_EQ(r.exit, 2);
    EXPECT_EQ(r.err, "Error[1] : Could'nt open ZCL file.\nError\n");
    // No run in this test succeeds, so this one check covers all the refusals above.
    EXPECT_FALSE(QFile::exists(outPath));
}

} // namespace
