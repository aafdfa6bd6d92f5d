// teshhd-cli u2c and export-fav: the files are the core's bytes for the options given;
// refusals and usage errors write nothing.
#include "document/document.h"
#include "export/document_export.h"
#include "export/print_table.h"
#include "export/u2c_export.h"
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

// Gives an empty string when the file cannot be opened. The callers compare with non-empty
// content, so a missing file fails there.
std::string fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

// An east and a west satellite, an HD channel, a comma in a name, a scrambled channel and
// favourites in lists 1, 2 and 4 (list 2 with a title and a slot above 8,000).
Builder sample() {
    Builder b;
    const int a = b.addSatellite("Astra", 192, 2);
    const int w = b.addSatellite("West", 300, 1);
    const int t = b.addTransponder(a);
    const int u = b.addTransponder(w, 11494000, 1, 27500, 3);
    b.addChannel(a, t, test::channelSpec("One, Two"), 0);
    b.addChannel(a, t, test::channelSpec("HD", 25), 1);
    b.addChannel(w, u, test::channelSpec("Crypt", 1, {0x0500}), 5);
    // The slot is given explicitly and lies far above the others, with unused slots in between.
    b.addChannel(w, u, test::channelSpec("High"), 8500);
    b.setFavourites(0, {5});
    // The entries are deliberately not in slot order, so an export that sorted them would be
    // noticed.
    b.setFavourites(1, {0, 8500, 5, 1});
    b.setFavourites(3, {0});
    // The spaces around the title are there for the print title, which is expected without them.
    b.db.favourite(1).setTitle("  Sport  ");
    return b;
}

} // namespace

TEST(CliU2C, WritesTheCoreArchiveForTheOptions) {
    QTemporaryDir dir;
    // One builder supplies both the input file and the document in memory, so the program and the
    // core work on the same data.
    const Builder b = sample();
    const QString in = b.write(dir.path(), "in.zcl");
    const std::string inBytes = fileBytes(in);
    Document doc;
    test::open(doc, b);

    struct Case {
        QStringList options;
        exports::U2COptions expected;
    };
    // The counterpart of the options in the second case: 0 for excludeHD, 1 for the PositionPage
    // method, and the host as it is typed.
    exports::U2COptions all;
    all.excludeHD = false;
    all.method = exports::PageMethod::PositionPage;
    all.host = "example.org";
    // The first case gives no options, so the program's defaults must equal those of a default
    // U2COptions.
    const Case cases[] = {
        {{}, exports::U2COptions{}},
        {{"--exclude-hd", "0", "--method", "1", "--host", "example.org"}, all},
    };
    for (const Case& c : cases) {
        const QString out = dir.path() + "/out.u2c";
        QFile::remove(out);
        QFile old(out);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older file, replaced whole");
        // Closing writes the buffered text to disk before the program runs; left open, it could
        // reach the file after the export.
        old.close();

        const Result r = cli(QStringList{"u2c", in, out} + c.options);
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_EQ(r.out.toStdString(), out.toStdString() + " are successfully saved.\n");
        EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();
        // The expected archive comes from the core itself, so this checks how the options are
        // passed on and not the format.
        EXPECT_EQ(fileBytes(out), exports::buildU2CFile(doc.db(), c.expected).bytes)
            << c.options.join(' ').toStdString();
        // The input must not be touched by an export.
        EXPECT_EQ(fileBytes(in), inBytes);
    }
}

