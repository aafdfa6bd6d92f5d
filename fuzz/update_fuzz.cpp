// Fuzz target: arbitrary bytes read as a page of the satellite listing web site, extracted and
// merged into a small database at 28.2E (a page of another position only when the input's
// size says yes); the lists and the database's invariants are checked.
#include "common/checks.h"
#include "common/update_checks.h"

using namespace teshhd;
using namespace teshhd::fuzz;
using namespace teshhd::update;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Database base = makeUpdateBase();
    static Database db = base;
    const std::string_view page(reinterpret_cast<const char*>(data), size);

    // The options follow the input's size, so that every combination is met.
    SatelliteUpdate run;
    run.slot = 0;
    run.options.downloadType = DownloadType(size % 3);
    run.options.scope = (size & 4) ? UpdateScope::OnlyTp : UpdateScope::TpAndChannels;
    run.options.foldContiguous = (size & 8) != 0;
    run.options.capitalizeNames = (size & 16) != 0;
    run.options.capitalizeScope =
        (size & 32) ? UpperNameScope::AllChannels : UpperNameScope::UpdatedOrNew;
    run.options.keepOldNames = (size & 64) != 0;
    const bool anyPosition = (size & 128) != 0;
    run.confirmPosition = [anyPosition](const Message&) { return anyPosition; };
    run.today = QDate(2025, 4, 17);
    run.now = [] { return QTime(12, 0); };

    const int tvBefore = db.tvList().count(), radioBefore = db.radioList().count();
    long findings = 0;
    PassHooks hooks;
    hooks.finding = [&](const Finding&) { ++findings; };
    SatelliteUpdateResult r = updateSatelliteFromPage(db, run, page, hooks);
    checkPageExtraction(r.page);
    if (r.positionRefused) {
        require(!anyPosition && !r.merged && !r.page.positions.empty(),
                "only a page of another position is refused, and not merged");
        require(db == base, "a refused page writes nothing");
        return 0;
    }
    require(r.merged && findings > 0, "the merge runs and logs");
    if (r.merge.completed)
        require(r.counters.tpAdded + r.counters.tpUpdated <= int(r.page.eTp.size()),
                "one write per entry");
    checkMergedDatabase(db, tvBefore, radioBefore, r.counters);
    restoreUpdateBase(db, base);
    return 0;
}
