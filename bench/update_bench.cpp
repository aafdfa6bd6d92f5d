// Page extraction against gumbo's bare parse of the same text: a real page of the satellite
// listing web site, and generated pages that once cost more than their size (thousands of
// nested channel tables, 50 MB of ordinary rows), with the peak memory of each beside gumbo's;
// and the whole update of an empty satellite from the real page.
#include "update/satellite_update.h"

#include "support/site_pages.h"

#include <gumbo.h>

#include "ratio_report.h"
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <map>
#include <string>

using namespace teshhd;
using namespace teshhd::update;
namespace site = teshhd::test::site;

namespace {

const std::string& realPage() {
    static const std::string page = site::realPage();
    return page;
}

const SatelliteTexts kSat{"Astra 2E/2F/2G", "28.2E"};

// The generated pages, by benchmark argument.
enum Generated { Nested10k, Nested20k, Rows50MB };
const char* const kGeneratedNames[] = {"10,000 nested channel tables",
                                       "20,000 nested channel tables", "50 MB of ordinary rows"};

const std::string& generatedPage(int which) {
    static std::map<int, std::string> pages;
    auto it = pages.find(which);
    if (it != pages.end()) return it->second;
    std::string page;
    switch (which) {
    case Nested10k:
        page = site::nestedChannelTables(10000);
        break;
    case Nested20k:
        page = site::nestedChannelTables(20000);
        break;
    default:
        // 190 transponders of 500 rows, every 40th a radio: 95,000 rows.
        page = site::ordinaryRowsPage(50u << 20, 500, 40);
        break;
    }
    return pages.emplace(which, std::move(page)).first->second;
}

// The peak resident memory of a run above the level at its start, from the kernel's
// high-water mark (reset at the start; Linux), in MB.
long residentKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, key.size(), key) == 0) return std::stol(line.substr(key.size()));
    return -1;
}
class PeakMemory {
  public:
    PeakMemory() {
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        base_ = residentKb("VmRSS");
    }
    double megabytes() const {
        const long peak = residentKb("VmHWM");
        return base_ < 0 || peak < 0 ? -1 : double(peak - base_) / 1024.0;
    }

  private:
    long base_ = -1;
};
std::map<std::string, double>& peaks() {
    static std::map<std::string, double> p;
    return p;
}
// Keeps a run's peak under the name its ratio line gives it.
void notePeak(benchmark::State& state, const PeakMemory& m, const std::string& name) {
    const double mb = m.megabytes();
    state.counters["peak_MB"] = mb;
    peaks()[name] = mb;
}

GumboOutput* bareParse(const std::string& page) {
    // The options the extraction parses with: parse errors are not recorded.
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;
    return gumbo_parse_with_options(&options, page.data(), page.size());
}

// The floor of the real page: gumbo's parse with its default options, and the tree freed.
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

// Gumbo's bare parse of a generated page, with the options the extraction uses.
void BM_GumboParsePage(benchmark::State& state) {
    const std::string& page = generatedPage(int(state.range(0)));
    state.SetLabel(kGeneratedNames[state.range(0)]);
    const PeakMemory memory;
    for (auto _ : state) {
        GumboOutput* out = bareParse(page);
        benchmark::DoNotOptimize(out->root);
        gumbo_destroy_output(&kGumboDefaultOptions, out);
    }
    notePeak(state, memory, "BM_GumboParsePage/" + std::to_string(state.range(0)));
}

// The extraction of a generated page (its parse included). The second argument is the type
// filter: with "Radio" only every 40th row of the row page is kept, so the reading goes through
// the whole page instead of stopping at the 10,000 channels the merge can take.
void BM_ExtractPage(benchmark::State& state) {
    const std::string& page = generatedPage(int(state.range(0)));
    const auto type = DownloadType(state.range(1));
    state.SetLabel(std::string(kGeneratedNames[state.range(0)]) +
                   (type == DownloadType::Radio ? ", radios only" : ""));
    const PeakMemory memory;
    for (auto _ : state) {
        PageExtraction x = extractPage(page, kSat, type, QDate(2026, 10, 20));
        benchmark::DoNotOptimize(x.eTp.data());
        if (state.range(0) == Rows50MB && x.eTp.empty()) state.SkipWithError("no transponders");
    }
    notePeak(state, memory,
             "BM_ExtractPage/" + std::to_string(state.range(0)) + "/" +
                 std::to_string(state.range(1)));
}

BENCHMARK(BM_GumboParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Extraction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateEmptySatellite)->Unit(benchmark::kMillisecond);
// Three runs of each nested page (their times vary with the heap's state), one of the 50 MB
// page (its parse alone takes seconds).
BENCHMARK(BM_GumboParsePage)
    ->Arg(Nested10k)
    ->Arg(Nested20k)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_GumboParsePage)->Arg(Rows50MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExtractPage)
    ->Args({Nested10k, int(DownloadType::TvAndRadios)})
    ->Args({Nested20k, int(DownloadType::TvAndRadios)})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_ExtractPage)
    ->Args({Rows50MB, int(DownloadType::TvAndRadios)})
    ->Args({Rows50MB, int(DownloadType::Radio)})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    const int status = bench::runWithRatios(
        argc, argv,
        {{"BM_Extraction", "BM_GumboParse", 3.0},
         {"BM_UpdateEmptySatellite", "BM_GumboParse"},
         {"BM_ExtractPage/0/2/iterations:3", "BM_GumboParsePage/0/iterations:3", 3.0},
         {"BM_ExtractPage/1/2/iterations:3", "BM_GumboParsePage/1/iterations:3", 3.0},
         {"BM_ExtractPage/2/2/iterations:1", "BM_GumboParsePage/2/iterations:1", 3.0},
         {"BM_ExtractPage/2/1/iterations:1", "BM_GumboParsePage/2/iterations:1", 3.0}});
    // Peak memory of each extraction beside that of gumbo's own parse of the same page.
    const std::pair<const char*, const char*> pairs[] = {
        {"BM_ExtractPage/0/2", "BM_GumboParsePage/0"},
        {"BM_ExtractPage/1/2", "BM_GumboParsePage/1"},
        {"BM_ExtractPage/2/2", "BM_GumboParsePage/2"},
        {"BM_ExtractPage/2/1", "BM_GumboParsePage/2"}};
    for (const auto& [figure, baseline] : pairs) {
        const auto f = peaks().find(figure), b = peaks().find(baseline);
        if (f == peaks().end() || b == peaks().end() || b->second <= 0) continue;
        std::printf("%-26s peak %8.1f MB  vs %-22s %8.1f MB  ratio %5.2f\n", figure, f->second,
                    baseline, b->second, f->second / b->second);
    }
    return status;
}
