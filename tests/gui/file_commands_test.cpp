// The window's file commands: open, save and new, the menus that follow the loaded state,
// and the modal panel host.
#include "window_fixture.h"

#include "lists/main_panel.h"
#include "panels/new_file_panel.h"
#include "shell/panel_host.h"
#include "support/builder.h"
#include "widgets/radio_group.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace teshhd;
using namespace teshhd::test;

namespace {

// Menus offered once a file is loaded, and menus that stay hidden while they hold no command.
const QStringList kDataMenus = {"menu06", "menu07", "menu03", "menu04", "menu05"};
// A name added here is checked to stay absent after a file has been loaded; with no names that
// loop runs zero times.
const QStringList kEmptyMenus = {};

// Writes one satellite with one transponder and one channel and returns the path. The satellite
// matters to the callers that save, since a database without satellites is refused.
QString containerWithOneChannel(const QString& dir, const QString& name = "test.zcl") {
    Builder b;
    const int sat = b.addSatellite("Astra");
    b.addChannel(sat, b.addTransponder(sat));
    return b.write(dir, name);
}

} // namespace

// Each test starts its own window and temporary folder. Dialogs and boxes are answered by the
// fixture's prompter, which must be given names and answers before the command is triggered, and
// which records what was asked until clear() is called.
class FileCommandsTest : public QObject {
    Q_OBJECT
  private slots:
    void menusFollowTheLoadedState();
    void refusedFileShowsItsBoxAndChangesNothing();
    void saveIsRefusedWithoutData();
    void overwriteQuestionGuardsTheOldFile();
    void escapeInTheHostReturnsThePanel();
    void newFileLoadsTheChosenTemplate();
    void newFileAsksFirstWhenAFileIsLoaded();
    void toolsCommandsWithoutData();
};

void FileCommandsTest::menusFollowTheLoadedState() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w);
    QVERIFY(f.menuPresent("menu00"));
    QVERIFY(f.menuPresent("menu01"));
    for (const QString& m : kDataMenus)
        QVERIFY2(!f.menuPresent(m), qPrintable(m));
    QVERIFY(!w->mainPanel()->isVisible());

    const QString path = containerWithOneChannel(f.dir.path());
    // Given before the trigger because the dialog opens and is answered while the command runs.
    f.prompter.fileName(path);
    f.action("menu1_1")->trigger();
    const auto dialogs = f.prompter.asked("open");
    QCOMPARE(dialogs.size(), 1);
    QCOMPARE(dialogs[0].title, QString("DRAV HD Channel Editor - Load zcl file"));
    QCOMPARE(dialogs[0].text, QString("ZCL file (*.zcl)"));
    // No file is open yet, so the dialog starts in the program folder. A successful load then
    // shows no message.
    QCOMPARE(dialogs[0].folder, f.folders.home);
    QCOMPARE(f.prompter.asked("message").size(), 0);

    QVERIFY(w->document().loaded());
    for (const QString& m : kDataMenus)
        QVERIFY2(f.menuPresent(m), qPrintable(m));
    for (const QString& m : kEmptyMenus)
        QVERIFY2(!f.menuPresent(m), qPrintable(m));
    QVERIFY(!f.find<QLabel>("fx1")->isVisible());
    QVERIFY(w->mainPanel()->isVisible());
    QCOMPARE(w->mainPanel()->satFavPages()->currentWidget()->objectName(), QString("pageSat"));
    QVERIFY(f.find<QAbstractButton>("spd100")->isChecked());
    QVERIFY(f.action("usort0")->isChecked());
    QCOMPARE(w->windowTitle(),
             "TESH HD v4.08 - " + w->catalogue().text("opd0_0") + path + " - (Model: ZEROZ-VI100)");
    // The title above was compared with the catalogue's own text, which would match even if that
    // text were wrong. The literal here pins the wording itself.
    QCOMPARE(w->catalogue().text("opd0_0"), QString("File: "));
}

