// Files > "Apply a reference list..." and "Export a reference list...": the counts shown before
// anything changes, OK as one undo step with the global list in the new order, refused
// references, the exported list read back, and both commands without a file.
#include "window_fixture.h"

#include "lists/channel_list_model.h"
#include "lists/list_views.h"
#include "panels/compare_panel.h"
#include "panels/reference_panel.h"
#include "reference/reference_file.h"
#include "shell/command_runner.h"
#include "shell/panel_host.h"
#include "support/builder.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>
#include <optional>

using namespace teshhd;
using namespace teshhd::test;
using gui::ReferencePanel;

namespace {

// The file the user kept: Astra with two transponders; One, Two, Three and Four (locked);
// list 1 "Evening" holds Four and One.
Builder kept() {
    // Indices follow the order of the add calls, from 0: One is channel 0 and Four is channel 3.
    // The tests rely on these numbers and on the service ids 1 to 4.
    Builder b;
    b.addSatellite("Astra", 192, 2);
    b.addTransponder(0, 10714000, 0, 22000);
    b.addTransponder(0, 10729000, 1, 22000);
    b.addChannel(0, 0, test::channelWithId("One", 1));
    b.addChannel(0, 0, test::channelWithId("Two", 2));
    b.addChannel(0, 1, test::channelWithId("Three", 3));
    // The 255 is the lock value that the tests later read back through minage().
    b.addChannel(0, 1, test::channelWithId("Four", 4, 255));
    // The order inside the list matters: channel 3 before channel 0 gives Four, then One.
    b.setFavourites(0, {3, 0});
    b.db.favourite(0).setTitle("Evening");
    return b;
}

// The same satellite scanned again: Three, the new Five, One (named "ONE" by the scan) and
// Four (unlocked); Two is gone and no favourite list is left.
Builder scanned() {
    Builder b;
    b.addSatellite("Astra", 192, 2);
    b.addTransponder(0, 10714000, 0, 22000);
    b.addTransponder(0, 10729000, 1, 22000);
    // Service ids and transponders match those in kept() for the channels both files share. "ONE"
    // keeps id 1, so it can be paired although its name differs.
    b.addChannel(0, 1, test::channelWithId("Three", 3));
    b.addChannel(0, 0, test::channelWithId("Five", 5));
    b.addChannel(0, 0, test::channelWithId("ONE", 1));
    b.addChannel(0, 1, test::channelWithId("Four", 4));
    return b;
}

// Ids 3, 1 and 4 occur in both files, which gives 3 pairs at the first step and leaves nothing for
// the two weaker ones. Five (id 5) is the channel the reference lacks, and Two (id 2) is the
// reference channel that is not found.
const QStringList kCountLines = {
    "paired by transponder and service id: 3", "paired by satellite and service id: 0",
    "paired by name: 0", "channels not in the reference: 1", "reference channels not found: 1"};

// Writes both files into the fixture's folder, starts the window and, unless told otherwise, opens
// the scanned one. A failed start or open leaves w null, so a test must check w before it calls
// the helpers, which dereference it.
struct Window {
    WindowFixture f;
    gui::MainWindow* w = nullptr;
    QString keptPath, scannedPath;
    explicit Window(bool openScanned = true) {
        keptPath = kept().write(f.dir.path(), "kept.zcl");
        scannedPath = scanned().write(f.dir.path(), "again.zcl");
        w = f.start();
        if (w && openScanned && !w->openFile(scannedPath)) w = nullptr;
    }
    // Refers to the live document. A test that wants to compare with an earlier state has to copy
    // the Database first.
    const Document& doc() const { return w->document(); }
    ReferencePanel* panel() const { return f.find<ReferencePanel>("panReference"); }
    // Both conditions are needed, since the host may be visible with another panel in it.
    bool panelShown() const {
        return w->panelHost()->isVisible() && w->panelHost()->currentPanel() == panel();
    }
    // Files > "Apply a reference list..." answered with `path`.
    void apply(const QString& path) {
        // Queued first, because the trigger asks for the file before it returns.
        f.prompter.fileName(path);
        f.trigger("menuApplyReference");
    }
    // Reads the labels lbRefCount1 to lbRefCount5, so the result has the order of kCountLines and
    // can be compared with it as a whole.
    QStringList countLines() const {
        QStringList out;
        for (int i = 1; i <= 5; ++i)
            out << f.find<QLabel>(QString("lbRefCount%1").arg(i))->text();
        return out;
    }
    QCheckBox* choice(const char* name) const { return f.find<QCheckBox>(name); }
    void click(const char* button) const {
        QTest::mouseClick(f.find<QPushButton>(button), Qt::LeftButton);
    }
    // The channels the main list shows, top to bottom.
    std::vector<std::string> listedNames() const {
        // The model has two levels, groups at the top and channels below them. Walking the groups
        // in turn gives one flat list of names, and rows for which channelAt returns a negative
        // number are skipped.
        const gui::ChannelListModel* model = w->listViews()->model();
        std::vector<std::string> out;
        for (int g = 0; g < model->rowCount(); ++g) {
            const QModelIndex group = model->index(g, 0);
            for (int r = 0; r < model->rowCount(group); ++r) {
                const int c = model->channelAt(model->index(r, 0, group));
                if (c >= 0) out.push_back(doc().db().channel(c).servicename());
            }
        }
        return out;
    }
};

} // namespace

