/*
 * Runs the merge of each chosen satellite from the second file, then brings the open document back
 * to a consistent state. importFromFile takes the database and the favourite views from one
 * EditScope, so each merge works on what the earlier ones left. For each satellite it looks for a
 * match, makes sure the import buffers are current, prepares, and then merges or reports that
 * nothing is new. The closing steps also run after a cancel, because satellites merged before it
 * need the rebuild too.
 */
#include "import/import_run.h"

#include "views/satellite_picker.h"

#include <QFileInfo>
#include <algorithm>

namespace teshhd::import {

std::string importStepName(const ImportedFile& file) {
    std::string name = "Import from ";
    name += QFileInfo(file.path).fileName().toStdString();
    return name;
}

Message importStartLine(const Database& db, int open) {
    return Message("Import data from %s", {satellitePanelCaption(db, open)});
}

void logImportEnd(const PassHooks& hooks) {
    for (const char* line : {" ", "-------------------------------", "All imports are completed...",
                             "-------------------------------", " "})
        hooks.log(Message(line));
}

Outcome importFromFile(Document& doc, ImportedFile& file, const ImportRequest& request,
                       const ImportHooks& hooks, std::vector<SatelliteImport>* report) {
    EditScope scope(doc, importStepName(file));
    Database& db = scope.db();
    const ImportOptions& o = request.options;
    SaveFav(db, scope.favViews(), false);

    // Satellites in slot order, whatever order they were chosen in.
    std::vector<int> chosen;
    // Slots out of range are dropped here. The sort must come before std::unique, which removes
    // only adjacent repeats: 5, 2, 5 becomes 2, 5, so no satellite is merged twice.
    for (int k : request.satellites)
        if (Database::isSatSlot(k)) chosen.push_back(k);
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());

    const long total = long(chosen.size());
    long done = 0;
    for (int open : chosen) {
        // Counts the satellites already dealt with, skipped ones included. With five chosen and a
        // cancel seen before the third, the last report is 2 of 5.
        hooks.pass.report(done, total);
        if (hooks.pass.cancelRequested()) break;
        ++done;
        // A slot not in use leaves no entry in the report, while one without a match leaves an
        // entry whose imported is -1.
        if (!db.isSatUsed(open)) continue;
        SatelliteImport sat;
        sat.open = open;
        // The match is looked for in the buffers as they are; the file is then checked (and
        // read again when it changed), and the match taken from what the buffers hold now.
        if (file.valid && matchingSatellite(file.db, db, open) < 0) {
            if (report) report->push_back(sat);
            continue;
        }
        // Invalid buffers bypass the test above, so a file refused for one satellite is tried
        // again for the next.
        std::optional<Refusal> refused;
        const FileState state = recheckImportedFile(file, &refused);
        if (state == FileState::Refused && hooks.refused && refused) hooks.refused(*refused);
        // A missing file and a refused one both leave imported at -1 and end as "no match"; only
        // the refused one reaches hooks.refused.
        if (state == FileState::Ready) sat.imported = matchingSatellite(file.db, db, open);
        if (sat.imported < 0) {
            if (report) report->push_back(sat);
            continue;
        }
        hooks.pass.log(importStartLine(db, open), RecordRef{open, -1, -1});
        // The preparation holds slot numbers of both databases, so it is made after the recheck
        // and afresh for each satellite.
        const Preparation prep = prepareSatelliteImport(db, open, file.db, sat.imported, o);
        if (prep.nothingNew(o)) {
            sat.nothingNew = true;
            hooks.pass.send(
                Finding{FindingKind::Notice, Message("opd3_3"), RecordRef{open, -1, -1}});
        } else {
            sat.merge = mergeSatellite(db, scope.favViews(), file, prep, o, hooks.pass);
            // Set even when the merge stopped on a full channel table; merge.channelTableFull
            // tells the two apart, and the loop goes on.
            sat.merged = true;
            // The choice is the slot plus one, as 0 means all satellites: slot 4 gives 5.
            doc.view.satChoice = open + 1;
        }
        if (report) report->push_back(sat);
    }
    hooks.pass.report(done, total);

    logImportEnd(hooks.pass);
    doc.view.displayMode = DisplayMode::Global;
    doc.view.satChoice = 0;
    doc.view.tpChoice = 0;
    rebuildWithStatusReset(db, scope.table());
    SaveFav(db, scope.favViews(), true);
    return Outcome::changed(Refresh::All);
}

} // namespace teshhd::import