// Tries three bad files while a good one is open and looks at the boxes together at the end. The
// prompter is not cleared in between, so the boxes stand in the order of the attempts, and the
// path, satellite count and title must still be those of the good file.
void FileCommandsTest::refusedFileShowsItsBoxAndChangesNothing() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w);
    const QString good = containerWithOneChannel(f.dir.path());
    QVERIFY(w->openFile(good));
    const QString title = w->windowTitle();

    std::vector<uint8_t> bytes = Builder().file();
    // Just the first byte is changed, so the file keeps its full size and the refusal must come
    // from how it begins.
    bytes[0] = 'X';
    const QString wrongType = f.dir.path() + "/wrong.zcl";
    writeFile(wrongType, bytes);
    f.prompter.fileName(wrongType);
    f.action("menu1_1")->trigger();

    bytes = Builder().file();
    // The container is built afresh to get its first byte back, then cut to 164 bytes. It passes
    // the check that stopped the first file and fails a later one, which shows in the different
    // box.
    bytes.resize(64 + 100);
    const QString shortFile = f.dir.path() + "/short.zcl";
    writeFile(shortFile, bytes);
    f.prompter.fileName(shortFile);
    f.action("menu1_1")->trigger();

    // This file was not written, so the attempt covers a path that cannot be opened.
    f.prompter.fileName(f.dir.path() + "/missing.zcl");
    f.action("menu1_1")->trigger();

    const auto boxes = f.prompter.asked("message");
    QCOMPARE(boxes.size(), 3);
    QCOMPARE(boxes[0].title, QString("Error file"));
    QCOMPARE(boxes[0].text, QString("Error : Wrong file type...\n"));
    QCOMPARE(boxes[1].title, QString("Erreur fichier"));
    QCOMPARE(boxes[1].text, QString("Bad signature of the data.\n"));
    QCOMPARE(boxes[2].title, QString("Error file"));
    QCOMPARE(boxes[2].text, QString("Error : Don't open this file.\n"));

    QVERIFY(w->document().loaded());
    QCOMPARE(w->document().filePath(), good);
    // The cast gives both sides the same type, which QCOMPARE needs to compare them.
    QCOMPARE(w->document().db().satCount(), int16_t(1));
    QCOMPARE(w->windowTitle(), title);

    // A cancelled dialog does nothing at all.
    f.prompter.clear();
    f.action("menu1_1")->trigger();
    QCOMPARE(f.prompter.asked("message").size(), 0);
    QCOMPARE(w->document().filePath(), good);
}

void FileCommandsTest::saveIsRefusedWithoutData() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w);
    f.action("menu1_2")->trigger();
    auto boxes = f.prompter.asked("message");
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, gui::BoxKind::Warning);
    QCOMPARE(boxes[0].text, w->catalogue().text("opd1_0"));
    QCOMPARE(boxes[0].text, QString("No file or data loaded ! Could not save..."));
    // The refusal comes before a file name is asked for, so no save dialog is recorded.
    QCOMPARE(f.prompter.asked("save").size(), 0);

    // A container without satellites is refused the same way.
    Builder empty;
    // Opening succeeds, so a file is loaded this time; the refusal must come from the missing
    // satellites and not from the loaded state.
    QVERIFY(w->openFile(empty.write(f.dir.path(), "empty.zcl")));
    f.prompter.clear();
    f.action("menu1_2")->trigger();
    QCOMPARE(f.prompter.asked("message").size(), 1);
    QCOMPARE(f.prompter.asked("save").size(), 0);
}

