// The optimise-and-verify pass against a literal quadratic duplicate scan, in the same run and
// on the same full database with many duplicates; both give the same log and the same result.
#include "editing/transponder_removal.h"
#include "i18n/catalogue.h"
#include "support/builder.h"
#include "support/documents.h"
#include "verify/verify_pass.h"

#include "ratio_report.h"
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

using namespace teshhd;
using namespace teshhd::layout;

namespace {

// The scan as written: every record from channelCount down compared with every record below
// it, a search of all favourite lists for the record and for its partner, the victim marked
// as it is found.
std::optional<FavouritePlace> searchFavourites(const Database& db, int c) {
    for (int n = 0; n < kFavouriteLists; ++n) {
        ConstChannelList list = db.favourite(n);
        for (int i = 0; i < list.usedCount(); ++i)
            if (list.entry(i) == c) return FavouritePlace{n, i};
    }
    return std::nullopt;
}

std::vector<DuplicateEvent> literalFindDuplicates(const Database& original, int satellite) {
    Database db = original;
    std::vector<DuplicateEvent> events;
    const int top = int(std::min<uint32_t>(db.channelCount(), kMaxChannels - 1));
    auto takesPart = [&](int c) {
        return db.channel(c).inUse() && (satellite < 0 || isChannelOfSatellite(db, c, satellite));
    };
    for (int s = top; s >= 0; --s) {
        const bool sFavourite = searchFavourites(db, s).has_value();
        if (!takesPart(s)) continue;
        const ConstChannel a = std::as_const(db).channel(s);
        int u = -1;
        for (int p = 0; p < s && u < 0; ++p) {
            const ConstChannel b = std::as_const(db).channel(p);
            if (takesPart(p) && b.serviceId() == a.serviceId() && b.videopid() == a.videopid() &&
                b.audiopid() == a.audiopid() && b.satId() == a.satId())
                u = p;
        }
        if (u < 0) continue;
        DuplicateEvent ev;
        ev.s = s;
        ev.u = u;
        ev.partnerFavourite = searchFavourites(db, u);
        ev.victim = !ev.partnerFavourite ? u : !sFavourite ? s : -1;
        if (ev.victim >= 0) db.channel(ev.victim).setIsUsed(0);
        events.push_back(ev);
    }
    return events;
}

struct State {
    Database db;
    FavouriteViews views;
    ChannelTableState table;
};

// The full database (80 satellites of 200 transponders, 10,000 channels, ten full favourite
// lists) where the last 2,000 channels repeat the first 2,000 (same service id, PIDs and
// satellite, other transponders), opened as the editor opens it.
State fullWithDuplicates(unsigned seed = 0) {
    test::Builder b = test::fullDatabase();
    std::mt19937 random(seed);
    for (int c = 8000; c < kMaxChannels; ++c) {
        // With a seed, some of them repeat another channel of the same satellite, or none.
        const int original = seed == 0 ? c - 8000 : int(random() % 8000 / 80 * 80 + c % 80);
        if (seed == 0 || random() % 4 != 0)
            b.db.channel(c).setServiceId(b.db.channel(original).serviceId());
    }
    Document doc;
    test::open(doc, b);
    return {doc.db(), doc.favViews(), doc.table()};
}

const State& fixture() {
    static const State s = fullWithDuplicates();
    return s;
}

struct PassResult {
    std::vector<std::string> log;
    State state;
};

PassResult runPass(const State& start, DuplicateFinder finder) {
    static const i18n::Catalogue catalogue = i18n::Catalogue::builtIn();
    PassResult r{{}, start};
    VerifyHooks hooks;
    hooks.pass.finding = [&](const Finding& f) {
        r.log.push_back(catalogue.render(f.message).toStdString());
    };
    verifyPass({r.state.db, r.state.views, r.state.table}, VerifyOptions{}, hooks, finder);
    return r;
}

// Both scans and both passes agree on the benchmark's database and on a few others.
bool sameResults() {
    for (unsigned seed : {0u, 1u, 2u, 3u}) {
        const State start = seed == 0 ? fixture() : fullWithDuplicates(seed);
        for (int satellite : {-1, 0, 41}) {
            if (findDuplicates(start.db, satellite) != literalFindDuplicates(start.db, satellite)) {
                std::fprintf(stderr, "scan differs (seed %u, satellite %d)\n", seed, satellite);
                return false;
            }
        }
        const PassResult fast = runPass(start, findDuplicates);
        const PassResult literal = runPass(start, literalFindDuplicates);
        if (fast.log != literal.log || !(fast.state.db == literal.state.db) ||
            fast.state.views != literal.state.views) {
            std::fprintf(stderr, "pass differs (seed %u)\n", seed);
            return false;
        }
    }
    return true;
}

void BM_DuplicateScanLiteral(benchmark::State& state) {
    const Database& db = fixture().db;
    size_t events = 0;
    for (auto _ : state) {
        events = literalFindDuplicates(db, -1).size();
        benchmark::DoNotOptimize(events);
    }
    state.counters["duplicates"] = double(events);
}

void BM_DuplicateScan(benchmark::State& state) {
    const Database& db = fixture().db;
    size_t events = 0;
    for (auto _ : state) {
        events = findDuplicates(db, -1).size();
        benchmark::DoNotOptimize(events);
    }
    state.counters["duplicates"] = double(events);
}

void passBenchmark(benchmark::State& state, DuplicateFinder finder) {
    const State& start = fixture();
    State work = start;
    VerifyHooks hooks;
    size_t lines = 0;
    hooks.pass.finding = [&](const Finding&) { ++lines; };
    for (auto _ : state) {
        state.PauseTiming();
        work = start;
        state.ResumeTiming();
        lines = 0;
        verifyPass({work.db, work.views, work.table}, VerifyOptions{}, hooks, finder);
        benchmark::DoNotOptimize(work.db.channelCount());
    }
    state.counters["log_lines"] = double(lines);
}

void BM_PassLiteral(benchmark::State& state) {
    passBenchmark(state, literalFindDuplicates);
}
void BM_Pass(benchmark::State& state) {
    passBenchmark(state, findDuplicates);
}

BENCHMARK(BM_DuplicateScanLiteral)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DuplicateScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassLiteral)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pass)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!sameResults()) return EXIT_FAILURE;
    std::printf("The indexed scan and the literal one give the same log and database.\n");
    return bench::runWithRatios(argc, argv,
                                {{"BM_DuplicateScan", "BM_DuplicateScanLiteral", 0, nullptr, true},
                                 {"BM_Pass", "BM_PassLiteral", 20.0, nullptr, true}});
}
