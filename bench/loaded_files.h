// Container files the benchmarks keep in memory, and their bare read (the baseline of the
// figures that work on two files).
#pragma once

#include "database/container.h"
#include "support/builder.h"

#include <QBuffer>
#include <QByteArray>
#include <benchmark/benchmark.h>

namespace teshhd::bench {

// The whole container file a builder makes.
inline QByteArray fileBytes(const test::Builder& b) {
    const std::vector<uint8_t> f = b.file();
    return QByteArray(reinterpret_cast<const char*>(f.data()), qsizetype(f.size()));
}

// The sections read into `db` as a load reads them (no rebuild, no views); a refusal ends the
// benchmark with an error.
inline void readBytes(QByteArray& file, Database& db, benchmark::State& state) {
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    HeaderInfo info;
    if (readContainer(buffer, db, info)) state.SkipWithError("load refused");
}

} // namespace teshhd::bench