TEST(CliU2C, RefusalsUsageErrorsAndTheNotConvertedNote) {
    QTemporaryDir dir;
    const QString out = dir.path() + "/out.u2c";
    const QString in = sample().write(dir.path(), "in.zcl");

    // Each case has one option that u2c does not accept. No earlier step wrote the output path, so
    // its absence shows that nothing was saved.
    for (const QStringList& bad : {QStringList{"--exclude-hd", "2"}, QStringList{"--method", "x"},
                                   QStringList{"--host", ""}, QStringList{"--level", "9"}}) {
        const Result r = cli(QStringList{"u2c", in, out} + bad);
        EXPECT_EQ(r.exitCode, 1) << bad.join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }

    // No satellite: the no-data warning, nothing written.
    const Result empty = cli({"u2c", Builder().write(dir.path(), "empty.zcl"), out});
    // The command line is right but there is nothing to export, which is a refusal with 2 and not
    // a usage error with 1.
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_TRUE(empty.err.contains("No file or data loaded ! Could not save..."))
        << empty.err.constData();
    EXPECT_FALSE(QFile::exists(out));

    // A transponder without symbol rate is skipped: the success line, then the note apart.
    Builder zero;
    const int s = zero.addSatellite("Astra");
    // The last argument is the symbol rate; the sample gives 27500 in the same place.
    zero.addTransponder(s, 10714000, 0, 0);
    const Result note = cli({"u2c", zero.write(dir.path(), "zero.zcl"), out});
    // Skipping a transponder is no failure. The note goes to standard error, so standard output
    // holds just the success line.
    ASSERT_EQ(note.exitCode, 0) << note.err.constData();
    EXPECT_EQ(note.out.toStdString(), out.toStdString() + " are successfully saved.\n");
    EXPECT_TRUE(note.err.startsWith("Some channels have not been converted."))
        << note.err.constData();
    EXPECT_TRUE(QFile::exists(out));
}

TEST(CliExportFav, WritesEachFormatOfTheListAsThePrintWindowConvertsIt) {
    QTemporaryDir dir;
    const Builder b = sample();
    const QString in = b.write(dir.path(), "in.zcl");
    Document doc;
    test::open(doc, b);
    // The command counts lists from 1 and the views from 0, so list 2 is view 1.
    const FavouriteView& view = doc.favViews()[1];

    struct Case {
        const char* name;
        QStringList options;
        exports::DocumentFormat format;
        exports::PrintOptions print;
    };
    // The extension of the output name picks the format, and "HTML" shows that its case does not
    // matter. The two flags of the print options are satellites first and ids second, in step with
    // the options beside them.
    const Case cases[] = {
        {"list.xls", {}, exports::DocumentFormat::Xls, {}},
        {"list.htm", {"--satellites", "1"}, exports::DocumentFormat::Html, {true, false}},
        {"list.HTML", {"--ids", "1"}, exports::DocumentFormat::Html, {false, true}},
        {"list.doc",
         {"--satellites", "1", "--ids", "1"},
         exports::DocumentFormat::Doc,
         {true, true}},
    };
    for (const Case& c : cases) {
        const QString out = dir.path() + "/" + c.name;
        const Result r = cli(QStringList{"export-fav", in, "2", out} + c.options);
        ASSERT_EQ(r.exitCode, 0) << c.name << ": " << r.err.constData();
        EXPECT_TRUE(r.out.isEmpty());
        // The same steps as the command: the list's rows, its trimmed title and the chosen columns
        // make a table, which is then turned into bytes.
        const exports::PrintTable table =
            exports::buildPrintTable(doc.db(), view.rows, exports::printTitle(view.title), c.print);
        // These asserts check the expected table itself before it is compared. The list is {0,
        // 8500, 5, 1}, so there are four rows and row 1 must show 8500.
        ASSERT_EQ(table.title, "Sport");
        ASSERT_EQ(table.rows.size(), 4u); // slot 8500 included
        ASSERT_EQ(table.rows[1][exports::kColIndex], "8500");
        EXPECT_EQ(fileBytes(out), exports::documentBytes(table, c.format)) << c.name;
    }

    // An empty list still gives a document.
    const Result empty = cli({"export-fav", in, "10", dir.path() + "/empty.htm"});
    EXPECT_EQ(empty.exitCode, 0) << empty.err.constData();
    EXPECT_TRUE(fileBytes(dir.path() + "/empty.htm").find("<table") != std::string::npos);

    // Lists run from 1 to 10, so 0 and 11 fall just outside; "txt" names no known format, and
    // "yes" is not a value for --ids.
    for (const QStringList& bad :
         {QStringList{"0", "bad.htm"}, QStringList{"11", "bad.htm"}, QStringList{"1", "bad.txt"},
          QStringList{"1", "bad.doc", "--ids", "yes"}}) {
        const Result r = cli(QStringList{"export-fav", in} + bad);
        EXPECT_EQ(r.exitCode, 1) << bad.join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(dir.path() + "/" + bad[1]));
    }

    // List number and format are fine here, so the missing input alone causes the 2.
    const Result refused =
        cli({"export-fav", dir.path() + "/missing.zcl", "1", dir.path() + "/x.doc"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_FALSE(QFile::exists(dir.path() + "/x.doc"));
}
