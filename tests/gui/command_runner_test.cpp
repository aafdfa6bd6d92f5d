// The command runner: the guard, refusals and notes shown, a failing command reported without
// ending the program through every way into the document, and the holders told of changes.
#include "window_fixture.h"

#include "lists/channel_list_model.h"
#include "lists/list_views.h"
#include "shell/command_runner.h"
#include "shell/editor_application.h"
#include "support/builder.h"

#include <QTimer>
#include <stdexcept>

using namespace teshhd;
using namespace teshhd::test;

// Drives the window's command runner with small lambdas and checks what the prompter was asked,
// what the list shows and whether the document counts as modified. Each test starts its own window
// fixture, and apart from the first one opens a two-channel file before running anything. A
// command edits through an EditScope, which gives the undo step, and returns an Outcome whose
// refusal or notes the runner turns into message boxes. The prompter's record grows until it is
// cleared, so the tests that loop over cases clear it before each case.
class CommandRunnerTest : public QObject {
    Q_OBJECT
  private slots:
    void nothingRunsWithoutAFile();
    void refusalsAndNotesAreShown();
    void anExceptionIsReportedAndCanBeUndone();
    void anExceptionReachesThePrompterOnEveryPath();
    void holdersHearOfChangesTheyDidNotMake();
};

namespace {

// The tests address the channels by slot: 0 is BBC One, the one firstName() reads, and 1 is BBC
// Two.
QString oneSatellite(const QString& dir) {
    Builder b;
    const int s = b.addSatellite("Astra");
    const int t = b.addTransponder(s);
    b.addChannel(s, t, channelSpec("BBC One"));
    b.addChannel(s, t, channelSpec("BBC Two"));
    return b.write(dir);
}

// Reads through the model, not the database, so it tells what the list shows. The outer index(0,
// 0) is the group row and the channel is its first child.
QString firstName(gui::MainWindow* w) {
    gui::ChannelListModel* m = w->listViews()->model();
    return m->index(0, gui::ChannelListModel::columnOf(ColName), m->index(0, 0)).data().toString();
}

} // namespace

void CommandRunnerTest::nothingRunsWithoutAFile() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w);
    // Set by the command itself, so the test can tell a guard that held the command back from a
    // command that ran and gave false.
    bool ran = false;
    auto command = [&](Document&) {
        ran = true;
        return Outcome{};
    };
    QVERIFY(!w->runner().run("Lock", command));
    // Without a message key in the options the guard refuses silently.
    QCOMPARE(f.prompter.asked().size(), 0);
    QVERIFY(!w->runner().run("Lock", command, gui::RunOptions{nullptr, "opd1_5"}));
    // One box after two runs: the record still covers the first run, which added none.
    QCOMPARE(f.prompter.asked("message").size(), 1);
    QCOMPARE(f.prompter.asked("message")[0].text, w->catalogue().text("opd1_5"));
    QVERIFY(!ran);
}

void CommandRunnerTest::refusalsAndNotesAreShown() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w && w->openFile(oneSatellite(f.dir.path())));
    // The box follows the refusal's title.
    const struct {
        const char* title;
        gui::BoxKind kind;
    } refusals[] = {{"Warning", gui::BoxKind::Warning},
                    {"Information", gui::BoxKind::Information},
                    {"File Error", gui::BoxKind::Error}};
    for (const auto& r : refusals) {
        // Without this the box count would grow to 2 and 3 on the later titles, and boxes[0] would
        // stay the first refusal's.
        f.prompter.clear();
        QVERIFY(!w->runner().run("Add", [&](Document&) {
            return Outcome::refused("opd1_17", r.title);
        }));
        const auto boxes = f.prompter.asked("message");
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].kind, r.kind);
        QCOMPARE(boxes[0].title, QString(r.title));
        QCOMPARE(boxes[0].text, w->catalogue().text("opd1_17"));
    }
    // Checked before the next command, which does modify the document.
    QVERIFY(!w->document().modified());

    f.prompter.clear();
    // The runner gets "Delete empty" and the scope "Delete empty transponders". The names differ
    // so that the undo text at the end shows which of them was taken.
    QVERIFY(w->runner().run("Delete empty", [](Document& doc) {
        EditScope scope(doc, "Delete empty transponders");
        scope.db().channel(1).setMinage(255);
        Outcome o = Outcome::changed(Refresh::MainList);
        // The argument "2" replaces %d in the note. A note does not make the command fail: run()
        // still gives true and the edit stays.
        o.notes.push_back(Message("%d transponder(s) was deleted... ", {"2"}));
        return o;
    }));
    const auto boxes = f.prompter.asked("message");
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QString("2 transponder(s) was deleted... "));
    QVERIFY(w->document().modified());
    QVERIFY(w->windowTitle().contains(w->document().filePath()));
    // The step has the core's name, not the runner's.
    QCOMPARE(f.action("mnuUndo")->text(), QString("Undo \"Delete empty transponders\""));
}

