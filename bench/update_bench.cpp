// Page extraction of a real page of the satellite listing web site against gumbo's bare parse
// of the same text, and the whole update of an empty satellite from that page.
#include "update/satellite_update.h"

#include <gumbo.h>

#include "ratio_report.h"
#include <QFile>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

using namespace teshhd;
using namespace teshhd::update;

namespace {

const std::string& realPage() {
    static const std::string page = [] {
        std::string root = __FILE__;
        root.resize(root.rfind("/bench/"));
        QFile f(QString::fromStdString(root + "/fuzz/corpus/update/astra-28.2E-frequencies.html"));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }();
    return page;
}

const SatelliteTexts kSat{"Astra 2E/2F/2G", "28.2E"};

// The floor: gumbo's parse of the page with its default options, and the tree freed.
void BM_GumboParse(benchmark::State& state) {
    const std::string& page = realPage();
    if (page.empty()) state.SkipWithError("page missing");
    for (auto _ : state) {
        GumboOutput* out =
            gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
        benchmark::DoNotOptimize(out->root);
        gumbo_destroy_output(&kGumboDefaultOptions, out);
    }
}

// The page read into the intermediate lists and both bonus texts.
void BM_Extraction(benchmark::State& state) {
    const std::string& page = realPage();
    if (page.empty()) state.SkipWithError("page missing");
    for (auto _ : state) {
        PageExtraction x = extractPage(page, kSat, DownloadType::TvAndRadios, QDate(2025, 4, 17));
        if (x.eTp.size() != 39) state.SkipWithError("not the 39 transponders");
        benchmark::DoNotOptimize(x.mXML.data());
    }
}

// Start line, extraction, summary line and merge into an empty satellite (277 channels added).
void BM_UpdateEmptySatellite(benchmark::State& state) {
    const std::string& page = realPage();
    if (page.empty()) state.SkipWithError("page missing");
    Database empty;
    Satellite sat = empty.satellite(0);
    sat.setDbStaus(1);
    sat.setName(kSat.name);
    sat.setDegrees(282);
    sat.setWestEastFlag(2);
    empty.setSatCount(1);
    SatelliteUpdate run;
    run.options.downloadType = DownloadType::TvAndRadios;
    Database db = empty;
    for (auto _ : state) {
        state.PauseTiming();
        db = empty;
        state.ResumeTiming();
        SatelliteUpdateResult r = updateSatelliteFromPage(db, run, page, {});
        if (r.counters.channelsAdded != 277) state.SkipWithError("not the 277 channels");
    }
}

BENCHMARK(BM_GumboParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Extraction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateEmptySatellite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runWithRatios(
        argc, argv,
        {{"BM_Extraction", "BM_GumboParse", 3.0}, {"BM_UpdateEmptySatellite", "BM_GumboParse"}});
}
