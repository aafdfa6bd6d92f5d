// Comparing two full databases against loading both files from memory in the same run.
#include "compare/comparison.h"
#include "compare/comparison_text.h"
#include "support/builder.h"
#include "support/record_edits.h"

#include "loaded_files.h"
#include "ratio_report.h"
#include <QBuffer>
#include <QByteArray>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

using namespace teshhd;
using namespace teshhd::layout;

namespace {

// The full database, and a copy where about a third of the channels changed, moved or went:
// per nine slots one removed, one moved into the freed slot, one changed (name, lock,
// provider or transponder in turn); a tenth of the transponders get another FEC and every
// tenth satellite another name.
struct Fixture {
    test::Builder oldSide = test::fullDatabase();
    test::Builder newSide = test::fullDatabase();
    QByteArray oldFile, newFile;

    Fixture() {
        Database& db = newSide.db;
        // Empties slots 3, 12, 21 and so on. This has to come before the permutation, because the
        // swaps below pair exactly these slots with 6, 15, 24 and so on.
        for (int c = 3; c < kMaxChannels; c += 9)
            test::removeChannel(db, c);
        std::vector<int> to(static_cast<size_t>(kMaxChannels));
        for (int c = 0; c < kMaxChannels; ++c)
            to[size_t(c)] = c;
        // After the first swap to[6] is 3 and to[3] is 6. Swapped pairs are their own inverse, so
        // the table means the same whether an entry is read as source or as target.
        for (int c = 6; c < kMaxChannels; c += 9)
            std::swap(to[size_t(c)], to[size_t(c - 3)]);
        test::permuteChannels(db, to);
        // Multiples of 9 are neither removed nor swapped, so these channels differ in content but
        // keep their slot. The kinds take turns: slot 0 gets a name, 9 a lock, 18 a provider, 27 a
        // transponder, 36 a name again.
        for (int c = 0; c < kMaxChannels; c += 9) {
            Channel ch = db.channel(c);
            switch ((c / 9) % 4) {
            case 0:
                ch.setServicename("Renamed " + std::to_string(c));
                break;
            case 1:
                // Flips between zero and nonzero, so the value differs from the old side whatever
                // it was.
                ch.setMinage(ch.minage() ? 0 : 255);
                break;
            case 2:
                ch.setProvider("Other provider");
                break;
            default:
                // The modulo wraps the last index back to 0 instead of leaving the range.
                ch.setTpIndex(int16_t((ch.tpIndex() + 1) % kMaxTransponders));
                break;
            }
        }
        for (int k = 0; k < kMaxSatellites; ++k) {
            if (k % 10 == 0) db.satellite(k).setName("Renamed " + std::to_string(k));
            // Starting at k % 10 shifts the choice per satellite: satellite 3 changes transponders
            // 3, 13, 23 and so on. The FEC step turns 12 into 0, so it stays within 0 to 12.
            for (int t = k % 10; t < kMaxTransponders; t += 10)
                db.transponder(k, t).setFec((db.transponder(k, t).fec() + 1) % 13);
        }
        // Taken after all edits, so the baseline loads the same two databases that the comparisons
        // work on.
        oldFile = bench::fileBytes(oldSide);
        newFile = bench::fileBytes(newSide);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_LoadBoth(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        Database oldDb, newDb;
        bench::readBytes(f.oldFile, oldDb, state);
        bench::readBytes(f.newFile, newDb, state);
        benchmark::DoNotOptimize(oldDb.channelCount() + newDb.channelCount());
    }
}

void BM_Compare(benchmark::State& state) {
    Fixture& f = fixture();
    // Lives outside the loop so that the last pass's count is still there for the counter.
    size_t differences = 0;
    for (auto _ : state) {
        DatabaseComparison d = compareDatabases(f.oldSide.db, f.newSide.db);
        differences = d.channels.added.size() + d.channels.removed.size() +
                      d.channels.changed.size() + d.channels.moved.size();
        benchmark::DoNotOptimize(differences);
    }
    state.counters["channel_differences"] = double(differences);
}

// With the text lines (every differing channel's row formatted once).
void BM_CompareLines(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // The comparison is repeated inside the timing, so the cost of the text alone is this
        // figure less BM_Compare's.
        DatabaseComparison d = compareDatabases(f.oldSide.db, f.newSide.db);
        std::vector<std::string> lines = comparisonLines(d, f.oldSide.db, f.newSide.db);
        benchmark::DoNotOptimize(lines.data());
    }
}

void BM_CompareJson(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        DatabaseComparison d = compareDatabases(f.oldSide.db, f.newSide.db);
        std::string json = comparisonJson(d);
        benchmark::DoNotOptimize(json.data());
    }
}

// The ratio report prints its times as "ms" without converting them, so every benchmark here needs
// this unit.
BENCHMARK(BM_LoadBoth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Compare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareJson)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // With the goal of 3.0, a load of 5 ms allows a comparison of up to 15 ms before the exit
    // status turns to failure. A goal of 0 only prints the ratio.
    return bench::runWithRatios(argc, argv,
                                {{"BM_Compare", "BM_LoadBoth", 3.0},
                                 {"BM_CompareLines", "BM_LoadBoth", 0, "with the text lines"},
                                 {"BM_CompareJson", "BM_LoadBoth", 0, "with the JSON object"}});
}
