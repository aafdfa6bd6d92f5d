// An import run over the open document: the chosen satellites merged from the second file in
// slot order, then the end lines, the rebuild with the status reset and the favourite
// write-back. The whole run is one undoable step.
#pragma once

#include "document/document.h"
#include "document/outcome.h"
#include "import/import_merge.h"

#include <functional>
#include <string>
#include <vector>

namespace teshhd::import {

struct ImportRequest {
    std::vector<int> satellites; // open satellite slots, in any order
    ImportOptions options;
};

// How a run talks to whoever runs it. pass: the log lines (Log, Warning, Error), the "No new
// channel found" box (Notice), progress over the chosen satellites, and the cancel check asked
// before each satellite (the window handles its pending events there). refused: the second
// file could no longer be read for a satellite (that satellite is skipped).
struct ImportHooks {
    PassHooks pass;
    std::function<void(const Refusal&)> refused;
};

// What became of one chosen satellite.
struct SatelliteImport {
    int open = -1;
    int imported = -1; // its match in the second file; -1 when none
    bool nothingNew = false;
    bool merged = false;
    MergeResult merge;
};

// The name of a run's step in the history: "Import from other.zcl" (UTF-8).
std::string importStepName(const ImportedFile& file);

// The log line naming a satellite as it starts: "Import data from Astra (19.2°E)" (UTF-8).
Message importStartLine(const Database& db, int open);

// The lines after the last satellite.
void logImportEnd(const PassHooks& hooks);

// The import wizard's Import without the window: the favourite views written back, each chosen
// satellite in use merged from its match (the buffers checked against the file first), the end
// lines, the global list of all satellites as the view, the rebuild with the status reset and the
// write-back with refresh. A cancel ends the loop before the next satellite; the end runs all
// the same. Opens its own edit scope: the run is one step of the history.
Outcome importFromFile(Document& doc, ImportedFile& file, const ImportRequest& request,
                       const ImportHooks& hooks, std::vector<SatelliteImport>* report = nullptr);

} // namespace teshhd::import