class ReferencePanelTest : public QObject {
    Q_OBJECT
  private slots:
    void showsTheCountsBeforeAnythingChangesAndCancelChangesNothing();
    void okAppliesTheChoicesAsOneStepAndShowsTheGlobalList();
    void aRefusedReferenceChangesNothingAndSaysWhy();
    void exportWritesAListThatReadsBackToTheSameReference();
    void withoutAFileBothCommandsSaySo();
};

void ReferencePanelTest::showsTheCountsBeforeAnythingChangesAndCancelChangesNothing() {
    Window o;
    QVERIFY(o.w);
    // A copy by value, taken before the command runs, so that the comparisons below would notice a
    // change in the document.
    const Database opened = o.doc().db();
    o.apply(o.keptPath);

    // The file dialog starts in the open file's folder and offers both kinds of reference.
    const QList<gui::ScriptedPrompter::Prompt> asked = o.f.prompter.asked("open");
    QCOMPARE(asked.size(), 1);
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link or be spelled differently.
    QCOMPARE(QDir(asked[0].folder).canonicalPath(), QDir(o.f.dir.path()).canonicalPath());
    QVERIFY(asked[0].text.contains("*.zcl") && asked[0].text.contains("*.txt"));
    QCOMPARE(asked[0].title, QString("Apply a reference list"));

    QVERIFY(o.panelShown());
    QCOMPARE(o.countLines(), kCountLines);
    QVERIFY(o.choice("cbRefOrder")->isChecked() && o.choice("cbRefFavourites")->isChecked());
    QVERIFY(!o.choice("cbRefNames")->isChecked() && !o.choice("cbRefLocks")->isChecked());
    QVERIFY(o.doc().db() == opened);
    QVERIFY(!o.doc().history().canUndo());

    // With nothing chosen there is nothing to apply.
    for (const char* name : {"cbRefOrder", "cbRefFavourites"})
        o.choice(name)->setChecked(false);
    QVERIFY(!o.f.find<QPushButton>("BtnRefOk")->isEnabled());
    o.choice("cbRefLocks")->setChecked(true);
    QVERIFY(o.f.find<QPushButton>("BtnRefOk")->isEnabled());
    // The counts describe the pairing alone, so ticking or clearing choices must leave them as
    // they were.
    QCOMPARE(o.countLines(), kCountLines);

    o.click("BtnRefCancel");
    QVERIFY(!o.w->panelHost()->isVisible());
    QVERIFY(o.doc().db() == opened);
    QVERIFY(!o.doc().modified() && !o.doc().history().canUndo());
    QCOMPARE(o.f.prompter.asked("message").size(), 0);
}

