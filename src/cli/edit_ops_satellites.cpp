// edit operations on satellites and transponders: delete transponders, delete and move
// satellites, each through the same core command as the window.
#include "edit_command.h"

#include "editing/satellite_editing.h"
#include "editing/transponder_editing.h"

namespace teshhd::cli {

namespace {

// Turns the satellite part of a value into a slot counted from 0. The range is checked before the
// use test, so requireSatellite sees only slots within the table; the callers can then use the
// result without testing it again.
int satelliteOf(const Document& doc, const QString& text, const QString& what) {
    const int s = parseInt(text, 0, layout::kMaxSatellites - 1, what);
    requireSatellite(doc.db(), s, what);
    return s;
}

EditOpRegistration deleteTp(
    {"--delete-tp", "S:T", "\"Delete transponder\" slot T of satellite S, with its channels",
     [](Document& doc, const QString& value) {
         const QString what = QStringLiteral("--delete-tp");
         const auto [sat, tp] = splitPair(value, what);
         // The satellite has to be settled first, because the transponder limit tested below is
         // that satellite's own.
         const int s = satelliteOf(doc, sat, what);
         const int t = parseInt(tp, 0, layout::kMaxTransponders - 1, what);
         // The parse above allows the general maximum, while this satellite may have fewer slots:
         // with a limit of 5, slots 0 to 4 pass and 5 is a usage error.
         if (t >= doc.db().tpLimit(s))
             throw UsageError{QStringLiteral("%1: satellite %2 has no transponder slot %3")
                                  .arg(what)
                                  .arg(s)
                                  .arg(t)};
         return deleteTransponder(doc, s, t);
     },
     200});

EditOpRegistration deleteAllTps({"--delete-all-tps", "S",
                                 "\"Delete all transponders\" of satellite S",
                                 [](Document& doc, const QString& value) {
                                     // The value is the satellite slot alone, so it goes to
                                     // satelliteOf whole, without splitPair.
                                     const int s = satelliteOf(doc, value, "--delete-all-tps");
                                     return deleteAllTransponders(doc, s);
                                 },
                                 210});

EditOpRegistration deleteEmptyTps({"--delete-empty-tps", "S",
                                   "\"Delete empty transponders\" of satellite S",
                                   [](Document& doc, const QString& value) {
                                       // Differs from --delete-all-tps only in the core command;
                                       // the choice of which transponders count as empty is left
                                       // to that command.
                                       const int s = satelliteOf(doc, value, "--delete-empty-tps");
                                       return deleteEmptyTransponders(doc, s);
                                   },
                                   220});

EditOpRegistration deleteSat({"--delete-sat", "S", "\"Delete satellite\" S",
                              [](Document& doc, const QString& value) {
                                  // The argument is evaluated before the call, so an unused or
                                  // out-of-range satellite throws before the document is changed.
                                  return deleteSatellite(doc,
                                                         satelliteOf(doc, value, "--delete-sat"));
                              },
                              230});

EditOpRegistration moveSat(
    {"--move-sat", "S:up|down", "satellite S moved one place up or down in \"Sort by default\"",
     [](Document& doc, const QString& value) {
         const QString what = QStringLiteral("--move-sat");
         const auto [sat, direction] = splitPair(value, what);
         const int s = satelliteOf(doc, sat, what);
         // Slot the satellite is to move to: the one before it for "up", the one after it for
         // "down".
         int other = 0;
         // The words are compared exactly, so "Up" or an empty direction ends in the usage error
         // below.
         if (direction == QLatin1String("up"))
             other = s - 1;
         else if (direction == QLatin1String("down"))
             other = s + 1;
         else
             throw UsageError{QStringLiteral("%1: \"%2\" is not up or down").arg(what, direction)};
         // The satellite list shows the slots of the satellite range.
         if (other < 0 || other >= satelliteRangeEnd(doc.db()))
             throw UsageError{QStringLiteral("%1: satellite %2 has no neighbour %3")
                                  .arg(what)
                                  .arg(s)
                                  .arg(direction)};
         // Here `other` is a slot inside the satellite range and exactly one away from `s`. Slot 0
         // moved up gave -1 and was turned away, as was the last slot moved down: with a range end
         // of 4, slot 3 gives 4.
         return moveSatellite(doc, s, other);
     },
     240});

} // namespace

} // namespace teshhd::cli
