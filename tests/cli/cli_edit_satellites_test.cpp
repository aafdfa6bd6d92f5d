// teshhd-cli edit: the satellite, transponder and channel order operations.
#include "support/builder.h"
#include "support/cli_run.h"
#include "support/documents.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace teshhd;

namespace {

using Result = test::CliText;

Result run(const QStringList& args) {
    return test::cliText(args);
}

// Astra (slot 0) with transponders 0..3, channels "A" on 0 and "B" on 3; Hotbird (slot 1)
// with one transponder and channel "H"; favourite list 1 {B, H}.
test::Builder fixture() {
    // Channels are added without a slot and land in order: A in 0, B in 1 and H in 2. The
    // favourite entries 1 and 2 rely on that.
    test::Builder b;
    const int astra = b.addSatellite("Astra", 192);
    for (int t = 0; t < 4; ++t)
        b.addTransponder(astra, uint32_t(10700000 + 100000 * t));
    const int hot = b.addSatellite("Hotbird", 130);
    b.addTransponder(hot);
    b.addChannel(astra, 0, test::channelSpec("A"));
    b.addChannel(astra, 3, test::channelSpec("B"));
    b.addChannel(hot, 0, test::channelSpec("H"));
    b.setFavourites(0, {1, 2});
    return b;
}

// Reads the file back through the normal loader and returns the database by value, so the result
// outlives the local document.
Database saved(const QString& path) {
    Document doc;
    // openBytes gives a value when it refuses the file, so an empty result means success.
    EXPECT_FALSE(test::openBytes(doc, test::readFile(path)));
    return doc.db();
}

} // namespace

TEST(CliEditSatellites, OperationsRunAsTheEditorsCommands) {
    QTemporaryDir dir;
    const QString in = fixture().write(dir.path());
    const QString out = dir.path() + "/out.zcl";

    // Transponders 1 and 2 of Astra carry no channel and go, which turns transponder 3 into 1.
    // Hotbird then moves up and Astra becomes slot 1.
    Result r = run({"edit", in, out, "--delete-empty-tps", "0", "--move-sat", "1:up"});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, "2 transponder(s) was deleted... \n");
    Database db = saved(out);
    EXPECT_EQ(db.satellite(0).name(), "Hotbird");
    EXPECT_EQ(db.satellite(1).name(), "Astra");
    EXPECT_EQ(db.block(1).tpCount(), 2u);
    // B has followed both changes: its satellite went from 0 to 1 and its transponder from 3 to 1.
    EXPECT_EQ(db.channel(1).satId(), 1);
    EXPECT_EQ(db.channel(1).tpIndex(), 1);
    EXPECT_EQ(db.channel(2).satId(), 0);

    // Starts from the unchanged input again. B goes with its transponder and H with its satellite,
    // so A is the one channel left and the favourite list is empty.
    r = run({"edit", in, out, "--delete-tp", "0:3", "--delete-sat", "1"});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(r.out, "");
    db = saved(out);
    EXPECT_EQ(db.satCount(), 1);
    EXPECT_EQ(db.channelCount(), 1u);
    EXPECT_EQ(db.block(0).tpCount(), 3u);
    EXPECT_EQ(db.favourite(0).count(), 0);

    r = run({"edit", in, out, "--delete-all-tps", "0"});
    ASSERT_EQ(r.exit, 0) << r.err;
    db = saved(out);
    // The satellite stays in use without transponders; A and B are gone and H remains.
    EXPECT_EQ(db.block(0).tpCount(), 0u);
    EXPECT_TRUE(db.isSatUsed(0));
    EXPECT_EQ(db.channelCount(), 1u);

    // The global list's rows of H and B moved to the top, and the order saved.
    r = run({"edit", in, out, "--move-global", "2,1:1"});
    ASSERT_EQ(r.exit, 0) << r.err;
    db = saved(out);
    // The rows were named as "2,1", yet B comes before H: the moved rows keep the order they had
    // in the list.
    EXPECT_EQ(db.channel(0).servicename(), "B");
    EXPECT_EQ(db.channel(1).servicename(), "H");
    EXPECT_EQ(db.channel(2).servicename(), "A");
    // The favourites still mean B and H. Their entries changed from {1, 2} to {0, 1} because the
    // channels got new slots.
    EXPECT_EQ(db.favourite(0).entry(0), 0);
    EXPECT_EQ(db.favourite(0).entry(1), 1);

    // Input and output are the same path here, so the edit must also work in place.
    r = run({"edit", out, out, "--save-global-order"});
    ASSERT_EQ(r.exit, 0) << r.err;
    EXPECT_EQ(saved(out).channel(0).servicename(), "B");
}

TEST(CliEditSatellites, ValuesThatNameNothingAreUsageErrors) {
    QTemporaryDir dir;
    const QString in = fixture().write(dir.path());
    const QString out = dir.path() + "/out.zcl";
    // The values sit just outside the fixture: satellites are 0 and 1, Astra's transponders end at
    // 3, the first satellite cannot go up nor the last down, and three channels allow the
    // positions 1 to 3.
    const QStringList bad[] = {
        {"--delete-sat", "2"},      {"--delete-tp", "0:4"},      {"--delete-tp", "0"},
        {"--delete-all-tps", "80"}, {"--move-sat", "0:up"},      {"--move-sat", "1:down"},
        {"--move-sat", "0:left"},   {"--move-global", "1,7:1"},  {"--move-global", "1:4"},
        {"--move-global", "1:0"},   {"--delete-empty-tps", "x"},
    };
    for (const QStringList& op : bad) {
        const Result r = run(QStringList{"edit", in, out} + op);
        EXPECT_EQ(r.exit, 1) << op.join(' ').toStdString() << ": " << r.err;
        EXPECT_FALSE(QFile::exists(out)) << op.join(' ').toStdString();
    }
}
