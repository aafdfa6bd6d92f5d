/*
 * Puts the database writes of an update run inside edit scopes, which supply the database that the
 * satellite merge and the closing table rebuild work on.
 */
#include "update/update_run.h"

#include "base/cp1252.h"

namespace teshhd::update {

std::string updateStepName(const Database& db, int slot) {
    const SatelliteTexts sat = satelliteTexts(db, slot);
    std::string name = "Update ";
    name += text::cp1252ToUtf8(sat.name);
    name += " (";
    name += text::cp1252ToUtf8(sat.key);
    name += ")";
    return name;
}

SatelliteUpdateResult updateSatellite(Document& doc, const SatelliteUpdate& run,
                                      std::string_view utf8Page, const PassHooks& hooks) {
    // The step name is read before the merge writes anything, and the scope lives until the
    // function returns, so it spans the whole merge.
    EditScope scope(doc, updateStepName(doc.db(), run.slot));
    return updateSatelliteFromPage(scope.db(), run, utf8Page, hooks);
}

void finishUpdateRun(Document& doc, const PassHooks& hooks) {
    logUpdateEnd(hooks);
    doc.view.displayMode = DisplayMode::Global;
    doc.view.satChoice = 0;
    doc.view.tpChoice = 0;
    EditScope scope(doc, "Channel table rebuild", EditScope::FixUp);
    VerifyIntegrity(scope.db(), scope.table());
}

} // namespace teshhd::update