// Saves over the same existing file three times, with No, with no answer and with Yes, and then to
// a new name and to an impossible one. Only the Yes may change the old file.
void FileCommandsTest::overwriteQuestionGuardsTheOldFile() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w);
    QVERIFY(w->openFile(containerWithOneChannel(f.dir.path())));
    const QString target = f.dir.path() + "/out.zcl";
    writeAll(target, "old contents");

    f.prompter.fileName(target);
    f.prompter.answer(gui::Answer::No);
    f.action("menu1_2")->trigger();
    const auto saves = f.prompter.asked("save");
    QCOMPARE(saves.size(), 1);
    QCOMPARE(saves[0].title, "TESH HD v4.08 - " + w->catalogue().text("opd0_2"));
    QCOMPARE(saves[0].title, QString("TESH HD v4.08 - Save as ZCL file"));
    const auto questions = f.prompter.asked("question");
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions[0].kind, gui::BoxKind::Warning);
    QCOMPARE(questions[0].text, "[" + target + "]\r\n" + w->catalogue().text("opd3_17") + "\r\n");
    QCOMPARE(readAll(target), QByteArray("old contents"));
    QCOMPARE(f.prompter.asked("message").size(), 0);

    // A dismissed question is not a Yes either.
    f.prompter.fileName(target);
    // A name is given but no answer, so the prompter returns the question as dismissed. The old
    // contents must survive that as they do a No.
    f.action("menu1_2")->trigger();
    QCOMPARE(readAll(target), QByteArray("old contents"));

    // Yes replaces the file, reports it and retitles the window.
    f.prompter.clear();
    f.prompter.fileName(target);
    f.prompter.answer(gui::Answer::Yes);
    f.action("menu1_2")->trigger();
    // The size shows that a whole container has replaced the 12 bytes of "old contents".
    QCOMPARE(QFileInfo(target).size(), qint64(3777872));
    const auto boxes = f.prompter.asked("message");
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, gui::BoxKind::Information);
    QCOMPARE(boxes[0].text, target + " " + w->catalogue().text("opd1_2"));
    // The saved file becomes the document's file, so the window title must now name it.
    QVERIFY(w->windowTitle().contains(target));

    // A name without extension gets ".zcl"; a new name asks nothing.
    f.prompter.clear();
    f.prompter.fileName(f.dir.path() + "/plain");
    f.action("menu1_2")->trigger();
    QVERIFY(QFile::exists(f.dir.path() + "/plain.zcl"));
    QCOMPARE(f.prompter.asked("question").size(), 0);

    // A write that fails shows the error and leaves no file.
    f.prompter.clear();
    const QString impossible = f.dir.path() + "/no-such-folder/out.zcl";
    f.prompter.fileName(impossible);
    f.action("menu1_2")->trigger();
    QCOMPARE(f.prompter.asked("message").size(), 1);
    QCOMPARE(f.prompter.asked("message")[0].kind, gui::BoxKind::Error);
    QVERIFY(!QFile::exists(impossible));
}

// The panel belongs to the main window and is hidden there. Opening it moves it into the modal
// host, and closing the host moves it back, hidden and disabled. Both ways out, Escape and the
// cancel button, must restore that state and leave the document unloaded, or the panel could not
// be shown again.
void FileCommandsTest::escapeInTheHostReturnsThePanel() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w);
    gui::NewFilePanel* panel = w->newFilePanel();
    gui::PanelHost* host = w->panelHost();
    QVERIFY(!panel->isVisible());

    f.action("menu1_0")->trigger();
    QCOMPARE(f.prompter.asked("question").size(), 0); // nothing loaded: no warning
    QVERIFY(host->isVisible());
    QVERIFY(host->isModal());
    QCOMPARE(host->windowTitle(), f.action("menu1_0")->text());
    QCOMPARE(panel->parentWidget(), host);
    QVERIFY(panel->isVisible());
    QVERIFY(panel->isEnabled());
    // The host takes its size from the panel it holds.
    QCOMPARE(host->size(), panel->size());

    // The key goes to the host and not to the panel. The test gets this far because the command
    // returns while the modal host is still open.
    QTest::keyClick(host, Qt::Key_Escape);
    QVERIFY(!host->isVisible());
    QCOMPARE(panel->parentWidget(), static_cast<QWidget*>(w));
    // In Qt isHidden() tells that the widget itself was hidden, while a false isVisible() could
    // also come from a parent that is not shown.
    QVERIFY(panel->isHidden());
    QVERIFY(!panel->isEnabled());
    QVERIFY(!w->document().loaded());

    // Abandon closes the host the same way.
    f.action("menu1_0")->trigger();
    QVERIFY(host->isVisible());
    f.find<QPushButton>("BtnNewCancel")->click();
    QVERIFY(!host->isVisible());
    QCOMPARE(panel->parentWidget(), static_cast<QWidget*>(w));
    QVERIFY(panel->isHidden());
    QVERIFY(!w->document().loaded());
}

