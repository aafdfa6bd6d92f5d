// The window as the user meets it, offscreen: the start of the editor with a full 10,000-channel
// file up to the painted list, against an empty main window started and painted the same way;
// and commands through the command runner with their refresh (delete one channel, lock 100,
// undo), against one rebuild of the list they show.
#include "app/main_window.h"
#include "editing/channel_list_ops.h"
#include "lists/channel_list_model.h"
#include "lists/list_views.h"
#include "shell/command_runner.h"
#include "shell/program_folders.h"
#include "shell/scripted_prompter.h"
#include "support/builder.h"
#include "views/view_state.h"

#include "ratio_report.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeView>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace teshhd;

namespace {

struct Files {
    QTemporaryDir dir;
    QString full;
    Files() { full = test::fullDatabase().write(dir.path(), "full.zcl"); }
};

Files& files() {
    static Files f;
    return f;
}

// Everything the window asked for to be shown is shown and painted.
void settle(QWidget* w) {
    QApplication::processEvents();
    w->repaint();
}

// The child processes the start figures time: started the same way, each tells the parent
// once its window is painted and ends at once.
int emptyOnce() {
    QMainWindow w;
    w.menuBar()->addMenu(QStringLiteral("Files"));
    w.setCentralWidget(new QLabel(QStringLiteral("DRAV ZEROZ HD Channel Editor v4.08")));
    w.resize(1400, 900);
    w.show();
    settle(&w);
    std::fputs("painted\n", stdout);
    std::fflush(stdout);
    std::_Exit(0);
}

int startOnce(const QString& file) {
    QTemporaryDir home;
    const gui::ProgramFolders folders = gui::ProgramFolders::portable(home.path());
    folders.prepare();
    gui::ScriptedPrompter prompter;
    gui::MainWindow w(folders, prompter);
    w.resize(1400, 900);
    w.show();
    w.openFile(file);
    settle(&w);
    std::fputs(w.listViews()->model()->list().rowCount() == 10000 ? "painted\n" : "failed\n",
               stdout);
    std::fflush(stdout);
    std::_Exit(0);
}

// Starts this program again with `arguments` and waits until it says its window is painted.
void timeChild(benchmark::State& state, const QStringList& arguments) {
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), arguments);
        if (!child.waitForStarted() || !child.waitForReadyRead(60000) ||
            !child.readAll().startsWith("painted")) {
            state.SkipWithError("the child did not paint its window");
            return;
        }
        state.PauseTiming();
        child.waitForFinished();
        state.ResumeTiming();
    }
}

// A process showing an empty main window (a menu bar, a central label) until it is painted.
void EmptyWindow(benchmark::State& state) {
    timeChild(state, {QStringLiteral("--empty-once")});
}
BENCHMARK(EmptyWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// A process starting the editor in a program folder of its own, opening the full file and
// painting the global list of its 10,000 channels.
void StartToPaintedList(benchmark::State& state) {
    timeChild(state, {QStringLiteral("--start-once"), files().full});
}
BENCHMARK(StartToPaintedList)->Unit(benchmark::kMillisecond)->UseRealTime();

// One window with the full file, kept for the command figures; main() closes it before the
// application object goes.
std::unique_ptr<gui::MainWindow>& sharedWindow() {
    static std::unique_ptr<gui::MainWindow> w;
    return w;
}

gui::MainWindow& openWindow() {
    static QTemporaryDir home;
    static gui::ScriptedPrompter prompter;
    std::unique_ptr<gui::MainWindow>& w = sharedWindow();
    if (!w) {
        const gui::ProgramFolders folders = gui::ProgramFolders::portable(home.path());
        folders.prepare();
        w = std::make_unique<gui::MainWindow>(folders, prompter);
        w->resize(1400, 900);
        w->show();
        w->openFile(files().full);
        settle(w.get());
    }
    return *w;
}

void paintList(gui::MainWindow& w) {
    w.listViews()->list()->viewport()->repaint();
}

// One rebuild of the global list as the window shows it (the core list, the model reset,
// the first paint).
void ListRebuild(benchmark::State& state) {
    gui::MainWindow& w = openWindow();
    for (auto _ : state) {
        w.listViews()->UpdateMainList(modeNumber(DisplayMode::Global));
        paintList(w);
    }
}
BENCHMARK(ListRebuild)->Unit(benchmark::kMillisecond);

std::vector<int> firstChannels(int n) {
    std::vector<int> out;
    for (int c = 0; c < n; ++c)
        out.push_back(c);
    return out;
}

// Deleting one channel of the global list: the command, its step, the refresh and the paint.
// The undo that puts it back is not timed.
void DeleteOneChannel(benchmark::State& state) {
    gui::MainWindow& w = openWindow();
    for (auto _ : state) {
        w.runner().run(QStringLiteral("Delete"), [](Document& doc) {
            return deleteChannels(doc, ChannelSelection::ofMainList({5}));
        });
        paintList(w);
        state.PauseTiming();
        w.runner().undo();
        state.ResumeTiming();
    }
}
BENCHMARK(DeleteOneChannel)->Unit(benchmark::kMillisecond);

// Locking 100 channels; the undo is not timed.
void Lock100Channels(benchmark::State& state) {
    gui::MainWindow& w = openWindow();
    const ChannelSelection rows = ChannelSelection::ofMainList(firstChannels(100));
    for (auto _ : state) {
        w.runner().run(QStringLiteral("Lock"),
                       [&](Document& doc) { return lockChannels(doc, rows, true); });
        paintList(w);
        state.PauseTiming();
        w.runner().undo();
        state.ResumeTiming();
    }
}
BENCHMARK(Lock100Channels)->Unit(benchmark::kMillisecond);

// Undoing the lock of 100 channels, with every view rebuilt; the lock is not timed.
void UndoLock(benchmark::State& state) {
    gui::MainWindow& w = openWindow();
    const ChannelSelection rows = ChannelSelection::ofMainList(firstChannels(100));
    for (auto _ : state) {
        state.PauseTiming();
        w.runner().run(QStringLiteral("Lock"),
                       [&](Document& doc) { return lockChannels(doc, rows, true); });
        state.ResumeTiming();
        w.runner().undo();
        paintList(w);
    }
}
BENCHMARK(UndoLock)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.value(1) == QLatin1String("--empty-once")) return emptyOnce();
    if (args.value(1) == QLatin1String("--start-once")) return startOnce(args.value(2));
    const int status =
        bench::runWithRatios(argc, argv,
                             {{"StartToPaintedList/real_time", "EmptyWindow/real_time", 1.5},
                              {"DeleteOneChannel", "ListRebuild", 2.0},
                              {"Lock100Channels", "ListRebuild", 2.0},
                              {"UndoLock", "ListRebuild", 2.0}});
    sharedWindow().reset();
    return status;
}
