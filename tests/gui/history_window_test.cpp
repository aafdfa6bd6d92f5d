// Undo and redo in the window, the unsaved-changes question, backups and recent files.
#include "window_fixture.h"

#include "editing/channel_list_ops.h"
#include "editing/favourite_edits.h"
#include "editing/satellite_editing.h"
#include "editing/transponder_editing.h"
#include "shell/command_runner.h"
#include "shell/panel_host.h"
#include "support/builder.h"
#include "verify/verify_pass.h"

#include <QFileInfo>
#include <QMenu>
#include <QPushButton>

using namespace teshhd;
using namespace teshhd::test;

// Drives a real main window through its actions, with dialog answers queued in the fixture's
// prompter, and then compares the document, the action states and the bytes on disk. The tests
// open files written by Builder into the fixture's directory. Changes go through the window's
// command runner, so they land in the undo history and mark the document as modified. Answers and
// file names must be queued before the action that asks for them, and the prompter's record is
// cleared wherever a later count has to start from zero.
class HistoryWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void editMenuFollowsTheHistory();
    void mixedCommandsUndoToTheStart();
    void unsavedChangesAreAskedAbout();
    void backupIsKeptOncePerFile();
    void recentFilesAndWindowPlaceAreKept();
};

namespace {

// Both channels share one satellite and one transponder and are addressed as 0 and 1 by the tests.
// A test that needs two files passes different names, since both go into the same directory.
QString twoChannels(const QString& dir, const QString& name = "test.zcl") {
    Builder b;
    const int s = b.addSatellite("Astra");
    const int t = b.addTransponder(s);
    b.addChannel(s, t, channelSpec("BBC One"));
    b.addChannel(s, t, channelSpec("BBC Two"));
    return b.write(dir, name);
}

// A small command: locks channel c.
bool lock(gui::MainWindow* w, int c) {
    // The runner and the edit scope get the same label, so the undo text reads "Lock" whichever of
    // the two names the step.
    return w->runner().run("Lock", [c](Document& doc) {
        EditScope scope(doc, "Lock");
        scope.db().channel(c).setMinage(255);
        return Outcome::changed(Refresh::MainList);
    });
}

} // namespace

void HistoryWindowTest::editMenuFollowsTheHistory() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w && w->openFile(twoChannels(f.dir.path())));
    QAction* undo = f.action("mnuUndo");
    QAction* redo = f.action("mnuRedo");
    // Opening a file is not an undoable step, so both actions start disabled.
    QVERIFY(!undo->isEnabled() && !redo->isEnabled());
    QCOMPARE(undo->shortcut(), QKeySequence(QKeySequence::Undo));
    // Redo may hold several shortcuts, so this looks for one of them instead of comparing the
    // whole list.
    QVERIFY(redo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
    // Taken while the document is unmodified, so that the later checks can treat " *" as a pure
    // suffix.
    const QString title = w->windowTitle();

    // A copy by value: the live database changes with the lock, and the undo result needs the
    // earlier state to compare with.
    const Database start = w->document().db();
    QVERIFY(lock(w, 1));
    QCOMPARE(undo->text(), QString("Undo \"Lock\""));
    QVERIFY(undo->isEnabled());
    QCOMPARE(w->windowTitle(), title + " *");

    // The history holds a single step, so one undo returns to the loaded state, which also removes
    // the star from the title and disables Undo.
    undo->trigger();
    QVERIFY(w->document().db() == start);
    QCOMPARE(w->windowTitle(), title);
    QCOMPARE(redo->text(), QString("Redo \"Lock\""));
    QVERIFY(!undo->isEnabled());
    redo->trigger();
    QCOMPARE(w->document().db().channel(1).minage(), 255);
    QCOMPARE(w->windowTitle(), title + " *");
}

