// Whether a page lists the satellite being updated: positions read from the page and from the
// satellite, the question, and the update that asks it before anything is written; the saved
// page read from its file.
#include "support/site_pages.h"
#include "support/update_log.h"
#include "update/page_file.h"
#include "update/page_position.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace teshhd;
using namespace teshhd::update;
namespace site = teshhd::test::site;

namespace {

// The UTF-8 bytes of the degree sign, kept apart and joined with + because a hex escape runs on
// through every hex digit after it: written as one literal, the E of "E" would be taken into the
// escape.
const std::string kDeg = "\xC2\xB0";

// Positions are held as whole tenths of a degree plus an upper-case side letter, so 28.2 East is
// {282, 'E'}. Text that does not fit that form entirely gives no position rather than a near one.
TEST(UpdatePosition, PositionsAsPagesAndKeysWriteThem) {
    struct Case {
        std::string text;
        std::optional<SkyPosition> position;
    };
    // Spelling must not matter: a missing degree sign, a lower-case side, a blank before the side,
    // a no-break space at the end and the ordinal sign \xC2\xBA all parse. "28.20" is still 282
    // tenths, while "28.25" would need 282.5 and is refused. A missing side letter or trailing
    // text is refused too.
    const std::vector<Case> cases = {
        {"28.2" + kDeg + "E", SkyPosition{282, 'E'}},
        {"28.2E", SkyPosition{282, 'E'}},
        {"13.0" + kDeg + "E", SkyPosition{130, 'E'}},
        {"13E", SkyPosition{130, 'E'}},
        {" 0.8" + kDeg + " w\xC2\xA0", SkyPosition{8, 'W'}},
        {"64.6\xC2\xBAW", SkyPosition{646, 'W'}},
        {"0N", SkyPosition{0, 'N'}},
        {"28.20" + kDeg + "E", SkyPosition{282, 'E'}},
        {"28.25" + kDeg + "E", std::nullopt}, // finer than the receiver's tenths
        {"28.2" + kDeg, std::nullopt},
        {"Pos", std::nullopt},
        {"", std::nullopt},
        {"28.2" + kDeg + "E and more", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseSkyPosition(c.text), c.position);
    }
}

// The page's texts and the satellite's key are compared as positions, not as strings: "13.0" with
// a degree sign matches "13E". One match among several is enough for no question, and so is a page
// that names no position.
TEST(UpdatePosition, TheQuestion) {
    const std::string e282 = "28.2" + kDeg + "E";
    struct Case {
        const char* what;
        std::vector<std::string> page;
        std::string key;
        std::string question; // empty: none
    };
    // The question quotes the page's own texts, even one that is no position, but writes the key
    // with a degree sign. At most four positions are named: with five on the page, the fifth
    // becomes "...".
    const std::vector<Case> cases = {
        {"the satellite's position", {e282}, "28.2E", ""},
        {"the same position written otherwise", {"13.0" + kDeg + "E"}, "13E", ""},
        {"one of several", {"28.5" + kDeg + "E", e282}, "28.2E", ""},
        {"no position on the page", {}, "64.6W", ""},
        {"another position",
         {e282},
         "64.6W",
         "This page lists " + e282 + "; the satellite is at 64.6" + kDeg +
             "W. Update it from this page anyway?"},
        {"the other side of the same degrees",
         {e282},
         "28.2W",
         "This page lists " + e282 + "; the satellite is at 28.2" + kDeg +
             "W. Update it from this page anyway?"},
        {"several others, the first ones named",
         {"1" + kDeg + "E", "2" + kDeg + "E", "3" + kDeg + "E", "4" + kDeg + "E", "5" + kDeg + "E"},
         "19.2E",
         "This page lists 1" + kDeg + "E, 2" + kDeg + "E, 3" + kDeg + "E, 4" + kDeg +
             "E, ...; the satellite is at 19.2" + kDeg + "E. Update it from this page anyway?"},
        {"a position cell that is no position",
         {"somewhere"},
         "19.2E",
         "This page lists somewhere; the satellite is at 19.2" + kDeg +
             "E. Update it from this page anyway?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Message> q = positionQuestion(c.page, c.key);
        // No question is turned into an empty string, so both outcomes are compared in one line.
        EXPECT_EQ(q ? renderMessage(*q) : std::string(), c.question);
    }
}

// Two satellites share one database, so the same page can be given to the one it lists and to
// another. The database, the log and the recorded questions carry over between updates within a
// test.
class UpdatePositionCheck : public ::testing::Test {
  protected:
    UpdatePositionCheck() {
        astra282 = b.addSatellite("Astra 2E/2F/2G", 282, 2);
        astra646 = b.addSatellite("Astra", 646, 1);
    }
    // Builds a new run for each call and copies the current confirm into it, so a test must set
    // confirm before calling.
    SatelliteUpdateResult update(int slot, const std::string& page) {
        SatelliteUpdate run;
        run.slot = slot;
        run.options.downloadType = DownloadType::TvAndRadios;
        run.options.foldContiguous = true; // its searches would write: nothing may run before
        run.confirmPosition = confirm;
        return updateSatelliteFromPage(b.db, run, page, log.hooks());
    }
    test::Builder b;
    int astra282 = 0, astra646 = 0;
    test::LogLines log;
    std::vector<std::string> asked;
    // Left empty, it means that no position check is wanted, and the merge goes ahead without a
    // question.
    std::function<bool(const Message&)> confirm;
};

// Runs one page against the wrong satellite three times: refused, accepted, and without a check.
// The order matters, since the refusal must leave the database as it was for the next count of 3
// to hold.
TEST_F(UpdatePositionCheck, AnotherPositionIsAskedBeforeAnythingIsWritten) {
    const std::string page = site::currentLayoutPage();
    const std::string question = "This page lists 28.2" + kDeg + "E; the satellite is at 64.6" +
                                 kDeg + "W. Update it from this page anyway?";
    // A full copy, used both to prove that the refusal wrote nothing and to undo the accepted
    // merge later.
    const Database before = b.db;

    // Answered No: nothing written, the question kept as the reason.
    confirm = [&](const Message& q) {
        asked.push_back(renderMessage(q));
        return false;
    };
    SatelliteUpdateResult r = update(astra646, page);
    EXPECT_FALSE(r.merged);
    EXPECT_TRUE(r.positionRefused);
    EXPECT_EQ(renderMessage(r.problem), question);
    EXPECT_EQ(asked, std::vector<std::string>{question});
    EXPECT_EQ(b.db, before);
    // Only the start line was logged.
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_NE(log.lines[2].find("] - Update Astra (64.6W)"), std::string::npos);

    // Answered Yes: merged.
    confirm = [&](const Message&) { return true; };
    r = update(astra646, page);
    EXPECT_TRUE(r.merged);
    EXPECT_FALSE(r.positionRefused);
    EXPECT_EQ(r.counters.tpAdded, 3);

    // Nobody asked (no check wanted): merged as any page.
    b.db = before;
    confirm = nullptr;
    r = update(astra646, page);
    EXPECT_TRUE(r.merged);
    EXPECT_EQ(r.counters.tpAdded, 3);
}

// The callback answers No, so a question asked by mistake would show twice: as a refused merge and
// as an entry in asked.
TEST_F(UpdatePositionCheck, TheSatellitesOwnPageOrAPageWithoutPositionsIsNotAsked) {
    confirm = [&](const Message& q) {
        asked.push_back(renderMessage(q));
        return false;
    };
    SatelliteUpdateResult r = update(astra282, site::currentLayoutPage());
    EXPECT_TRUE(r.merged);
    EXPECT_EQ(r.counters.tpAdded, 3);

    // Empty position cells: no position named.
    site::CurrentTransponder tp;
    // Overrides the helper's default so that the cell is there but blank, which must leave the
    // list of positions empty instead of adding an empty text to it.
    tp.position = "";
    r = update(astra646, site::page(site::currentTransponder(tp)));
    EXPECT_TRUE(r.merged);
    EXPECT_TRUE(r.page.positions.empty());
    EXPECT_EQ(r.counters.tpAdded, 1);
    EXPECT_TRUE(asked.empty());
}

TEST(UpdatePageFile, OnlyRegularFilesAreRead) {
    QTemporaryDir dir;
    const QString page = dir.filePath("page.html");
    {
        // The inner scope destroys the file object, which flushes and closes it before the page is
        // read back.
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html>caf\xC3\xA9</html>");
    }
    PageFile read = readPageFile(page);
    EXPECT_TRUE(read.problem.empty());
    // Compared as raw bytes: the two-byte UTF-8 letter must come back unconverted.
    EXPECT_EQ(read.bytes, QByteArray("<html>caf\xC3\xA9</html>"));

    const QString pipe = dir.filePath("pipe.html");
    // Must succeed, or the pipe's row would only test a missing file.
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    struct Case {
        QString path;
        // Only the start of the message. For the missing file the text after the colon is left
        // open, as the reason given there is not fixed by this test.
        std::string problem;
    };
    const std::vector<Case> cases = {
        // A named pipe would block until something writes to it: refused without opening.
        {pipe, "The page " + pipe.toStdString() + " cannot be read: it is not a regular file."},
        {dir.path(),
         "The page " + dir.path().toStdString() + " cannot be read: it is not a regular file."},
        {dir.filePath("missing.html"),
         "The page " + dir.filePath("missing.html").toStdString() + " cannot be read: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        read = readPageFile(c.path);
        EXPECT_TRUE(read.bytes.isEmpty());
        EXPECT_EQ(renderMessage(read.problem).substr(0, c.problem.size()), c.problem);
    }
}

} // namespace