// Accepting the panel loads a template into memory with no file behind it. The document then
// counts as loaded and new at once, so the data menus appear while the title shows a catalogue
// text in place of a path.
void FileCommandsTest::newFileLoadsTheChosenTemplate() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w);
    auto* choices = f.find<gui::RadioGroup>("rgimport2");
    QVERIFY(choices);
    QCOMPARE(choices->items().size(), 3);
    QCOMPARE(choices->itemIndex(), 0);

    f.action("menu1_0")->trigger();
    choices->setItemIndex(1);
    f.find<QPushButton>("BtnNewOk")->click();
    QVERIFY(!w->panelHost()->isVisible());
    QVERIFY(w->newFilePanel()->isHidden());
    QVERIFY(w->document().loaded());
    QVERIFY(w->document().isNew());
    // The satellite count tells which template was taken: index 1 gives 47, while index 2 gives 0
    // in newFileAsksFirstWhenAFileIsLoaded().
    QCOMPARE(w->document().db().satCount(), int16_t(47));
    QCOMPARE(w->windowTitle(),
             "TESH HD v4.08 - " + w->catalogue().text("opd0_1") + " - (Model: ZEROZ-VI100)");
    for (const QString& m : kDataMenus)
        QVERIFY(f.menuPresent(m));
}

void FileCommandsTest::newFileAsksFirstWhenAFileIsLoaded() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w);
    const QString path = containerWithOneChannel(f.dir.path());
    QVERIFY(w->openFile(path));

    f.prompter.answer(gui::Answer::No);
    f.action("menu1_0")->trigger();
    const auto questions = f.prompter.asked("question");
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions[0].kind, gui::BoxKind::Warning);
    QCOMPARE(questions[0].text,
             QString("WARNING ! \n A file is already in memory. \n If you don't save their data, "
                     "they will be lost. \n Do you really wish to continue ?"));
    // The question comes before the panel, so after No the host is not opened and the loaded file
    // stays as it was.
    QVERIFY(!w->panelHost()->isVisible());
    QCOMPARE(w->document().filePath(), path);

    // Yes, then "Customized...": a database without satellites, which cannot be saved.
    f.prompter.answer(gui::Answer::Yes);
    f.action("menu1_0")->trigger();
    QVERIFY(w->panelHost()->isVisible());
    f.find<gui::RadioGroup>("rgimport2")->setItemIndex(2);
    f.find<QPushButton>("BtnNewOk")->click();
    QVERIFY(w->document().isNew());
    // The new database is loaded but has no satellites, so the save command must refuse it with
    // the same text as when nothing is loaded.
    QCOMPARE(w->document().db().satCount(), int16_t(0));
    f.prompter.clear();
    f.action("menu1_2")->trigger();
    QCOMPARE(f.prompter.asked("message").size(), 1);
    QCOMPARE(f.prompter.asked("message")[0].text, w->catalogue().text("opd1_0"));
}

// The two commands tried here stay enabled without data and answer with a warning of their own
// instead of being greyed out.
void FileCommandsTest::toolsCommandsWithoutData() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w);
    f.trigger("menu1_6");
    const auto boxes = f.prompter.asked("message");
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, gui::BoxKind::Warning);
    QCOMPARE(boxes[0].text, w->catalogue().text("opd1_5"));
    QCOMPARE(boxes[0].text, QString("No file or data loaded ! Could not verify..."));
    QVERIFY(f.action("menu1_6")->isEnabled());
    // The import warns too.
    QVERIFY(f.action("menu1_4")->isEnabled());
    QCOMPARE(f.action("menu1_4")->shortcut(), QKeySequence(Qt::Key_F5));
    f.action("menu1_4")->trigger();
    // The prompter has not been cleared, so the count goes from 1 to 2 and the import's warning is
    // at index 1. The import must stop there, before its open dialog.
    QCOMPARE(f.prompter.asked("message").size(), 2);
    QCOMPARE(f.prompter.asked("message")[1].text, w->catalogue().text("opd1_4"));
    QVERIFY(f.prompter.asked("open").isEmpty());
    // The shortcuts are read from the actions and no key is pressed, so these commands are not
    // run.
    QCOMPARE(f.action("menu1_3")->shortcut(), QKeySequence(Qt::Key_F4));
    QCOMPARE(f.action("menu1_1")->shortcut(), QKeySequence(Qt::Key_F2));
    QCOMPARE(f.action("menu1_5")->shortcut(), QKeySequence(Qt::Key_F12));
}

// Supplies main() and runs the private slots in the order in which the class declares them.
QTEST_MAIN(FileCommandsTest)
#include "file_commands_test.moc"
