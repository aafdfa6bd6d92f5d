// Files in and out of teshhd-cli: an input that is a pipe is refused at once, an export never
// replaces its own database or takes a container's name, and a full disk is reported with its
// reason while the old file stays.
#include "support/builder.h"
#include "support/cli_run.h"
#include "support/small_filesystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace teshhd;

namespace {

using Result = test::CliResult;

// A command that waited on its pipe would still be running after this long.
constexpr int kTimeLimitMs = 20000;

test::Builder sample() {
    test::Builder b;
    const int s = b.addSatellite("Astra");
    const int t = b.addTransponder(s);
    b.addChannel(s, t, test::channelSpec("One"));
    b.addChannel(s, t, test::channelSpec("Two"));
    b.setFavourites(0, {0, 1});
    return b;
}

} // namespace

// Every file a command reads, given as a named pipe: the command ends at once with the
// refusal, whichever input it is, and writes nothing.
TEST(CliFiles, EveryInputThatIsAPipeIsRefusedAtOnce) {
    QTemporaryDir dir;
    const QString db = sample().write(dir.path(), "db.zcl");
    const QString pipe = dir.filePath("pipe.zcl");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString page = dir.filePath("page.html");
    test::writeFile(page, {'<', 'p', '>'});
    const QString out = dir.filePath("out.zcl");
    const char* const notRegular = "is not a regular file";

    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"info", pipe}, notRegular},
        {{"resave", pipe, out}, notRegular},
        {{"list", pipe}, notRegular},
        {{"optimize", pipe, out}, notRegular},
        {{"dedupe", pipe, out, "--sat", "1"}, notRegular},
        {{"update", pipe, out, "--sat", "0", "--page", page}, notRegular},
        {{"import", pipe, db, out, "--sat", "1"}, notRegular},
        {{"import", db, pipe, out, "--sat", "1"}, "Could'nt open ZCL file"},
        {{"u2c", pipe, dir.filePath("out.u2c")}, notRegular},
        {{"export-fav", pipe, "1", dir.filePath("out.htm")}, notRegular},
        {{"edit", pipe, out, "--delete-sat", "0"}, notRegular},
        {{"diff", pipe, db}, notRegular},
        {{"diff", db, pipe}, notRegular},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result r = test::cliWithin(c.args, kTimeLimitMs);
        ASSERT_NE(r.exitCode, -1) << "still waiting on the pipe";
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.constData();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System, QDir::Name),
              (QStringList{"db.zcl", "page.html", "pipe.zcl"}));
}

// An export whose OUT is its IN (by name, through a symbolic or a hard link) or ends in ".zcl"
// in any case is a usage error: the database stays, nothing is created.
TEST(CliFiles, ExportsRefuseTheirOwnDatabaseAndContainerNames) {
    QTemporaryDir dir;
    const test::Builder b = sample();
    const QString db = b.write(dir.path(), "db.zcl");
    // A database under a document's name, for export-fav, whose OUT must be .xls, .htm or .doc.
    const QString dbHtm = b.write(dir.path(), "db.htm");
    const std::vector<uint8_t> bytes = test::readFile(db);
    auto link = [&](const QString& target, const QString& name, bool symbolic) {
        const QString path = dir.filePath(name);
        const QByteArray from = QFile::encodeName(target), to = QFile::encodeName(path);
        EXPECT_EQ(symbolic ? ::symlink(from, to) : ::link(from, to), 0) << name.toStdString();
        return path;
    };
    const QString symbolic = link(db, "symbolic.u2c", true);
    const QString hard = link(db, "hard.u2c", false);
    const QString symbolicXls = link(dbHtm, "symbolic.xls", true);

    const char* const same = "is the file of the database";
    const char* const container = "ends in .zcl";
    const struct {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"u2c", db, db}, same},
        {{"u2c", db, dir.path() + "/./db.zcl"}, same},
        {{"u2c", db, symbolic}, same},
        {{"u2c", db, hard}, same},
        {{"u2c", db, dir.filePath("other.ZCL")}, container},
        {{"export-fav", dbHtm, "1", dbHtm}, same},
        {{"export-fav", dbHtm, "1", symbolicXls}, same},
        {{"export-fav", db, "1", dir.filePath("list.Zcl")}, container},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Result r = test::cli(c.args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains("OUT: ") && r.err.contains(c.says)) << r.err.constData();
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_EQ(test::readFile(db), bytes);
    EXPECT_EQ(test::readFile(dbHtm), bytes);
    EXPECT_FALSE(QFile::exists(dir.filePath("other.ZCL")));
    EXPECT_FALSE(QFile::exists(dir.filePath("list.Zcl")));

    // Another name is written as before.
    EXPECT_EQ(test::cli({"u2c", db, dir.filePath("db.u2c")}).exitCode, 0);
    EXPECT_EQ(test::cli({"export-fav", db, "1", dir.filePath("list.htm")}).exitCode, 0);
}

// Exports onto a disk with a few kilobytes left: exit 2 with the system's reason, the old
// file as it was.
TEST(CliFiles, ExportsOntoAFullDiskNameTheReasonAndKeepTheOldFile) {
    test::SmallFileSystem fs(1024 * 1024);
    if (!fs.mounted()) GTEST_SKIP() << "mounting a small file system needs root";
    QTemporaryDir dir;
    const QString db = test::fullDatabase().write(dir.path(), "full.zcl");
    const std::vector<uint8_t> old{'o', 'l', 'd'};
    const char* const names[] = {"db.u2c", "list.xls", "list.htm", "list.doc"};
    for (const char* name : names)
        test::writeFile(fs.filePath(name), old);
    ASSERT_TRUE(fs.fill(8 * 1024));

    for (const char* name : names) {
        SCOPED_TRACE(name);
        const QString out = fs.filePath(name);
        const QStringList args = QString(name).endsWith(".u2c")
                                     ? QStringList{"u2c", db, out}
                                     : QStringList{"export-fav", db, "1", out};
        const Result r = test::cli(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains("No space left on device")) << r.err.constData();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(test::readFile(out), old);
    }
}
