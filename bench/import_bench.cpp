// The import of every satellite of a full second file (10,000 channels) into a full database,
// against loading both files as "Open ZCL File" does, in the same run.
#include "document/file_commands.h"
#include "import/import_run.h"
#include "ratio_report.h"
#include "support/builder.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <string>

using namespace teshhd;
using namespace teshhd::import;

namespace {

// The files of the run: the full database, a second full file whose channels all differ
// from it (other service ids), and the full database without channels.
struct Files {
    QTemporaryDir dir;
    QString full, other, noChannels;
    Files() {
        test::Builder b = test::fullDatabase();
        full = b.write(dir.path(), "full.zcl");
        test::Builder o = test::fullDatabase();
        for (int c = 0; c < layout::kMaxChannels; ++c)
            o.db.channel(c).setServiceId(uint16_t(20000 + c));
        other = o.write(dir.path(), "other.zcl");
        test::Builder e = test::fullDatabase();
        for (int c = 0; c < layout::kMaxChannels; ++c)
            e.db.channel(c).setIsUsed(0);
        e.db.setChannelCount(0);
        noChannels = e.write(dir.path(), "nochannels.zcl");
    }
};

const Files& files() {
    static const Files f;
    return f;
}

ImportRequest everySatellite(bool favourites) {
    ImportRequest r;
    for (int k = 0; k < layout::kMaxSatellites; ++k)
        r.satellites.push_back(k);
    r.options.copyFavourites = favourites;
    return r;
}

// The baseline: both files opened as the editor opens a file.
void BM_LoadBoth(benchmark::State& state) {
    for (auto _ : state) {
        Document a, b;
        if (openContainer(a, files().full) || openContainer(b, files().other))
            state.SkipWithError("refused");
        benchmark::DoNotOptimize(a.db().channelCount() + b.db().channelCount());
    }
}

// The second file read with the import's checks, every satellite matched, prepared and merged,
// then the end's rebuild and write-back. `into` is the open database, reopened untimed.
void importRun(benchmark::State& state, const QString& into, bool favourites, long added) {
    const ImportRequest request = everySatellite(favourites);
    for (auto _ : state) {
        state.PauseTiming();
        Document doc;
        if (openContainer(doc, into)) state.SkipWithError("refused");
        state.ResumeTiming();
        ImportedFile file;
        if (readImportedFile(files().other, file)) state.SkipWithError("second file refused");
        std::vector<SatelliteImport> report;
        importFromFile(doc, file, request, {}, &report);
        long channels = 0;
        for (const SatelliteImport& s : report)
            channels += s.merge.counters.newChannels;
        if (report.size() != 80 || channels != added) state.SkipWithError("unexpected result");
    }
}

// Into the full database: every satellite is matched and its channels are new, but the
// channel table is full, so each satellite stops at its first channel.
void BM_ImportIntoFull(benchmark::State& state) {
    importRun(state, files().full, false, 0);
}

// Into the full database without channels: all 10,000 channels added, favourites mapped.
void BM_ImportIntoEmptyTable(benchmark::State& state) {
    importRun(state, files().noChannels, true, layout::kMaxChannels);
}

BENCHMARK(BM_LoadBoth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportIntoFull)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportIntoEmptyTable)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(argc, argv,
                                {{"BM_ImportIntoFull", "BM_LoadBoth", 10.0},
                                 {"BM_ImportIntoEmptyTable", "BM_LoadBoth", 10.0}});
}
