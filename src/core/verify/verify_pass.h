// The optimise-and-verify pass and the removal of the duplicate channels of one satellite.
#pragma once

#include "base/findings.h"
#include "database/rebuild.h"
#include "document/document.h"
#include "document/favourite_views.h"
#include "document/outcome.h"
#include "verify/duplicate_scan.h"
#include "verify/verify_options.h"

namespace teshhd {

// How the pass talks to its panel: every log line as a Finding (kind Log, its text as a
// message with arguments, the record it concerns), the progress bar through pass.progress
// (position, maximum) and the text of the progress label through `status`. The pass has no
// point where it could stop halfway, so pass.cancelled is not asked.
struct VerifyHooks {
    PassHooks pass;
    std::function<void(const Message&)> status;

    void setStatus(Message m) const {
        if (status) status(m);
    }
};

// The counters of one pass, as its summary reports them.
struct VerifySummary {
    int duplicates = 0;     // duplicate channels removed
    int badRecords = 0;     // records deleted by the checks of cbv1 to cbv6 and bad satIds
    int testChannels = 0;   // deleted by cbv8
    int nonameChannels = 0; // deleted by cbv9
    int emptyRecords = 0;   // records of an active satellite that are not in use
    int deletions = 0;      // "[%04d: Delete]" lines written
    int transpondersRemoved = 0;
    uint32_t countBefore = 0; // channelCount when the pass started
    uint32_t countAfter = 0;  // channelCount after the closing rebuild
    bool operator==(const VerifySummary&) const = default;
};

// What the pass works on: the database, the favourite views and the rebuild state.
struct VerifyTarget {
    Database& db;
    FavouriteViews& favViews;
    ChannelTableState& table;
};

// The optimise-and-verify pass (VerifyIntegrity with both flags set): favourite views
// written back; duplicate scan (cbv7); the checks per satellite slot 0..satCount-1 (and,
// whatever the options, a channel on a transponder the clean-up will remove is deleted with
// check 5's line) and the packing of the survivors in satellite order; favourite references
// renumbered; the table rewritten; GoDelBadTp; favourite views rebuilt, the silent rebuild,
// write-back and rebuild of the views again; the summary. When an exception ends it, the favourite
// views are still rebuilt from the lists before it passes on.
VerifySummary verifyPass(VerifyTarget target, const VerifyOptions& options,
                         const VerifyHooks& hooks = {}, DuplicateFinder finder = findDuplicates);

// The transponder clean-up: every satellite slot 0..satCount-1 loses its transponder slots
// below tpCount whose isUsed is 0, through the transponder removal routine. A channel still
// tuned to such a slot goes with it, so that none ends up on the transponder that moves into
// the slot (the pass has already deleted those of the satellites it checked). Logs its lines
// and returns the number of transponders removed.
int GoDelBadTp(Database& db, const VerifyHooks& hooks = {});

// The duplicates of one satellite slot: the duplicate scan restricted to its channels, each
// duplicate removed at once with the channel removal routine (DeleteItemFromGlobal) and
// channelCount lowered; no packing, no clean-up. Returns the number removed.
int duplicatesPass(VerifyTarget target, int satellite, const VerifyHooks& hooks = {},
                   DuplicateFinder finder = findDuplicates);

// The commands on the document, each one undoable step.
// "Optimize and Verify": refused with opd1_5 when nothing is loaded.
Outcome optimizeAndVerify(Document& doc, const VerifyOptions& options,
                          const VerifyHooks& hooks = {}, VerifySummary* summary = nullptr);
// The same pass on a copy of the document: the log it would write; nothing changes.
VerifySummary previewOptimizeAndVerify(const Document& doc, const VerifyOptions& options,
                                       const VerifyHooks& hooks = {});
// "Delete duplicate chanells from this satellite" for satellite choice `satChoice` (k+1 =
// slot k): refused with opd1_5 when nothing is loaded, with opd1_6 (an information) when
// no satellite in use is chosen.
Outcome deleteDuplicateChannels(Document& doc, int satChoice, const VerifyHooks& hooks = {});

} // namespace teshhd
