// Applying a full reference to a full shuffled database against loading both files from memory
// in the same run: opened as the editor opens a file (read, rebuild, favourite views), and the
// bare read of the sections beside it.
#include "document/file_commands.h"
#include "reference/apply_reference.h"
#include "reference/reference_list.h"
#include "support/builder.h"
#include "support/documents.h"
#include "support/record_edits.h"

#include "loaded_files.h"
#include "ratio_report.h"
#include <QBuffer>
#include <QByteArray>
#include <benchmark/benchmark.h>

#include <random>

using namespace teshhd;
using namespace teshhd::layout;

namespace {

// The full database (10,000 channels, ten lists of 500) as the reference, and the same
// database "scanned again": every channel in another slot, a tenth of them renamed and
// unlocked, the favourite lists empty.
struct Fixture {
    test::Builder kept = test::fullDatabase();
    test::Builder scanned = test::fullDatabase();
    QByteArray keptFile, scannedFile;
    Document refDoc, doc;
    Reference reference;
    std::string listText;

    Fixture() {
        std::vector<int> to(static_cast<size_t>(kMaxChannels));
        for (int c = 0; c < kMaxChannels; ++c)
            to[size_t(c)] = c;
        std::mt19937 random(24);
        std::shuffle(to.begin(), to.end(), random);
        Database& db = scanned.db;
        test::permuteChannels(db, to);
        for (int c = 0; c < kMaxChannels; c += 10) {
            db.channel(c).setServicename("Scanned " + std::to_string(c));
            db.channel(c).setMinage(0);
        }
        for (int n = 0; n < kFavouriteLists; ++n)
            scanned.setFavourites(n, {});
        keptFile = bench::fileBytes(kept);
        scannedFile = bench::fileBytes(scanned);
        test::open(refDoc, kept);
        test::open(doc, scanned);
        reference = referenceOf(refDoc);
        listText = referenceListText(reference);
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

ReferenceOptions everything() {
    ReferenceOptions o;
    o.names = o.locks = true;
    return o;
}

void BM_LoadBoth(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        Database a, b;
        bench::readBytes(f.keptFile, a, state);
        bench::readBytes(f.scannedFile, b, state);
        benchmark::DoNotOptimize(a.channelCount() + b.channelCount());
    }
}

// Opening both files as the editor's "Open ZCL File" does: read, rebuild, favourite views.
void BM_OpenBoth(benchmark::State& state) {
    Fixture& f = fixture();
    Document a, b;
    for (auto _ : state) {
        QBuffer kept(&f.keptFile), scanned(&f.scannedFile);
        kept.open(QIODevice::ReadOnly);
        scanned.open(QIODevice::ReadOnly);
        if (openContainer(a, kept, QStringLiteral("kept.zcl")) ||
            openContainer(b, scanned, QStringLiteral("scanned.zcl")))
            state.SkipWithError("open refused");
        benchmark::DoNotOptimize(a.db().channelCount() + b.db().channelCount());
    }
}

// Each run is undone outside the timing, so that every run starts from the scanned database.
template <typename Apply> void applyRuns(benchmark::State& state, Apply&& apply) {
    Fixture& f = fixture();
    ReferenceCounts counts;
    for (auto _ : state) {
        counts = apply(f);
        state.PauseTiming();
        if (!f.doc.undo()) state.SkipWithError("nothing to undo");
        state.ResumeTiming();
    }
    state.counters["paired"] = double(counts.byTransponder + counts.bySatellite + counts.byName);
}

// The reference at hand (a container already opened): pairing, order, lists, names, locks,
// the rebuild and the undo step.
void BM_Apply(benchmark::State& state) {
    applyRuns(state, [](Fixture& f) {
        ReferenceCounts counts;
        applyReference(f.doc, f.reference, everything(), &counts);
        return counts;
    });
}

// Reading the full reference list (about 460 KB of text), what a list costs where a
// container is opened.
void BM_ReadList(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        Reference ref;
        if (readReferenceList(f.listText, ref)) state.SkipWithError("list refused");
        benchmark::DoNotOptimize(ref.channels.data());
    }
}

// The counts alone, as the window shows them before anything changes.
void BM_Preview(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        ReferenceCounts counts = previewReference(f.doc, f.reference);
        benchmark::DoNotOptimize(counts);
    }
}

BENCHMARK(BM_LoadBoth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenBoth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Apply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Preview)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(
        argc, argv,
        {{"BM_Apply", "BM_OpenBoth", 3.0},
         {"BM_Apply", "BM_LoadBoth", 0, "against the bare read of both files"},
         {"BM_ReadList", "BM_OpenBoth", 0, "the reference as a list"},
         {"BM_Preview", "BM_OpenBoth", 0, "counts only"}});
}
