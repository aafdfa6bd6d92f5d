// One satellite's Internet update from its page text, and the log lines around the run.
#pragma once

#include "update/update_merge.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <functional>
#include <string_view>

namespace teshhd::update {

// The start of one satellite: " ", " ", "[%02dh %02dm %02ds %03dms] - Update %s (%s)".
void logUpdateStart(const SatelliteTexts& sat, QTime now, const PassHooks& hooks);
// The page did not complete in time with method 0: the five-line warning block.
void logScanIncomplete(const PassHooks& hooks);
// Nothing could be loaded: "Document nul... chargez d'abord une page." (no merge follows).
void logNoDocument(const PassHooks& hooks);
// The wizard's lines after the last satellite, before its channel table rebuild.
void logUpdateEnd(const PassHooks& hooks);

struct SatelliteUpdate {
    int slot = 0; // satellite slot being updated
    UpdateOptions options;
    QDate today = QDate::currentDate();                               // written into the XML text
    std::function<QTime()> now = [] { return QTime::currentTime(); }; // the log's time stamps
    QString bonusDir;         // folder of the bonus files (SourceHD) when they are asked for
    bool startLogged = false; // the caller logged the start line when it asked for the page
    StatusHook status = {};
    // Asked, before anything is written, when the page's transponder rows name positions and
    // none is the satellite's (positionQuestion): true merges the page all the same, false
    // leaves the satellite untouched (positionRefused). Unset: no check, every page is merged.
    std::function<bool(const Message& question)> confirmPosition = {};
};

struct SatelliteUpdateResult {
    PageExtraction page; // the lists stay filled after the merge
    UpdateCounters counters;
    bool merged = false; // the merge ran (to its end or to a stop)
    MergeResult merge;   // how it ended
    // Why no merge ran: a bonus file that could not be written, or the position question
    // answered No (then `positionRefused` is set and `problem` is the question).
    Message problem;
    bool positionRefused = false;
};

// Logs the start line (unless the caller did), reads the page, checks its positions, logs the
// reading's summary line, writes the bonus files asked for and merges the page into the
// satellite (slot must be a satellite slot). The caller opens the database before and runs the
// wizard's end lines, rebuild and save after.
SatelliteUpdateResult updateSatelliteFromPage(Database& db, const SatelliteUpdate& run,
                                              std::string_view utf8Page, const PassHooks& hooks);

} // namespace teshhd::update
