// teshhd-cli diff: nothing for a file against itself, the lines and the JSON object of a
// changed file, and the exit statuses of refused files.
#include "support/builder.h"
#include "support/cli_run.h"
#include "support/record_edits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace teshhd;
using teshhd::test::Builder;

namespace {

using Result = test::CliResult;
using test::cli;

// Two satellites, a TV channel, a radio channel and a scrambled one, two favourite lists.
Builder sample() {
    // The channel slots 0, 2 and 5 are given explicitly and leave gaps, so a slot number in the
    // output cannot be mistaken for a running count.
    Builder b;
    const int a = b.addSatellite("Astra");
    const int h = b.addSatellite("Hotbird", 130);
    const int t = b.addTransponder(a);
    const int u = b.addTransponder(h);
    b.addChannel(a, t, test::channelSpec("One"), 0);
    b.addChannel(a, t, test::channelSpec("Radio", 2), 2);
    b.addChannel(h, u, test::channelSpec("Crypt", 1, {0x0500}), 5);
    b.setFavourites(0, {5, 0});
    b.setFavourites(4, {2});
    return b;
}

// An old and a changed file that differ in one field of channel 0 and in the removal of channel 2.
// Channel 2 is also the one entry of the favourite list at index 4, so its removal shows up there
// as a second difference.
struct Files {
    // Has to live as long as the paths are used: QTemporaryDir deletes the directory with its
    // files when it is destroyed.
    QTemporaryDir dir;
    QString old, changed;
    Files() {
        old = sample().write(dir.path(), "old.zcl");
        Builder b = sample();
        // The diff reports this value as a change of the field "lock".
        b.db.channel(0).setMinage(255);
        test::removeChannel(b.db, 2);
        changed = b.write(dir.path(), "changed.zcl");
    }
};

TEST(CliDiff, AFileAgainstItselfDiffersInNothing) {
    Files f;
    Result r = cli({"diff", f.old, f.old});
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.isEmpty());

    // With --json the object is there, every list empty.
    r = cli({"diff", f.old, f.old, "--json"});
    EXPECT_EQ(r.exitCode, 0);
    // Compared byte for byte, so the order of the keys and the single final newline count as well.
    EXPECT_EQ(r.out,
              QByteArray(R"({"satellites":{"added":[],"removed":[],"changed":[],"moved":[]},)"
                         R"("transponders":{"added":[],"removed":[],"changed":[],"moved":[]},)"
                         R"("channels":{"added":[],"removed":[],"changed":[],"moved":[]},)"
                         R"("favourites":[]})"
                         "\n"));
}

TEST(CliDiff, AChangedFileAsLinesAndAsJson) {
    Files f;
    Result r = cli({"diff", f.old, f.changed});
    // Status 1 with an empty standard error means that differences were found, not that the call
    // failed.
    EXPECT_EQ(r.exitCode, 1) << r.err.constData();
    EXPECT_TRUE(r.err.isEmpty());
    // Splitting gives one piece more than there are newlines, so three complete lines make four
    // pieces and the last one is empty.
    const QList<QByteArray> lines = r.out.split('\n');
    ASSERT_EQ(lines.size(), 4) << r.out.constData(); // three lines and the final newline
    EXPECT_TRUE(lines[0].startsWith("- ch 0002\t \t \tRadio\t")) << lines[0].constData();
    // A changed channel is shown in its new state: the star of the lock here, a blank in the
    // reverse comparison further down.
    EXPECT_TRUE(lines[1].startsWith("~ ch 0000\t \t*\tOne\t")) << lines[1].constData();
    EXPECT_TRUE(lines[2].startsWith("- fav Fav 5:  [")) << lines[2].constData();
    EXPECT_TRUE(lines[2].contains("\t0002\t \t \tRadio\t")) << lines[2].constData();
    EXPECT_TRUE(lines[3].isEmpty());

    r = cli({"diff", f.old, f.changed, "--json"});
    EXPECT_EQ(r.exitCode, 1);
    ASSERT_TRUE(r.out.endsWith('\n'));
    EXPECT_EQ(r.out.count('\n'), 1);
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    const QJsonObject channels = o["channels"].toObject();
    EXPECT_EQ(channels["removed"].toArray(), QJsonArray{2});
    // Channel 0 keeps its slot in both files, so "old" and "new" are equal and the field list
    // alone tells what changed.
    EXPECT_EQ(channels["changed"].toArray(),
              (QJsonArray{QJsonObject{{"old", 0}, {"new", 0}, {"fields", QJsonArray{"lock"}}}}));
    // Lists are counted from 1 in the output, so index 4 in sample() appears as 5. Losing an entry
    // does not count as a new order or a new title.
    EXPECT_EQ(o["favourites"].toArray(), (QJsonArray{QJsonObject{{"list", 5},
                                                                 {"added", QJsonArray{}},
                                                                 {"removed", QJsonArray{2}},
                                                                 {"reordered", false},
                                                                 {"title", false}}}));
    EXPECT_TRUE(o["satellites"].toObject()["changed"].toArray().isEmpty());

    // The other way round: the channel is added, the lock taken off.
    r = cli({"diff", f.changed, f.old});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.startsWith("+ ch 0002\t \t \tRadio\t")) << r.out.constData();
    EXPECT_TRUE(r.out.contains("\n~ ch 0000\t \t \tOne\t"));
}

TEST(CliDiff, ARefusedFileExitsWithTwo) {
    Files f;
    test::writeFile(f.dir.path() + "/empty.zcl", {});
    // The refused file stands once on either side, and once with --json, where no partial object
    // may be printed.
    const QStringList cases[] = {
        {"diff", f.dir.path() + "/empty.zcl", f.old},
        {"diff", f.old, f.dir.path() + "/empty.zcl"},
        {"diff", f.old, f.dir.path() + "/missing.zcl", "--json"},
    };
    for (const QStringList& args : cases) {
        Result r = cli(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.endsWith("\nError file\n")) << r.err.constData();
    }
    // Status 1 is shared by usage errors and found differences; a refused file is told apart by
    // its 2.
    EXPECT_EQ(cli({"diff", f.old}).exitCode, 1); // a usage error
}

} // namespace