// Runs the whole command once per set of choices, checks database, list and history, and then
// undoes it. Order and names are separate choices: with order alone the channel moves to the front
// but is still called "ONE".
void ReferencePanelTest::okAppliesTheChoicesAsOneStepAndShowsTheGlobalList() {
    const struct {
        const char* what;
        bool order, favourites, names, locks;
        bool fromList; // the reference as an exported list instead of the container
        // For the defaults the reference order One, Two, Three, Four is followed without the
        // missing Two, and Five, unknown to the reference, goes last: ONE, Three, Four, Five.
        // Without the order choice the scan's own sequence stays.
        std::vector<std::string> bySlot; // the names in slot order
        std::vector<std::string> list1;
        bool fourLocked;
    } cases[] = {
        {"the defaults",
         true,
         true,
         false,
         false,
         false,
         {"ONE", "Three", "Four", "Five"},
         {"Four", "ONE"},
         false},
        {"names and locks only",
         false,
         false,
         true,
         true,
         false,
         {"Three", "Five", "One", "Four"},
         {},
         true},
        {"everything, from an exported list",
         true,
         true,
         true,
         true,
         true,
         {"One", "Three", "Four", "Five"},
         {"Four", "One"},
         true},
    };
    for (const auto& c : cases) {
        // A new window with newly written files for each case, so that no choice or undo step
        // carries over.
        Window o;
        QVERIFY2(o.w, c.what);
        const Database opened = o.doc().db();
        QString reference = o.keptPath;
        // Makes the text reference with the export command itself: opens the kept file, exports
        // it, then returns to the scanned file. That reloads the same bytes, so the copy in opened
        // is still the right one to compare with.
        if (c.fromList) {
            reference = o.f.dir.path() + "/kept.txt";
            o.f.prompter.fileName(reference);
            QVERIFY(o.w->openFile(o.keptPath));
            o.f.trigger("menuExportReference");
            QVERIFY2(QFileInfo::exists(reference), c.what);
            QVERIFY(o.w->openFile(o.scannedPath));
            // The export leaves its own message in the record, and the check for no messages
            // further down would count it.
            o.f.prompter.clear();
        }
        // The list shows something else first: afterwards it is the global list.
        o.w->listViews()->sOptionsClick(10);
        // Confirms the starting point, as the later check for the global list would prove nothing
        // if it were already shown.
        QVERIFY(!o.w->listViews()->globalListShown());

        o.apply(reference);
        QVERIFY2(o.panelShown(), c.what);
        // The same counts are expected from the container and from the exported text, so both
        // forms must pair alike.
        QCOMPARE(o.countLines(), kCountLines);
        o.choice("cbRefOrder")->setChecked(c.order);
        o.choice("cbRefFavourites")->setChecked(c.favourites);
        o.choice("cbRefNames")->setChecked(c.names);
        o.choice("cbRefLocks")->setChecked(c.locks);
        o.click("BtnRefOk");

        QVERIFY2(!o.w->panelHost()->isVisible(), c.what);
        const Database& db = o.doc().db();
        QVERIFY2(namesBySlot(db) == c.bySlot, c.what);
        QVERIFY2(favouriteNames(db, 0) == c.list1, c.what);
        // Comparing two booleans tests both directions: the title arrives with the favourites and
        // stays away without them.
        QCOMPARE(db.favourite(0).title() == std::string("Evening"), c.favourites);
        // Four sits at index 2 after reordering (ONE, Three, Four, Five) and at index 3 in the
        // scan's order. The name check that follows guards this number before the lock is read.
        const int four = c.order ? 2 : 3;
        QCOMPARE(db.channel(four).servicename(), std::string("Four"));
        QCOMPARE(db.channel(four).minage() == 255, c.fourLocked);
        QVERIFY2(o.w->listViews()->globalListShown(), c.what);
        QVERIFY2(o.listedNames() == c.bySlot, c.what);
        QCOMPARE(o.f.prompter.asked("message").size(), 0);

        // One step, and its undo returns the opened bytes.
        QCOMPARE(QString::fromStdString(o.doc().history().undoLabel()),
                 QString("Apply a reference list"));
        QVERIFY(o.doc().modified());
        QVERIFY(o.w->runner().undo());
        QVERIFY2(o.doc().db() == opened, c.what);
        // A single undo must empty the history and clear the modified flag. If the choices were
        // recorded as separate steps, canUndo would still be true.
        QVERIFY(!o.doc().history().canUndo() && !o.doc().modified());
    }

    // "Changes since opening" then shows the channels that moved.
    Window o;
    QVERIFY(o.w);
    o.apply(o.keptPath);
    o.click("BtnRefOk");
    o.f.trigger("menuCompareOpened");
    auto* compare = o.f.find<gui::ComparePanel>("FormCompare");
    QVERIFY(compare && compare->isVisible());
    // The group is picked by position, so the text check after it makes sure that it is the
    // channel group.
    QTreeWidgetItem* channels = compare->tree()->topLevelItem(2);
    QVERIFY(channels->text(0).startsWith("Channels"));
    QTreeWidgetItem* moved = nullptr;
    for (int i = 0; i < channels->childCount(); ++i)
        if (channels->child(i)->text(0).startsWith("Moved")) moved = channels->child(i);
    QVERIFY(moved);
    // All four channels change slot: Three goes from 0 to 1, Five from 1 to 3, ONE from 2 to 0 and
    // Four from 3 to 2.
    QCOMPARE(moved->text(0), QString("Moved (4)"));
}

