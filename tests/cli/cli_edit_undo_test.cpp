// teshhd-cli edit with --undo and --redo: undoing every operation of a call gives the file
// the editor saves without any change, byte for byte; redoing gives the edited one back.
#include "support/builder.h"
#include "support/cli_run.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace teshhd;

namespace {

using test::cli;

// A file that cannot be opened reads as empty, so exit statuses are asserted before contents are
// compared; two failed runs would otherwise look equal.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Three satellites with transponders, channels (one bold) and favourites.
QString sample(const QString& dir) {
    test::Builder b;
    for (int s = 0; s < 3; ++s) {
        // Each satellite adds six channels, so slots 0 to 5, 6 to 11 and 12 to 17 belong to
        // satellites 0, 1 and 2. The operations below are written for these numbers.
        const int sat = b.addSatellite("Satellite " + std::to_string(s), 100 + 10 * s);
        for (int t = 0; t < 3; ++t)
            b.addTransponder(sat, uint32_t(10700000 + 100000 * t));
        // Every transponder gets two channels, for example 0 and 3 on the first. The names are all
        // alike; the service ids tell the channels apart.
        for (int c = 0; c < 6; ++c) {
            test::ChannelSpec channel = test::channelSpec("Ch", c == 4 ? 2 : 1);
            channel.provider = c % 2 ? "Sky" : "Canal";
            channel.serviceId = uint16_t(100 * s + c);
            b.addChannel(sat, c % 3, channel);
        }
    }
    b.db.channel(7).setProviderCharSet(18);
    b.setFavourites(0, {1, 5, 9});
    b.setFavourites(3, {12, 2});
    return b.write(dir);
}

} // namespace

TEST(CliEditUndo, UndoingEveryOperationGivesTheUneditedFile) {
    QTemporaryDir dir;
    const QString in = sample(dir.path());
    const QString plain = dir.path() + "/plain.zcl", edited = dir.path() + "/edited.zcl",
                  undone = dir.path() + "/undone.zcl", redone = dir.path() + "/redone.zcl";
    // The reference is a resaved file and not the input, because a save can change bytes on its
    // own, such as the character set of channel 7.
    ASSERT_EQ(cli({"resave", in, plain}).exitCode, 0);

    const QStringList ops = {"--delete-channels",
                             "1,2",
                             "--lock",
                             "3,4",
                             "--rename-provider",
                             "Sky=Astra",
                             "--fav-add",
                             "2:6,7",
                             "--delete-tp",
                             "1:2",
                             "--move-sat",
                             "2:up",
                             "--move-global",
                             "13,14:1",
                             "--delete-empty-tps",
                             "0",
                             "--delete-all-channels",
                             "0"};
    // Each option has exactly one value, so the 18 strings are nine operations. An option with two
    // values, such as --move-to-tp, would make this count wrong.
    const int count = int(ops.size()) / 2;
    test::CliResult r = cli(QStringList{"edit", in, edited} + ops);
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // Without a real change, the comparison after the undo would prove nothing.
    ASSERT_NE(contents(edited), contents(plain));

    // The same nine operations followed by nine undos, all in one call, since the undo steps
    // belong to that run.
    QStringList undoAll = QStringList{"edit", in, undone} + ops;
    for (int i = 0; i < count; ++i)
        undoAll << "--undo";
    r = cli(undoAll);
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(contents(undone), contents(plain));

    QStringList redoAll = undoAll;
    // Element 2 is the output path, after "edit" and the input, so the undone file is not
    // overwritten.
    redoAll[2] = redone;
    for (int i = 0; i < count; ++i)
        redoAll << "--redo";
    ASSERT_EQ(cli(redoAll).exitCode, 0);
    // Nine undos and nine redos must end in the same bytes as the edit alone.
    EXPECT_EQ(contents(redone), contents(edited));

    // Nothing to undo is a usage error, and nothing is saved.
    const QString none = dir.path() + "/none.zcl";
    // The first undo takes back the lock, and the second finds no step left.
    r = cli({"edit", in, none, "--lock", "3", "--undo", "--undo"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("--undo: there is nothing to undo"));
    EXPECT_FALSE(QFile::exists(none));
}