// Channel, transponder, satellite and favourite commands and an optimise pass, run as the
// window runs them: undone one by one back to the loaded bytes, redone to the edited ones.
void HistoryWindowTest::mixedCommandsUndoToTheStart() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    Builder b;
    // Gives 24 channels, 0 to 23, eight per satellite. Within a satellite c % 3 spreads them over
    // the three transponders, and c = 0 and 4 are named "Twin", the others "Ch", so names repeat.
    for (int s = 0; s < 3; ++s) {
        const int sat = b.addSatellite("Satellite " + std::to_string(s));
        for (int t = 0; t < 3; ++t)
            b.addTransponder(sat, uint32_t(11000000 + 50000 * t));
        for (int c = 0; c < 8; ++c)
            b.addChannel(sat, c % 3, channelSpec(c % 4 ? "Ch" : "Twin"));
    }
    b.setFavourites(0, {1, 2, 3});
    QVERIFY(w && w->openFile(b.write(f.dir.path())));
    Document& doc = w->document();
    const Database start = doc.db();
    // The favourite views are read from the document apart from the database, so they need their
    // own snapshot and their own comparison.
    const FavouriteViews startViews = doc.favViews();

    using Step = std::function<Outcome()>;
    // The order matters: a command works on what the previous ones left, so its indexes refer to
    // the document at that point. Each entry must really change something, because the number of
    // undo steps is later compared with the size of this list.
    const std::vector<std::pair<QString, Step>> commands = {
        {"Lock",
         [&] {
             return lockChannels(doc, ChannelSelection::ofMainList({3, 4}), true);
         }},
        {"Copy",
         [&] {
             return copyToFavourite(doc, ChannelSelection::ofMainList({5, 6}), 2);
         }},
        {"Delete",
         [&] {
             return deleteChannels(doc, ChannelSelection::ofMainList({0, 9}));
         }},
        {"Provider", [&] { return renameProvider(doc, "Provider", "Other"); }},
        {"Delete transponder", [&] { return deleteTransponder(doc, 1, 2); }},
        {"Move satellite", [&] { return moveSatellite(doc, 2, 1); }},
        {"Optimize", [&] { return optimizeAndVerify(doc, VerifyOptions{}); }},
    };
    // The document handed over by the runner is ignored because the steps already hold the same
    // one by reference. The name is printed if a command fails.
    for (const auto& [name, command] : commands)
        QVERIFY2(w->runner().run(name, [&](Document&) { return command(); }), qPrintable(name));
    const Database end = doc.db();
    const FavouriteViews endViews = doc.favViews();
    // Without a real difference between start and end the round trip below would prove nothing.
    QVERIFY(!(end == start));
    // The step bears the name the core command gives it.
    QCOMPARE(f.action("mnuUndo")->text(), QString("Undo \"Optimize and Verify\""));

    int undone = 0;
    while (f.action("mnuUndo")->isEnabled()) {
        f.action("mnuUndo")->trigger();
        ++undone;
    }
    // Seven commands must give seven steps; a command that recorded none or two would show up
    // here.
    QCOMPARE(undone, int(commands.size()));
    QVERIFY(doc.db() == start);
    QVERIFY(doc.favViews() == startViews);
    // Undoing back to the loaded state also clears the modified flag, without a save.
    QVERIFY(!doc.modified());
    while (f.action("mnuRedo")->isEnabled())
        f.action("mnuRedo")->trigger();
    QVERIFY(doc.db() == end);
    QVERIFY(doc.favViews() == endViews);
}

void HistoryWindowTest::unsavedChangesAreAskedAbout() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    const QString first = twoChannels(f.dir.path(), "first.zcl");
    const QString second = twoChannels(f.dir.path(), "second.zcl");
    QVERIFY(w && w->openFile(first));

    // Nothing changed: no question.
    f.prompter.fileName(second);
    f.action("menu1_1")->trigger();
    QCOMPARE(f.prompter.asked("question").size(), 0);
    QCOMPARE(w->document().filePath(), second);

    // The change is made to second.zcl, the file now open, which is why the questions below must
    // name that file.
    QVERIFY(lock(w, 0));
    const Database changed = w->document().db();
    f.prompter.clear();
    // Open, new and exit answered Cancel change nothing.
    f.prompter.answer(gui::Answer::Cancel);
    f.action("menu1_1")->trigger();
    // New and Exit ask one question when there are unsaved changes, not theirs and ours.
    f.prompter.answer(gui::Answer::Cancel);
    f.action("menu1_0")->trigger();
    f.prompter.answer(gui::Answer::Cancel);
    // close() returns false when the window refuses the close event, which is how Cancel shows
    // here.
    QVERIFY(!w->close());
    // The question comes before the file dialog, so after Cancel no open dialog may be on record.
    QCOMPARE(f.prompter.asked("open").size(), 0);
    QVERIFY(!w->panelHost()->isVisible());
    QVERIFY(w->isVisible());
    QVERIFY(w->document().db() == changed);
    QVERIFY(w->document().modified());
    const auto asked = f.prompter.asked("question");
    // One question for each of the three attempts: open, new and close.
    QCOMPARE(asked.size(), 3);
    for (const auto& q : asked) {
        QCOMPARE(q.title, QString("Unsaved changes"));
        QVERIFY(q.text.contains("second.zcl"));
    }

    // Save chosen: the file is written in place, then the open dialog comes (cancelled).
    const QByteArray before = readAll(second);
    f.prompter.clear();
    f.prompter.answer(gui::Answer::Yes);
    f.action("menu1_1")->trigger();
    // The document already has a path, so saving asks for no file name.
    QCOMPARE(f.prompter.asked("save").size(), 0);
    QCOMPARE(f.prompter.asked("open").size(), 1);
    QVERIFY(!w->document().modified());
    QVERIFY(readAll(second) != before);

    // Discard goes on.
    QVERIFY(lock(w, 1));
    f.prompter.answer(gui::Answer::No);
    f.prompter.fileName(first);
    f.action("menu1_1")->trigger();
    QCOMPARE(w->document().filePath(), first);
    QVERIFY(!w->document().modified());

    // A new database is named plainly; Save asks where, and cancelling that keeps the changes.
    f.prompter.answer(gui::Answer::Yes); // "A file is already in memory..."
    f.action("menu1_0")->trigger();
    // The menu entry just brings up the panel; the new database is made by this button.
    f.find<QPushButton>("BtnNewOk")->click();
    QVERIFY(w->document().isNew());
    QVERIFY(lock(w, 0));
    f.prompter.clear();
    f.prompter.answer(gui::Answer::Yes);
    f.action("menu1_1")->trigger();
    const auto onNew = f.prompter.asked("question");
    QCOMPARE(onNew.size(), 1);
    QVERIFY2(onNew[0].text.startsWith("The changes to the new database are not saved."),
             qPrintable(onNew[0].text));
    // No file name is queued, so the save dialog counts as cancelled. That also stops the open
    // that was asked for, and no open dialog follows.
    QCOMPARE(f.prompter.asked("save").size(), 1);
    QCOMPARE(f.prompter.asked("open").size(), 0);
    QVERIFY(w->document().isNew() && w->document().modified());
}

