// An update run over the open document: each satellite one undoable step, then the run's end.
#pragma once

#include "document/document.h"
#include "update/satellite_update.h"

#include <string>
#include <string_view>

namespace teshhd::update {

// The name of a satellite's step in the history: "Update Astra 1KR (19.2E)" (UTF-8).
std::string updateStepName(const Database& db, int slot);

// One satellite updated from its page (updateSatelliteFromPage) inside one edit scope, so that
// the satellite is one step of the history even when the merge stops part way.
SatelliteUpdateResult updateSatellite(Document& doc, const SatelliteUpdate& run,
                                      std::string_view utf8Page, const PassHooks& hooks);

// The end of a run, after the last satellite (also after a cancel): the end lines, the global
// list of all satellites as the view, and the silent channel table rebuild. The rebuild joins
// the current step of the history, as the rebuild of a save does: undoing the last satellite
// undoes it too.
void finishUpdateRun(Document& doc, const PassHooks& hooks);

} // namespace teshhd::update
