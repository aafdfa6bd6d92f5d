/*
 * Runs one satellite's update from page text to merged database, and writes the log blocks that
 * surround it. updateSatelliteFromPage goes through fixed stages: start line, extraction, position
 * question, summary, bonus files, merge. A refused question or a failed file ends the run early
 * with the reason in `problem`, and `merged` stays false. The log functions only send lines to the
 * hooks, so the caller chooses when each block appears.
 */
#include "update/satellite_update.h"

#include "base/cp1252.h"
#include "update/bonus_files.h"
#include "update/page_position.h"

#include <QDir>

namespace teshhd::update {

namespace {
std::string num(int v) {
    return std::to_string(v);
}
void line(const PassHooks& hooks, Message m) {
    hooks.log(std::move(m));
}
} // namespace

void logUpdateStart(const SatelliteTexts& sat, QTime now, const PassHooks& hooks) {
    line(hooks, Message(" "));
    line(hooks, Message(" "));
    line(hooks, Message("[%02dh %02dm %02ds %03dms] - Update %s (%s)",
                        {num(now.hour()), num(now.minute()), num(now.second()), num(now.msec()),
                         text::cp1252ToUtf8(sat.name), text::cp1252ToUtf8(sat.key)}));
}

void logScanIncomplete(const PassHooks& hooks) {
    line(hooks, Message(" "));
    line(hooks, Message("======================================"));
    line(hooks,
         Message("WARNING ! Scan probably incomplete. Unstable reception. Retry or try again."));
    line(hooks,
         Message(
             "ATTENTION ! Scan pbablement incomplet Réception instable. Recommencez si possible"));
    line(hooks, Message("======================================"));
}

void logNoDocument(const PassHooks& hooks) {
    line(hooks, Message("Document nul... chargez d'abord une page."));
}

void logUpdateEnd(const PassHooks& hooks) {
    line(hooks, Message("opd3_10"));
    line(hooks, Message("opd3_11"));
    line(hooks, Message("opd3_12"));
    line(hooks, Message(" "));
    line(hooks, Message(" "));
    line(hooks, Message("-------------------------------"));
    line(hooks, Message("All updates are completed..."));
    line(hooks, Message("-------------------------------"));
    line(hooks, Message(" "));
}

SatelliteUpdateResult updateSatelliteFromPage(Database& db, const SatelliteUpdate& run,
                                              std::string_view utf8Page, const PassHooks& hooks) {
    SatelliteUpdateResult result;
    if (!Database::isSatSlot(run.slot)) {
        result.problem = Message("There is no satellite slot %s.", {std::to_string(run.slot)});
        return result;
    }
    const SatelliteTexts sat = satelliteTexts(db, run.slot);
    if (!run.startLogged) logUpdateStart(sat, run.now(), hooks);
    result.page = extractPage(utf8Page, sat, run.options.downloadType, run.today, hooks);

    // The searches of the summary line may fold transponders: the question comes first.
    std::optional<Message> question;
    if (run.confirmPosition) question = positionQuestion(result.page, db, run.slot);
    if (question && !run.confirmPosition(*question)) {
        result.problem = std::move(*question);
        result.positionRefused = true;
        return result;
    }

    MergeContext ctx{db, run.slot, run.options, result.counters, hooks, run.status, run.now};
    // Must run before mergePage: it counts the transponders held and predicts the new ones, and
    // after the merge both figures would be different.
    logReadingSummary(ctx, result.page);

    const QDir dir(run.bonusDir);
    // Answers true when the file was written or not asked for, so the two calls below can be
    // chained; false means `problem` is already filled.
    auto save = [&](bool wanted, const std::string& name, const std::vector<std::string>& lines) {
        if (!wanted) return true;
        const QString file = QString::fromStdString(name);
        QString error;
        if (writeBonusFile(dir.filePath(file), lines, &error)) return true;
        result.problem = Message("The file %s could not be written: %s",
                                 {dir.filePath(file).toStdString(), error.toStdString()});
        if (hooks.finding) hooks.finding(Finding{FindingKind::Error, result.problem, {run.slot}});
        return false;
    };
    // The .ini comes first, and its failure skips the .xml as well as the merge. An .ini already
    // written stays on disk when the .xml fails.
    if (!save(run.options.saveIni, bonusIniFileName(sat.name), result.page.mParse) ||
        !save(run.options.saveXml, bonusXmlFileName(sat.name), result.page.mXML))
        return result;

    // Set before the call because mergePage can stop at an unusable transponder row with earlier
    // rows already written; merge.completed tells a full run from a stop.
    result.merged = true;
    result.merge = mergePage(ctx, result.page, sat);
    return result;
}

} // namespace teshhd::update
