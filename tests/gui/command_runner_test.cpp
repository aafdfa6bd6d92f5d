// The command runner: the guard, refusals and notes shown, and a failing command reported
// without ending the program.
#include "window_fixture.h"

#include "lists/channel_list_model.h"
#include "lists/list_views.h"
#include "shell/command_runner.h"
#include "support/builder.h"

#include <stdexcept>

using namespace teshhd;
using namespace teshhd::test;

class CommandRunnerTest : public QObject {
    Q_OBJECT
  private slots:
    void nothingRunsWithoutAFile();
    void refusalsAndNotesAreShown();
    void anExceptionIsReportedAndCanBeUndone();
};

namespace {

QString oneSatellite(const QString& dir) {
    Builder b;
    const int s = b.addSatellite("Astra");
    const int t = b.addTransponder(s);
    b.addChannel(s, t, channelSpec("BBC One"));
    b.addChannel(s, t, channelSpec("BBC Two"));
    return b.write(dir);
}

} // namespace

void CommandRunnerTest::nothingRunsWithoutAFile() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w);
    bool ran = false;
    auto command = [&](EditScope&) {
        ran = true;
        return Outcome{};
    };
    QVERIFY(!w->runner().run("Lock", command));
    QCOMPARE(f.prompter.asked().size(), 0);
    QVERIFY(!w->runner().run("Lock", command, "opd1_5"));
    QCOMPARE(f.prompter.asked("message").size(), 1);
    QCOMPARE(f.prompter.asked("message")[0].text, w->catalogue().text("opd1_5"));
    QVERIFY(!ran);
}

void CommandRunnerTest::refusalsAndNotesAreShown() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w && w->openFile(oneSatellite(f.dir.path())));
    QVERIFY(!w->runner().run("Add", [](EditScope&) { return Outcome::refused("opd1_17"); }));
    auto boxes = f.prompter.asked("message");
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, gui::BoxKind::Warning);
    QCOMPARE(boxes[0].text, w->catalogue().text("opd1_17"));
    QVERIFY(!w->document().modified());

    f.prompter.clear();
    QVERIFY(w->runner().run("Delete empty", [](EditScope& scope) {
        scope.db().channel(1).setMinage(255);
        Outcome o = Outcome::changed(Refresh::MainList);
        o.notes.push_back(Message("%d transponder(s) was deleted... ", {"2"}));
        return o;
    }));
    boxes = f.prompter.asked("message");
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QString("2 transponder(s) was deleted... "));
    QVERIFY(w->document().modified());
    QVERIFY(w->windowTitle().contains(w->document().filePath));
}

void CommandRunnerTest::anExceptionIsReportedAndCanBeUndone() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w && w->openFile(oneSatellite(f.dir.path())));
    const Database start = w->document().db();
    const bool done = w->runner().run("Rename", [](EditScope& scope) -> Outcome {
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
    QCOMPARE(w->listViews()
                 ->model()
                 ->index(0, gui::ChannelListModel::columnOf(ColName),
                         w->listViews()->model()->index(0, 0))
                 .data()
                 .toString(),
             QString("Half"));
    QVERIFY(!w->document().editing());
    QVERIFY(w->runner().undo());
    QVERIFY(w->document().db() == start);
    QCOMPARE(w->listViews()
                 ->model()
                 ->index(0, gui::ChannelListModel::columnOf(ColName),
                         w->listViews()->model()->index(0, 0))
                 .data()
                 .toString(),
             QString("BBC One"));
}

QTEST_MAIN(CommandRunnerTest)
#include "command_runner_test.moc"
