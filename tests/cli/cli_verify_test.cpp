// teshhd-cli optimize and dedupe: the log on stdout, the saved result, --dry-run, options
// and the errors.
#include "support/builder.h"
#include "support/cli_run.h"
#include "support/documents.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace teshhd;
using teshhd::test::Builder;

namespace {

using Result = test::CliResult;
using test::cli;

// Astra: a duplicate pair, a "Test Card"; Hotbird: a duplicate pair.
QString sample(const QString& dir) {
    Builder b;
    b.addSatellite("Astra");
    b.addSatellite("Hotbird");
    b.addTransponder(0);
    b.addTransponder(1);
    b.addChannel(0, 0, test::channelSpec("One"));
    b.addChannel(0, 0, test::channelSpec("One"));
    test::ChannelSpec card = test::channelSpec("Test Card");
    card.serviceId = 7;
    b.addChannel(0, 0, card);
    b.addChannel(1, 0, test::channelSpec("Two"));
    b.addChannel(1, 0, test::channelSpec("Two"));
    return b.write(dir, "in.zcl");
}

uint32_t channelsIn(const QString& path) {
    Document doc;
    EXPECT_FALSE(test::openBytes(doc, test::readFile(path)));
    return doc.db().channelCount();
}

} // namespace

TEST(CliOptimize, PrintsTheLogAndSavesOrOnlyPrints) {
    QTemporaryDir dir;
    const QString in = sample(dir.path());
    const QString out = dir.path() + "/out.zcl";

    Result dry = cli({"optimize", in, "--dry-run", "--set", "cbv8=1"});
    ASSERT_EQ(dry.exitCode, 0) << dry.err.constData();
    EXPECT_FALSE(QFile::exists(out));
    Result dryWithOut = cli({"optimize", in, out, "--set=cbv8=1", "--dry-run"});
    EXPECT_EQ(dryWithOut.out, dry.out);
    EXPECT_FALSE(QFile::exists(out));

    Result run = cli({"optimize", in, out, "--set", "cbv8=1"});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(run.out, dry.out);
    const QList<QByteArray> lines = run.out.split('\n');
    EXPECT_EQ(lines.first(), "[0001] Duplicate channel removed: [Hotbird] Two (10714-H-22000 5/6)");
    EXPECT_TRUE(lines.contains("[0001: Delete] channel [Test Card]"));
    EXPECT_TRUE(lines.contains("1  channels 'Test' deleted"));
    EXPECT_TRUE(lines.contains("All data fully read and verified. OK"));
    EXPECT_TRUE(run.out.endsWith("OK\n \n"));
    EXPECT_EQ(channelsIn(out), 2u);

    // Defaults: cbv8 off keeps the test card.
    Result defaults = cli({"optimize", in, out});
    ASSERT_EQ(defaults.exitCode, 0);
    EXPECT_TRUE(defaults.out.contains("0  channels 'Test' deleted"));
    EXPECT_EQ(channelsIn(out), 3u);
}

TEST(CliDedupe, RemovesTheDuplicatesOfOneSatellite) {
    QTemporaryDir dir;
    const QString in = sample(dir.path());
    const QString out = dir.path() + "/out.zcl";
    Result r = cli({"dedupe", in, out, "--sat", "2"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(r.out, "[0001] Duplicate channel removed: [Hotbird] Two (10714-H-22000 5/6)\n \n"
                     "1  duplicate channels deleted\n \n");
    EXPECT_EQ(channelsIn(out), 4u);

    // "All satellites" names no satellite: out of range, like any other number that names
    // no slot.
    QFile::remove(out);
    Result all = cli({"dedupe", in, out, "--sat", "0"});
    EXPECT_EQ(all.exitCode, 1);
    EXPECT_TRUE(all.err.contains("--sat: 0 is out of range (1 to 80)")) << all.err.constData();
    EXPECT_FALSE(QFile::exists(out));
}

TEST(CliVerifyCommands, UsageErrors) {
    QTemporaryDir dir;
    const QString in = sample(dir.path());
    const QString out = dir.path() + "/out.zcl";
    const QStringList cases[] = {
        {"optimize", in},                         // OUT missing without --dry-run
        {"optimize", in, out, "--set", "cbv0=1"}, // no such option
        {"optimize", in, out, "--set", "cbvx=0"}, // the packing is no option
        {"optimize", in, out, "--set", "cbv3=2"}, // not 0 or 1
        {"optimize", in, out, "--set", "cbv3"},   // no value
        {"dedupe", in, out},                      // --sat missing
        {"dedupe", in, out, "--sat", "0"},        // all satellites: not one
        {"dedupe", in, out, "--sat", "81"},       // no satellite slot
        {"dedupe", in, out, "--sat", "3"},        // a free slot
    };
    for (const QStringList& args : cases) {
        Result r = cli(args);
        EXPECT_EQ(r.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << args.join(' ').toStdString();
    }
    EXPECT_FALSE(QFile::exists(out));
}
