// Main list rebuilds on a full database, each mode against formatting the rows' texts once.
#include "document/favourite_views.h"
#include "support/builder.h"
#include "views/main_list.h"
#include "views/multi_choice.h"
#include "views/working_lists.h"

#include "ratio_report.h"
#include <benchmark/benchmark.h>

#ifdef TESHHD_HAVE_GUI
#include "lists/channel_list_model.h"
#include "lists/list_views.h"
#include "app/main_window.h"
#include "shell/program_folders.h"
#include "shell/scripted_prompter.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeView>
#endif

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace teshhd;

namespace {

// 80 satellites of 200 transponders, 10,000 channels, ten full favourite lists, and a multi
// choice of every satellite.
struct Full {
    // The benchmarks share one instance of this struct through full(), which hands it out as
    // const, so one run cannot change what the next one measures.
    Database db;
    MultiChoice multi;
};
// Built at the first call and kept until the process ends. The order inside the lambda matters:
// FillCAS reads d.db, so the database has to be in place before the CAS systems of the multi
// choice are filled from it.
const Full& full() {
    static const Full f = [] {
        Full d{test::fullDatabase().db, {}};
        for (int k = 0; k < 80; ++k)
            d.multi.satellites.push_back(k);
        d.multi.languages = {"<ALL>"};
        d.multi.casType = 2;
        d.multi.casSystems = FillCAS(d.db);
        return d;
    }();
    return f;
}

// The floor: the 15 column texts of 10,000 rows formatted once with snprintf into strings.
void Baseline(benchmark::State& state) {
    // Fetched before the loop so that building the database is not counted in the floor.
    const Database& db = full().db;
    for (auto _ : state) {
        std::vector<std::array<std::string, 15>> rows;
        // The vector is made anew in each iteration, so its allocation and release are part of the
        // time; reserving first keeps regrowth and the moving of rows out of it.
        rows.reserve(10000);
        char buf[64];
        for (int c = 0; c < 10000; ++c) {
            ConstChannel ch = db.channel(c);
            // Neither index is checked here: the floor relies on the channels of the full database
            // pointing at existing satellites and transponders.
            ConstTransponder tp = db.transponder(ch.satId(), ch.tpIndex());
            auto& r = rows.emplace_back();
            std::snprintf(buf, sizeof buf, "%04d", c);
            r[0] = buf;
            r[1] = ch.crypted() ? "$" : " ";
            r[2] = ch.minage() ? "*" : " ";
            r[3] = ch.servicename();
            r[4] = ch.provider();
            // Frequencies are stored in kHz and shown in MHz, so 10714000 prints as 10714. The
            // letters and the FEC text are constants: the row pays for formatting them, not for
            // looking them up.
            std::snprintf(buf, sizeof buf, "%05u-%c-%05u %s (%c)", tp.frequency() / 1000, 'H',
                          unsigned(tp.symbolRate()), "5/6", 'E');
            r[5] = buf;
            std::snprintf(buf, sizeof buf, "%04X", unsigned(ch.serviceId()));
            r[6] = buf;
            std::snprintf(buf, sizeof buf, "%04X", unsigned(ch.audiopid()));
            r[7] = buf;
            std::snprintf(buf, sizeof buf, "%04X", unsigned(ch.videopid()));
            r[8] = buf;
            std::snprintf(buf, sizeof buf, "%04X", unsigned(ch.txtpid()));
            r[9] = buf;
            std::snprintf(buf, sizeof buf, "%d", 1);
            r[10] = buf;
            r[11] = db.satellite(ch.satId()).name();
            r[12] = ch.isRadio() ? "RA" : "TV";
            r[13] = "0";
            std::snprintf(buf, sizeof buf, "%d", int(ch.tpIndex()));
            r[14] = buf;
        }
        // Without this the compiler could drop the formatting, as nothing else reads the rows.
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(Baseline)->Unit(benchmark::kMillisecond);

void Mode(benchmark::State& state) {
    ViewState view;
    view.searchText = "CH";
    view.searchRule = 0;
    const DisplayMode mode = DisplayMode(state.range(0));
    for (auto _ : state) {
        MainList list = buildMainList(full().db, view, mode, full().multi);
        benchmark::DoNotOptimize(list.groups.data());
        // Read inside the loop because the list dies with the iteration; the value of the last
        // iteration is the one reported.
        state.counters["rows"] = double(list.rowCount());
    }
}
BENCHMARK(Mode)
    ->Arg(100)
    ->Arg(0)
    ->Arg(3)
    ->Arg(4)
    ->Arg(5)
    ->Arg(6)
    ->Arg(7)
    ->Arg(8)
    ->Arg(9)
    ->Arg(10)
    ->Arg(11)
    ->Arg(12)
    ->Arg(14)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond);

#ifdef TESHHD_HAVE_GUI
// The window's rebuild as the user sees it: the core list, the model reset, the groups laid
// out and the first paint of the visible rows, offscreen.
void WindowRebuild(benchmark::State& state) {
    static QTemporaryDir dir;
    static gui::ScriptedPrompter prompter;
    // Made on the first call, when main() has already created the QApplication that widgets need.
    // The pointer is not deleted, so no widget destructor runs after the application object has
    // gone; the folder and the prompter are static because the window goes on using them.
    static gui::MainWindow* window = [] {
        test::Builder b = test::fullDatabase();
        const QString path = b.write(dir.path(), "full.zcl");
        gui::ProgramFolders folders = gui::ProgramFolders::portable(dir.path() + "/home");
        folders.prepare();
        auto* w = new gui::MainWindow(folders, prompter);
        w->resize(1400, 900);
        w->show();
        w->openFile(path);
        return w;
    }();
    const int mode = int(state.range(0));
    gui::ListViews* views = window->listViews();
    for (auto _ : state) {
        views->UpdateMainList(mode);
        // repaint() paints at once, whereas update() would queue an event for a loop that does not
        // run here, leaving the paint out of the time.
        views->list()->viewport()->repaint();
    }
    state.counters["rows"] = double(views->model()->list().rowCount());
}
BENCHMARK(WindowRebuild)->Arg(100)->Arg(0)->Arg(5)->Arg(14)->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char** argv) {
#ifdef TESHHD_HAVE_GUI
    // Qt reads the platform when QApplication is constructed, so the default has to be set before
    // that. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#endif
    return bench::runWithRatios(
        argc, argv, {{"Mode/*", "Baseline", 2.0}, {"WindowRebuild/*", "Baseline", 3.0}});
}
