// Deleting 1,000 selected channels of the global list on a full database, against one
// rebuild of the global list in the same run.
#include "editing/channel_list_ops.h"
#include "support/documents.h"
#include "views/favourite_rows.h"
#include "views/main_list.h"

#include "ratio_report.h"
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

using namespace teshhd;

namespace {

// A full database (10,000 channels, ten full favourite lists) opened as the editor opens it.
Document& fullDocument() {
    static Document* doc = [] {
        auto* d = new Document;
        test::open(*d, test::fullDatabase());
        return d;
    }();
    return *doc;
}

// One rebuild of the global list of all satellites: what the window does after any command.
void Baseline(benchmark::State& state) {
    const Document& doc = fullDocument();
    for (auto _ : state) {
        MainList list = buildMainList(doc.db(), doc.view, DisplayMode::Global);
        benchmark::DoNotOptimize(list.groups.data());
    }
}
BENCHMARK(Baseline)->Unit(benchmark::kMillisecond);

// "Delete" on 1,000 rows spread over the global list: the removal routine for each channel,
// the favourite write-back and rebuild (in the edit scope, with the undo step recorded), then
// what the window shows again: the ten favourite views' rows and the global list.
void DeleteThousand(benchmark::State& state) {
    Document& doc = fullDocument();
    const MainList global = buildMainList(doc.db(), doc.view, DisplayMode::Global);
    std::vector<int> channels;
    int i = 0;
    for (const Group& g : global.groups)
        for (const Row& r : g.rows)
            if (i++ % 10 == 3 && channels.size() < 1000) channels.push_back(r.channel);
    const ChannelSelection sel = ChannelSelection::ofMainList(channels);
    for (auto _ : state) {
        const Outcome out = deleteChannels(doc, sel);
        size_t rows = 0;
        for (const FavouriteView& v : doc.favViews())
            rows += buildFavouriteRows(doc.db(), v.rows).size();
        MainList list = buildMainList(doc.db(), doc.view, DisplayMode::Global);
        benchmark::DoNotOptimize(list.groups.data());
        benchmark::DoNotOptimize(rows);
        state.PauseTiming();
        if (!out.ok() || doc.db().channelCount() != 9000u) state.SkipWithError("not deleted");
        doc.undo();
        state.ResumeTiming();
    }
}
BENCHMARK(DeleteThousand)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv, {{"DeleteThousand", "Baseline", 3.0}});
}
