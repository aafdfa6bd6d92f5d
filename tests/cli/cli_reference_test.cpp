// teshhd-cli reference-export and apply-reference: the list written, the five count lines,
// --dry-run, refusals and usage errors.
#include "support/builder.h"
#include "support/cli_run.h"
#include "support/documents.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace teshhd;

namespace {

using test::cliText;

// Astra with two transponders; One, Two, Three, Four; list 1 holds Four and One.
test::Builder kept() {
    test::Builder b;
    b.addSatellite("Astra", 192, 2);
    b.addTransponder(0, 10714000, 0, 22000);
    b.addTransponder(0, 10729000, 1, 22000);
    b.addChannel(0, 0, test::channelWithId("One", 1));
    b.addChannel(0, 0, test::channelWithId("Two", 2));
    b.addChannel(0, 1, test::channelWithId("Three", 3));
    b.addChannel(0, 1, test::channelWithId("Four", 4));
    // The numbers are channel slots: 3 is Four and 0 is One. The list runs against the slot order,
    // so a test can tell a list that followed its channels through a reorder from one that merely
    // kept its numbers.
    b.setFavourites(0, {3, 0});
    return b;
}

// Opens the saved file afresh and collects the names as scanChannels meets the channels in use,
// which gives them in slot order. Comparing the result checks both the order of the table and
// which channels survived.
std::vector<std::string> namesIn(const QString& path) {
    Document doc;
    EXPECT_FALSE(test::openBytes(doc, test::readFile(path)));
    std::vector<std::string> names;
    doc.db().scanChannels([&](int c) { names.push_back(doc.db().channel(c).servicename()); });
    return names;
}

TEST(CliReference, ExportsAndAppliesAList) {
    QTemporaryDir dir;
    const QString in = kept().write(dir.path(), "kept.zcl");
    const QString list = dir.path() + "/kept.txt";
    test::CliText exported = cliText({"reference-export", in, list});
    ASSERT_EQ(exported.exit, 0) << exported.err;
    EXPECT_EQ(exported.out, "");
    const std::vector<uint8_t> text = test::readFile(list);
    // The first 22 characters are the whole title line of list 1 (20 characters and the newline)
    // and the '#' that opens the line after it. The rest of the export is left open here; applying
    // the list below is what tests it.
    EXPECT_EQ(std::string(text.begin(), text.end()).substr(0, 22), "#title;1;Favorites 1\n#");

    // The scan again: Three and One exchanged, Two gone, Five new.
    test::Builder scanned = kept();
    // Exchanges the raw bytes of slots 0 and 2, so Three now sits in slot 0 and One in slot 2.
    std::swap_ranges(scanned.db.channel(0).data(), scanned.db.channel(0).data() + 228,
                     scanned.db.channel(2).data());
    scanned.db.channel(1).setIsUsed(0);
    // The last argument is the slot, so Five takes slot 1, which Two has just left. The scan now
    // reads Three, Five, One, Four.
    scanned.addChannel(0, 0, test::channelWithId("Five", 5), 1);
    // With the scan's own list emptied, entries found in the output can come from the reference
    // alone.
    scanned.setFavourites(0, {});
    const QString again = scanned.write(dir.path(), "again.zcl");
    const QString out = dir.path() + "/out.zcl";

    // One, Three and Four pair at the first step, which leaves nothing for the two weaker ones.
    // Five is the channel the reference lacks, and Two is the reference row with no channel. Both
    // sides add up to four: 3 + 1.
    const std::string counts = "paired by transponder and service id: 3\n"
                               "paired by satellite and service id: 0\n"
                               "paired by name: 0\n"
                               "channels not in the reference: 1\n"
                               "reference channels not found: 1\n";
    test::CliText dry = cliText({"apply-reference", again, list, "--dry-run"});
    ASSERT_EQ(dry.exit, 0) << dry.err;
    EXPECT_EQ(dry.out, counts);
    // An OUT given together with --dry-run is accepted, but the file must not appear.
    test::CliText dryOut = cliText({"apply-reference", again, list, out, "--dry-run"});
    EXPECT_EQ(dryOut.out, counts);
    EXPECT_FALSE(QFile::exists(out));

    test::CliText applied = cliText({"apply-reference", again, list, out});
    ASSERT_EQ(applied.exit, 0) << applied.err;
    EXPECT_EQ(applied.out, counts);
    // Paired channels take the order of the reference, Two drops out, and Five, unknown to the
    // reference, goes to the end.
    EXPECT_EQ(namesIn(out), (std::vector<std::string>{"One", "Three", "Four", "Five"}));
    Document doc;
    ASSERT_FALSE(test::openBytes(doc, test::readFile(out)));
    // The reference list was Four, One in slots 3 and 0. After the reorder Four is in slot 2, so
    // the same list must now read 2, 0.
    EXPECT_EQ(test::entries(doc.db().favourite(0)), (std::vector<int>{2, 0}));

    // With the container as the reference, and the order left alone.
    test::CliText fromZcl = cliText({"apply-reference", again, in, out, "--order", "0"});
    ASSERT_EQ(fromZcl.exit, 0) << fromZcl.err;
    EXPECT_EQ(fromZcl.out, counts);
    // With --order 0 the slots stay as the scan had them. OUT still held the reordered table of
    // the run before, so these names also show that the second run replaced it.
    EXPECT_EQ(namesIn(out), (std::vector<std::string>{"Three", "Five", "One", "Four"}));
}

TEST(CliReference, RefusedListsAndUsageErrorsWriteNothing) {
    QTemporaryDir dir;
    const QString in = kept().write(dir.path(), "kept.zcl");
    const QString out = dir.path() + "/out.zcl";
    const QString bad = dir.path() + "/bad.txt";
    const std::string heading =
        "number;name;satellite;frequency;polarisation;symbol_rate;service_id;lock;favourites\n";
    const std::string badText = heading + "1;One;19.2E;10714;H;22000;1;0;\n1;Two;19.2E;;;;;0;\n";
    test::writeFile(bad, std::vector<uint8_t>(badText.begin(), badText.end()));

    test::CliText refused = cliText({"apply-reference", in, bad, out});
    // Exit code 2 stands for input or output that was refused; a wrong command line gives 1, as in
    // the table further down.
    EXPECT_EQ(refused.exit, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "line 3: number 1 was given on line 2 already\nReference list\n");
    EXPECT_FALSE(QFile::exists(out));

    const QString fifo = dir.path() + "/pipe.txt";
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody
    // does here. The command has to look at the file type before it reads, or the test would hang
    // instead of failing.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    test::CliText pipe = cliText({"apply-reference", in, fifo, out});
    EXPECT_EQ(pipe.exit, 2);
    EXPECT_NE(pipe.err.find("is not a regular file"), std::string::npos);
    EXPECT_FALSE(QFile::exists(out));

    // reference-export never writes over its own database, nor to a .zcl name.
    const std::vector<uint8_t> bytes = test::readFile(in);
    EXPECT_EQ(cliText({"reference-export", in, in}).exit, 2);
    EXPECT_EQ(cliText({"reference-export", in, dir.path() + "/list.zcl"}).exit, 2);
    // An exit code of 2 alone would not show that the database was left as it was, so its bytes
    // are compared with those read before the two calls.
    EXPECT_EQ(test::readFile(in), bytes);
    EXPECT_FALSE(QFile::exists(dir.path() + "/list.zcl"));

    // A command line and the text expected after the "teshhd-cli: " prefix on the first line of
    // stderr.
    struct Usage {
        QStringList args;
        std::string message;
    };
    const std::vector<Usage> usage = {
        {{"apply-reference", in, in}, "apply-reference: missing OUT (or --dry-run)"},
        {{"apply-reference", in, in, out, "--order", "2"}, "--order: 2 is out of range (0 to 1)"},
        {{"apply-reference", in, in, out, "--locks"}, "--locks needs a value (--locks 0|1)"},
        {{"reference-export", in}, "reference-export: missing arguments"},
    };
    for (const Usage& u : usage) {
        test::CliText r = cliText(u.args);
        EXPECT_EQ(r.exit, 1) << u.message;
        // rfind with position 0 tries the start of the text and nowhere else, so this means
        // "begins with". Whatever follows the first line is not checked.
        EXPECT_EQ(r.err.rfind("teshhd-cli: " + u.message + "\n", 0), 0u) << r.err;
        EXPECT_FALSE(QFile::exists(out));
    }

    test::CliText help = cliText({"help", "apply-reference"});
    EXPECT_EQ(help.exit, 0);
    EXPECT_EQ(help.out.rfind("usage: teshhd-cli apply-reference IN REF OUT [--order 0|1] "
                             "[--favourites 0|1] [--names 0|1] [--locks 0|1] [--dry-run]\n",
                             0),
              0u);
}

} // namespace