void ReferencePanelTest::aRefusedReferenceChangesNothingAndSaysWhy() {
    const std::string heading =
        "number;name;satellite;frequency;polarisation;symbol_rate;service_id;lock;favourites\n";
    const struct {
        const char* file;
        std::optional<std::string> content; // none: no such file
        const char* says;                   // the start of the box's text
    } cases[] = {
        {"repeated.txt", heading + "1;One;19.2E;10714;H;22000;1;0;\n1;Two;19.2E;;;;;0;\n",
         "line 3: number 1 was given on line 2 already"},
        {"heading.txt", "number;name\n1;One;19.2E;10714;H;22000;1;0;\n", "line 1: "},
        {"broken.zcl", "not a container", ""},
        {"missing.txt", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        Window o;
        QVERIFY(o.w);
        const Database opened = o.doc().db();
        const QString path = o.f.dir.path() + "/" + c.file;
        // Without content nothing is written, so the path given to the command does not exist.
        if (c.content) writeFile(path, std::vector<uint8_t>(c.content->begin(), c.content->end()));
        o.apply(path);
        QVERIFY2(!o.w->panelHost()->isVisible(), c.file);
        const QList<gui::ScriptedPrompter::Prompt> boxes = o.f.prompter.asked("message");
        // Exactly one box: a refusal must neither pass silently nor be reported twice.
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].text.startsWith(QString::fromUtf8(c.says)), qPrintable(boxes[0].text));
        QVERIFY(!boxes[0].text.isEmpty());
        QVERIFY(o.doc().db() == opened);
        QVERIFY(!o.doc().modified() && !o.doc().history().canUndo());
    }
}

void ReferencePanelTest::exportWritesAListThatReadsBackToTheSameReference() {
    Window o(false);
    QVERIFY(o.w && o.w->openFile(o.keptPath));
    // A name without a suffix gets ".txt".
    o.f.prompter.fileName(o.f.dir.path() + "/kept");
    o.f.trigger("menuExportReference");
    const QString list = o.f.dir.path() + "/kept.txt";
    const QList<gui::ScriptedPrompter::Prompt> saves = o.f.prompter.asked("save");
    QCOMPARE(saves.size(), 1);
    QCOMPARE(QDir(saves[0].folder).canonicalPath(), QDir(o.f.dir.path()).canonicalPath());
    QCOMPARE(saves[0].title, QString("Export a reference list"));
    QList<gui::ScriptedPrompter::Prompt> boxes = o.f.prompter.asked("message");
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, gui::BoxKind::Information);
    QCOMPARE(boxes[0].text, list + " are successfully saved.");

    Reference fromList, fromContainer;
    // loadReference fills its second argument and returns something that tests false on success,
    // hence the negation.
    QVERIFY(!loadReference(list, fromList));
    QVERIFY(!loadReference(o.keptPath, fromContainer));
    QVERIFY(fromList == fromContainer);
    // Ties both loaded references to the open document. Two readers that lost the same detail
    // would still agree with each other.
    QVERIFY(fromList == referenceOf(o.doc()));
    QVERIFY(!o.doc().history().canUndo());

    // Replacing the file asks first; "No" leaves it as it was.
    writeAll(list, "old");
    o.f.prompter.clear();
    // Both the answer and the file name are queued before the trigger, since the command asks for
    // the name and then whether to replace the file.
    o.f.prompter.answer(gui::Answer::No);
    o.f.prompter.fileName(list);
    o.f.trigger("menuExportReference");
    QCOMPARE(o.f.prompter.asked("question").size(), 1);
    // The marker text written above is still there, which shows that the export did not touch the
    // file after "No".
    QCOMPARE(readAll(list), QByteArray("old"));

    // Refusals and a failed write are shown and write nothing.
    const struct {
        QString path;
        gui::BoxKind kind;
    } refused[] = {
        {o.f.dir.path() + "/list.zcl", gui::BoxKind::Warning},
        {o.f.dir.path() + "/no such folder/list.txt", gui::BoxKind::Error},
    };
    // The first path has the container's suffix and gets a warning. The second lies in a folder
    // that was not created, so the write itself fails and gives an error.
    for (const auto& r : refused) {
        o.f.prompter.clear();
        o.f.prompter.fileName(r.path);
        o.f.trigger("menuExportReference");
        boxes = o.f.prompter.asked("message");
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].kind, r.kind);
        // The box shows the path with the platform's separators, so the expected path is converted
        // before the search.
        QVERIFY(boxes[0].text.contains(QDir::toNativeSeparators(r.path)));
        QVERIFY(!QFileInfo::exists(r.path));
        // No file exists at either path, so there is nothing to ask about replacing.
        QCOMPARE(o.f.prompter.asked("question").size(), 0);
    }
}

