// Load with rebuild and save of a full database, each against a baseline from the same run:
// a raw read of the file, and a copy of the payload with its CRC-32.
#include "document/file_commands.h"
#include "support/builder.h"

#include "ratio_report.h"
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

using namespace teshhd;
using namespace teshhd::layout;

namespace {

// Owns the temporary directory, so the file at `path` exists only as long as this object.
// `payload` holds the same database's bytes after the header, for the baselines that need no file.
struct Fixture {
    QTemporaryDir dir;
    QString path;
    std::vector<uint8_t> payload;
    Fixture() {
        test::Builder b = test::fullDatabase();
        std::vector<uint8_t> file = b.file();
        path = b.write(dir.path(), "full.zcl");
        payload.assign(file.begin() + kHeaderSize, file.end());
    }
};

// The function-local static keeps one directory and one payload for all benchmarks until the
// program exits.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Opening the file and allocating the byte array are part of each pass, so the baseline is more
// than the bare transfer.
void BM_RawRead(benchmark::State& state) {
    for (auto _ : state) {
        QFile file(fixture().path);
        file.open(QIODevice::ReadOnly);
        QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(bytes.data());
    }
}

// The load as the database sees it: the checked read into a staging copy and the rebuild
// with its favourite recount.
void BM_LoadAndRebuild(benchmark::State& state) {
    for (auto _ : state) {
        Database staging;
        HeaderInfo info;
        QFile file(fixture().path);
        // Both calls yield something true on a refusal, and the read is tried only if the open was
        // accepted.
        if (openContainerFile(file) || readContainer(file, staging, info))
            state.SkipWithError("load refused");
        ChannelTableState table;
        // Has to follow the read, since it works on the records now in `staging`. The table state
        // is new for each pass, so nothing carries over from an earlier rebuild.
        VerifyIntegrity(staging, table);
        benchmark::DoNotOptimize(staging.channelCount());
    }
}

// The editor's whole open: the load, the rebuild and the views built after it.
void BM_OpenContainer(benchmark::State& state) {
    // One document serves all passes, so from the second pass on the time includes replacing a
    // database that is already open.
    Document doc;
    for (auto _ : state) {
        auto refused = openContainer(doc, fixture().path);
        if (refused) state.SkipWithError(refused->message.key.c_str());
        benchmark::DoNotOptimize(doc.db().channelCount());
    }
}

// Parts of the load, to see where its time goes.
void BM_PartRead(benchmark::State& state) {
    // Same read as in BM_LoadAndRebuild but without VerifyIntegrity, so the gap between the two
    // figures is roughly the rebuild.
    for (auto _ : state) {
        Database staging;
        HeaderInfo info;
        QFile file(fixture().path);
        file.open(QIODevice::ReadOnly);
        readContainer(file, staging, info);
        benchmark::DoNotOptimize(staging.channelCount());
    }
}
void BM_PartRebuild(benchmark::State& state) {
    Database db;
    HeaderInfo info;
    QFile file(fixture().path);
    // The read happens once, before the timing. Every pass then rebuilds the same database, so
    // later passes start from one that has already been through VerifyIntegrity.
    if (openContainerFile(file) || readContainer(file, db, info))
        state.SkipWithError("load refused");
    for (auto _ : state) {
        ChannelTableState table;
        VerifyIntegrity(db, table);
        benchmark::DoNotOptimize(db.channelCount());
    }
}
void BM_PartCrc(benchmark::State& state) {
    const std::vector<uint8_t>& payload = fixture().payload;
    // zlib takes the length as a uInt, hence the cast; the payload size has to fit in it.
    for (auto _ : state)
        benchmark::DoNotOptimize(::crc32(0, payload.data(), uInt(payload.size())));
}

void BM_CopyAndCrc(benchmark::State& state) {
    const std::vector<uint8_t>& payload = fixture().payload;
    // Allocated before the loop so that only the copy and the checksum are timed.
    std::vector<uint8_t> copy(payload.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), payload.data(), payload.size());
        // Runs over the copy rather than the source, so the checksum depends on the bytes just
        // written.
        uLong crc = ::crc32(0, copy.data(), uInt(copy.size()));
        benchmark::DoNotOptimize(crc);
        // Makes the compiler treat memory as observed, so the writes into `copy` count as needed
        // in each pass.
        benchmark::ClobberMemory();
    }
}

void BM_SaveToMemory(benchmark::State& state) {
    Document doc;
    if (openContainer(doc, fixture().path)) state.SkipWithError("load refused");
    QByteArray out;
    // Room for a whole file is set aside up front, which keeps growing the array out of the
    // timing.
    out.reserve(qsizetype(kFileSize));
    for (auto _ : state) {
        // A new buffer starts at position 0, so each save overwrites the last one instead of
        // appending to it.
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        if (saveContainer(doc, buffer).status != SaveStatus::Saved)
            state.SkipWithError("save failed");
    }
}

void BM_Save(benchmark::State& state) {
    Document doc;
    if (openContainer(doc, fixture().path)) state.SkipWithError("load refused");
    // A name of its own beside full.zcl, so saving leaves the file that the load benchmarks read
    // untouched. Each pass writes to this same path again.
    const QString out = fixture().dir.path() + "/saved.zcl";
    for (auto _ : state) {
        if (saveContainer(doc, out).status != SaveStatus::Saved) state.SkipWithError("save failed");
    }
}

// The names registered here are the function names, and the strings in main must match them
// exactly; a name that finds no run prints no ratio line.
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenContainer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartCrc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyAndCrc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveToMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // A raw read of 4 ms allows a load of up to 12 ms, and a copy with CRC of 10 ms allows a save
    // to memory of up to 20 ms. The BM_Part benchmarks have no entry, so they appear only in the
    // console table.
    return bench::runWithRatios(
        argc, argv,
        {{"BM_LoadAndRebuild", "BM_RawRead", 3.0},
         {"BM_OpenContainer", "BM_RawRead", 0, "with the views built after the load"},
         {"BM_SaveToMemory", "BM_CopyAndCrc", 2.0},
         {"BM_Save", "BM_CopyAndCrc", 0, "to a file, with the flush to disk"}});
}
