// teshhd-cli edit with the channel and favourite operations: results, printed reports,
// refusals (exit 2) and usage errors (exit 1), nothing saved on either.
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

using test::entries;

// Astra (slot 0): transponders 0 and 1, channels 0..3 on transponder 0 (provider "Sky" on 1
// and 3); Hotbird (slot 1): channel 4; channel 5 refers to satellite 90, which no list shows.
// List 1 {0, 4}.
struct Files {
    // Declared before in and out because their initialisers use its path, and members are
    // initialised in the order of their declaration.
    QTemporaryDir dir;
    QString in = dir.path() + "/in.zcl";
    QString out = dir.path() + "/out.zcl";
    // list2 is the number of entries put into the second favourite list; they cycle through
    // channels 0 to 4, so a long list repeats them. With 0 the list stays empty.
    explicit Files(int list2 = 0) {
        Builder b;
        const int astra = b.addSatellite("Astra");
        const int hot = b.addSatellite("Hotbird", 130);
        b.addTransponder(astra);
        b.addTransponder(astra, 11000000);
        b.addTransponder(hot);
        for (int c = 0; c < 4; ++c) {
            test::ChannelSpec s = test::channelSpec(std::string(1, 'A').append(std::to_string(c)));
            // Channels 0 and 2 keep the provider that channelSpec gives, which the first test
            // expects to find as "Provider".
            if (c % 2) s.provider = "Sky";
            b.addChannel(astra, 0, s);
        }
        b.addChannel(hot, 0, test::channelSpec("H4"));
        b.addChannel(90, 0, test::channelSpec("Lost"));
        b.setFavourites(0, {0, 4});
        std::vector<int16_t> many;
        for (int i = 0; i < list2; ++i)
            many.push_back(int16_t(i % 5));
        b.setFavourites(1, many);
        test::writeFile(in, b.file());
    }
    // A refused file is recorded as a failure without ending the test, and the caller still gets a
    // document to look at.
    Document saved() const {
        Document doc;
        if (auto refused = test::openBytes(doc, test::readFile(out)))
            ADD_FAILURE() << refused->message.key;
        return doc;
    }
};

} // namespace

TEST(CliEditChannels, OperationsChangeWhatTheyName) {
    Files f;
    // The operations run in the order given. Channel 3 is locked and then unlocked, so it ends
    // with 0, and the spaces around the new provider name are dropped.
    Result r = cli({"edit", f.in, f.out, "--delete-channels", "4,2", "--lock", "0,3", "--unlock",
                    "3", "--rename-provider", "Sky=  Canal  ", "--move-to-tp", "0:1", "1,0",
                    "--fav-add", "1:3,0"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_TRUE(r.out.isEmpty());
    // List 1 starts as {0, 4}. Deleting channel 4 leaves {0}, adding "3,0" makes {0, 0, 3}, and
    // the save thins that to {0, 3}.
    Document doc = f.saved();
    const Database& db = doc.db();
    EXPECT_FALSE(db.isChannelUsed(4));
    EXPECT_FALSE(db.isChannelUsed(2));
    // Six channels less the two deleted; the one on satellite 90 is still counted.
    EXPECT_EQ(db.channelCount(), 4u);
    EXPECT_EQ(db.channel(0).minage(), 255);
    EXPECT_EQ(db.channel(3).minage(), 0);
    EXPECT_EQ(db.channel(1).provider(), "Canal");
    EXPECT_EQ(db.channel(0).provider(), "Provider");
    EXPECT_EQ(db.channel(1).tpIndex(), 1);
    EXPECT_EQ(db.channel(0).tpIndex(), 1);
    EXPECT_EQ(db.channel(3).tpIndex(), 0);
    // Appended in list order, the second 0 thinned by the save's write-back.
    EXPECT_EQ(entries(db.favourite(0)), (std::vector<int>{0, 3}));
}

TEST(CliEditChannels, DeleteAllChannelsPrintsItsReport) {
    Files f;
    Result r = cli({"edit", f.in, f.out, "--delete-all-channels", "0"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // Satellite 0 owns four of the six channels. The two left, "H4" and "Lost", both count as TV.
    EXPECT_EQ(r.out, QByteArray("Global List before = 6\n"
                                "Global List after  = 2\n\n"
                                "TV List            = 2\n"
                                "Radio List         = 0\n"
                                "Deleted            = 4 channels\n"));
    EXPECT_EQ(f.saved().db().channelCount(), 2u);
    // Reads the untouched input again, so the count starts from six and not from the two that the
    // first run left.
    r = cli({"edit", f.in, f.out, "--delete-all-channels", "all"});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains("Deleted            = 5 channels")); // "Lost" has no satellite
}

TEST(CliEditChannels, RefusalsAndUsageErrorsSaveNothing) {
    // With 499 entries in list 2, the two channels of the first case would make 501, and the whole
    // operation is refused.
    Files f(499);
    // Exit 2 stands for an operation that the data refuses, exit 1 for arguments that are
    // malformed or name something that is not there.
    struct Case {
        QStringList ops;
        int exit;
        const char* err;
    } cases[] = {
        {{"--fav-add", "2:0,1"}, 2, "would hold 501 channels"},
        {{"--delete-channels", "0,5"}, 1, "not in the global list"},         // satellite 90
        {{"--lock", "9"}, 1, "not in use"},                                  // a free slot
        {{"--move-to-tp", "0:1", "4"}, 1, "not in the list of satellite 0"}, // Hotbird's
        {{"--move-to-tp", "0:2", "1"}, 1, "not in use"},                     // no transponder 2
        {{"--move-to-tp", "0:1"}, 1, "needs two values"},
        {{"--fav-add", "11:0"}, 1, "out of range"},
        {{"--delete-all-channels", "5"}, 1, "not in use"},
        {{"--rename-provider", "Sky"}, 1, "lacks its"},
    };
    for (const Case& c : cases) {
        // Clears the target first, so that the check at the end of the loop speaks for this case
        // alone.
        QFile::remove(f.out);
        Result r = cli(QStringList{"edit", f.in, f.out} + c.ops);
        EXPECT_EQ(r.exitCode, c.exit) << c.ops.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.constData();
        EXPECT_FALSE(QFile::exists(f.out));
    }
}