// The command throws after its edit while the EditScope is still open, so the scope ends during
// unwinding. The half-done rename is kept as an ordinary undo step, not rolled back.
void CommandRunnerTest::anExceptionIsReportedAndCanBeUndone() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w && w->openFile(oneSatellite(f.dir.path())));
    // A copy, not a reference, since the document's own database changes below.
    const Database start = w->document().db();
    const bool done = w->runner().run("Rename", [](Document& doc) -> Outcome {
        EditScope scope(doc, "Rename");
        scope.db().channel(0).setServicename("Half");
        throw std::runtime_error("the table ran out");
    });
    QVERIFY(!done);
    const auto boxes = f.prompter.asked("message");
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, gui::BoxKind::Error);
    QVERIFY(boxes[0].text.contains("\"Rename\""));
    QVERIFY(boxes[0].text.contains("the table ran out"));
    // The window goes on: the list shows the partial change, which is one step to undo.
    QCOMPARE(firstName(w), QString("Half"));
    QVERIFY(!w->document().editing());
    QVERIFY(w->runner().undo());
    // Compares the databases as a whole, so a leftover outside the name would show too.
    QVERIFY(w->document().db() == start);
    QCOMPARE(firstName(w), QString("BBC One"));
}

// Every way a change or a read enters the document, and an exception escaping any other slot:
// each shows the failure through the prompter and the window goes on with its lists shown.
void CommandRunnerTest::anExceptionReachesThePrompterOnEveryPath() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w && w->openFile(oneSatellite(f.dir.path())));
    gui::CommandRunner& runner = w->runner();
    // The return type is spelled out because the body only throws; it would otherwise be deduced
    // as void.
    auto fail = [](Document&) -> Outcome { throw std::runtime_error("core failure"); };
    const std::vector<std::pair<const char*, std::function<bool()>>> paths = {
        {"run", [&] { return runner.run("Command", fail); }},
        {"runFile", [&] { return runner.runFile("Open", fail); }},
        {"fixUp",
         [&] {
             return runner.fixUp("Fix", [](Document&) { throw std::runtime_error("core failure"); });
         }},
        {"runReading",
         [&] { return runner.runReading("Export", [] { throw std::runtime_error("core failure"); }); }},
        {"the last net",
         [&] {
             // An exception escaping a slot outside the runner reaches the application.
             QTimer::singleShot(0, w, [] { throw std::runtime_error("core failure"); });
             // Delivers the zero timer now. Without it the slot would not have run when the boxes
             // are counted.
             QCoreApplication::processEvents();
             // No runner result exists on this path, so false is fixed to suit the loop's check;
             // the box checks below do the testing for this row.
             return false;
         }},
    };
    for (const auto& [name, path] : paths) {
        f.prompter.clear();
        QVERIFY2(!path(), name);
        const auto boxes = f.prompter.asked("message");
        QVERIFY2(boxes.size() == 1, name);
        QCOMPARE(boxes[0].kind, gui::BoxKind::Error);
        QVERIFY2(boxes[0].text.contains("core failure"), name);
        QCOMPARE(firstName(w), QString("BBC One"));
    }
    QVERIFY(!w->document().modified());
}

// Four actions, three signals: the lock gives Step, the command with an empty Outcome gives
// nothing, undo gives Undo and opening gives Replaced.
void CommandRunnerTest::holdersHearOfChangesTheyDidNotMake() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w && w->openFile(oneSatellite(f.dir.path())));
    // Serves as the connection's context object and as the origin passed to run(). Only its
    // address matters.
    QObject panel;
    QList<std::pair<DocumentChange, QObject*>> heard;
    QObject::connect(&w->runner(), &gui::CommandRunner::documentChanged, &panel,
                     [&](DocumentChange c, QObject* origin) { heard.append({c, origin}); });
    auto lock = [](Document& doc) {
        EditScope scope(doc, "Lock");
        scope.db().channel(0).setMinage(255);
        return Outcome::changed(Refresh::MainList);
    };
    QVERIFY(w->runner().run("Lock", lock, gui::RunOptions{&panel, {}}));
    QVERIFY(w->runner().run("Nothing", [](Document&) { return Outcome{}; }));
    QVERIFY(w->runner().undo());
    QVERIFY(w->openFile(oneSatellite(f.dir.path())));
    QCOMPARE(heard.size(), 3);
    QCOMPARE(heard[0], std::make_pair(DocumentChange::Step, &panel));
    // Undo was not started by a holder, so its origin is null and a holder comparing the origin
    // with itself takes it as foreign.
    QCOMPARE(heard[1], std::make_pair(DocumentChange::Undo, static_cast<QObject*>(nullptr)));
    QCOMPARE(heard[2].first, DocumentChange::Replaced);
}

// QTEST_MAIN would create a plain QApplication, and the "last net" case needs the editor's own.
int main(int argc, char** argv) {
    // The editor's own application object, whose last net catches what escapes a slot.
    teshhd::gui::EditorApplication app(argc, argv);
    CommandRunnerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "command_runner_test.moc"