void HistoryWindowTest::backupIsKeptOncePerFile() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    const QString path = twoChannels(f.dir.path());
    const QByteArray original = readAll(path);
    QVERIFY(w && w->openFile(path));
    // The rounds lock channel 0 and then channel 1, so both saves have something new to write. In
    // the second round the file on disk is already changed, and a backup taken again would differ
    // from the original.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(lock(w, round));
        f.prompter.fileName(path);
        f.prompter.answer(gui::Answer::Yes); // overwrite
        QVERIFY(w->BtnSaveAsHDClick());
        QCOMPARE(readAll(path + ".bak"), original); // the second save keeps the first backup
        QVERIFY(!w->document().modified());
    }
    // Shows that the saves reached the file; otherwise the backup would match the original for no
    // good reason.
    QVERIFY(readAll(path) != original);

    // A backup that cannot be written stops the save: the file stays as it was.
    const QString other = twoChannels(f.dir.path(), "other.zcl");
    const QByteArray otherBefore = readAll(other);
    // A regular file cannot be created under a name that a folder already has, so the backup fails
    // while other.zcl itself could still be written.
    QVERIFY(QDir().mkdir(other + ".bak")); // a folder where the backup would go
    QVERIFY(w->openFile(other));
    QVERIFY(lock(w, 0));
    f.prompter.clear();
    f.prompter.fileName(other);
    f.prompter.answer(gui::Answer::Yes);
    QVERIFY(!w->BtnSaveAsHDClick());
    const auto errors = f.prompter.asked("message");
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors[0].text.contains("other.zcl.bak"));
    QCOMPARE(readAll(other), otherBefore);
    // The failed save must leave the flag set, so the user is still asked about the change later.
    QVERIFY(w->document().modified());
}

void HistoryWindowTest::recentFilesAndWindowPlaceAreKept() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    const QString path = twoChannels(f.dir.path());
    QVERIFY(w && w->openFile(path));
    QCOMPARE(f.setting("Recent/Files"), QFileInfo(path).absoluteFilePath());
    auto* recent = f.find<QMenu>("mnuRecent");
    QVERIFY(recent && recent->isEnabled());
    QCOMPARE(recent->actions().size(), 1);
    // The new size is set before closing so that the next window has something to restore.
    w->resize(1300, 820);
    f.prompter.answer(gui::Answer::Yes);
    QVERIFY(w->close());

    // Started from the same fixture, so this window reads the settings that the first one left
    // behind.
    gui::MainWindow* again = f.start();
    QCOMPARE(again->size(), QSize(1300, 820));
    QCOMPARE(f.find<QMenu>("mnuRecent")->actions().size(), 1);
}

QTEST_MAIN(HistoryWindowTest)
#include "history_window_test.moc"
