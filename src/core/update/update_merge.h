// The merge of one satellite's page into the database: transponders found or added, channels
// matched or added, contiguous transponders folded, and the log lines of each step.
#pragma once

#include "base/findings.h"
#include "database/database.h"
#include "update/page_extraction.h"
#include "update/satellite_texts.h"
#include "update/update_data.h"

#include <QTime>
#include <functional>
#include <string>

namespace teshhd::update {

// Receives the status-line texts of a pass ("Update tp %d - Add Channel %d").
using StatusHook = std::function<void(const Message&)>;

// What every step of one satellite's merge works on. The log lines go to hooks as findings.
struct MergeContext {
    Database& db;
    int sat; // satellite slot being updated
    const UpdateOptions& options;
    UpdateCounters& counters;
    const PassHooks& hooks;
    StatusHook status = {};
    std::function<QTime()> now = [] { return QTime::currentTime(); };
};

inline constexpr int kNoTransponder = -2;

// The satellite's transponder with the entry's frequency (MHz), symbol rate, FEC and
// polarisation among slots below tpCount (in use or not): its slot, or kNoTransponder. With
// foldContiguous every slot examined is folded first.
int findTransponder(MergeContext& ctx, const TpEntry& entry);

// The transponders the satellite holds: its in-use slots below tpCount.
int heldTransponders(const Database& db, int sat);

// How many of the entries the merge will add as transponders: those that match no transponder
// of the satellite nor one added for an earlier entry, as far as the 200 slots go and up to an
// entry whose numbers would stop the merge. Runs the searches (with their folding) as the merge
// does.
int countNewTransponders(MergeContext& ctx, const std::vector<TpEntry>& eTp);

// Folds the first later in-use slot 1 MHz away from slot i (same symbol rate, FEC, direction
// and polarisation) into slot i: its channels move to i, the slot is cleared.
void foldAdjacentTransponder(MergeContext& ctx, int i);

// Writes the entry into transponder slot t (add: behind the last one). False when the entry's
// frequency or symbol rate is not a number the record can hold; nothing is written then.
bool writeTransponder(MergeContext& ctx, int t, bool add, const TpEntry& entry);

// The channel entries of group `groupIndex` merged on transponder slot t.
void mergeChannelGroup(MergeContext& ctx, const ChannelGroup& group, int groupIndex, int t);

// One channel entry: renames the matching channel of transponder t or adds it in the lowest
// free channel slot with the new-channel mark.
void mergeChannel(MergeContext& ctx, int t, const ChannelEntry& entry);

struct MergeResult {
    bool completed = true; // false: the merge stopped at a transponder entry
    int stoppedAt = -1;    // that entry's index in eTp
    Message problem;       // why (not logged; for the caller to show)
};

// Merges the page's lists into the satellite and logs the summary (the bonus file lines name
// the files of `sat`'s name text when their option is on). A stopped merge keeps what it wrote
// and logs no summary.
MergeResult mergePage(MergeContext& ctx, const PageExtraction& page, const SatelliteTexts& sat);

// The summary line of the page's reading: "Transponders: Found %d - Old %d - New/Update %d.
// Channels: Found %d": the entries found, the transponders the satellite holds, the entries
// that will add a transponder, the kept channel rows. The searches (and their folding) run
// before the line is logged.
void logReadingSummary(MergeContext& ctx, const PageExtraction& page);

} // namespace teshhd::update