void ReferencePanelTest::withoutAFileBothCommandsSaySo() {
    Window o(false);
    QVERIFY(o.w);
    // In the Files menu after "Import data from file", captions from the catalogue.
    const QList<QAction*> files = o.f.find<QMenu>("menu00")->actions();
    const qsizetype import = files.indexOf(o.f.action("menu1_4"));
    // indexOf gives -1 for an action that is not in the menu. The second condition keeps import +
    // 1 and import + 2 inside the list.
    QVERIFY(import >= 0 && import + 2 < files.size());
    QCOMPARE(files[import + 1]->objectName(), QString("menuApplyReference"));
    QCOMPARE(files[import + 2]->objectName(), QString("menuExportReference"));
    QCOMPARE(files[import + 1]->text(), o.w->catalogue().text("menuApplyReference"));
    QCOMPARE(files[import + 2]->text(), o.w->catalogue().text("menuExportReference"));

    // Each command has its own warning text, given here by its catalogue name.
    const struct {
        const char* command;
        const char* label;
    } cases[] = {{"menuApplyReference", "opd1_4"}, {"menuExportReference", "opd1_0"}};
    for (const auto& c : cases) {
        o.f.prompter.clear();
        o.f.trigger(c.command);
        // asked() without a type counts prompts of all kinds, so a file dialog opened before or
        // after the warning would make this fail.
        QCOMPARE(o.f.prompter.asked().size(), 1); // the warning, no file dialog
        const gui::ScriptedPrompter::Prompt box = o.f.prompter.asked().first();
        QCOMPARE(box.type, QString("message"));
        QCOMPARE(box.kind, gui::BoxKind::Warning);
        QCOMPARE(box.text, o.w->catalogue().text(c.label));
        QVERIFY(!o.w->panelHost()->isVisible());
    }

    // A language file that names the commands retitles them.
    const QString lang = o.f.dir.path() + "/Francais.xml";
    writeAll(lang, i18n::writeLanguageFile({{{"menuApplyReference", "Caption",
                                              "Appliquer une liste de r\u00e9f\u00e9rence..."}}},
                                           true));
    QString error;
    // Applies the file directly, without the menu and its dialog. On failure the test prints the
    // reason the window gave.
    QVERIFY2(o.w->applyLanguageFile(lang, &error), qPrintable(error));
    QCOMPARE(o.f.action("menuApplyReference")->text(),
             QString::fromUtf8("Appliquer une liste de r\u00e9f\u00e9rence..."));
    // The action and the catalogue must agree, because other texts are looked up in the catalogue
    // and not read from the menu.
    QCOMPARE(o.w->catalogue().text("menuApplyReference"), o.f.action("menuApplyReference")->text());
}

// Supplies main() and the application object. The moc file is included after it because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ReferencePanelTest)
#include "reference_panel_test.moc"
