// edit operations on channels and favourite lists: delete, lock, unlock, provider rename,
// move to another transponder, delete all channels, copy into a favourite list.
#include "edit_command.h"

#include "base/cp1252.h"
#include "editing/channel_list_ops.h"
#include "editing/favourite_edits.h"
#include "views/main_list.h"

#include <algorithm>

namespace teshhd::cli {

namespace {

// The rows showing channels `channels` in the main list of `view`, taken in list order (each
// row once). A channel that the list does not show is a usage error.
std::vector<int> rowsOf(const Document& doc, const ViewState& view,
                        const std::vector<int>& channels, const QString& what,
                        const QString& listName) {
    // The list is built with the caller's view, because both the membership test and the order
    // below depend on what that view shows.
    const MainList list = buildMainList(doc.db(), view, view.displayMode);
    // Indexed by channel slot: the rank of the channel's first row in the list, or -1 while the
    // list has not shown it.
    std::vector<int> position(layout::kMaxChannels, -1);
    int next = 0;
    // Ranks run on across the groups. The isChannelSlot test has to come before the lookup, since
    // it keeps a row without a channel from being used as an index. A channel shown by several
    // rows keeps the rank of its first one.
    for (const Group& g : list.groups)
        for (const Row& r : g.rows)
            if (Database::isChannelSlot(r.channel) && position[size_t(r.channel)] < 0)
                position[size_t(r.channel)] = next++;
    std::vector<int> rows;
    // The slots index `position` unchecked, so callers must pass only values in 0..kMaxChannels-1;
    // those here get them from parseSlotList with these bounds.
    for (int c : channels) {
        // Checked first, so that a slot not in use is reported as such and not as missing from the
        // list.
        requireChannel(doc.db(), c, what);
        if (position[size_t(c)] < 0)
            throw UsageError{
                QStringLiteral("%1: channel %2 is not in the %3").arg(what).arg(c).arg(listName)};
        // A repeated channel is taken once: "5,9,5" leaves 5 and 9.
        if (std::find(rows.begin(), rows.end(), c) == rows.end()) rows.push_back(c);
    }
    // The typed order gives way to the list's order: if the list shows 9, 3, 5, the value "5,9"
    // yields 9, 5. Ranks are unique per channel, so the result does not depend on how the value
    // was typed.
    std::sort(rows.begin(), rows.end(),
              [&](int a, int b) { return position[size_t(a)] < position[size_t(b)]; });
    return rows;
}

// The selected rows of the global list (all satellites, both pages).
ChannelSelection globalSelection(const Document& doc, const QString& value, const QString& what) {
    // These bounds make the slots valid indexes for rowsOf.
    const std::vector<int> channels = parseSlotList(value, 0, layout::kMaxChannels - 1, what);
    return ChannelSelection::ofMainList(
        rowsOf(doc, ViewState{}, channels, what, QStringLiteral("global list")));
}

// Must stay above the registrations: objects of one source file are initialised from top to
// bottom, and the EditOps below copy this string while they are being constructed.
const QString kChannels = QStringLiteral("C,...");

// The braces fill EditOp in field order: name, value name, help, run, order. valueCount is left at
// 1, so the value is a single argument.
EditOpRegistration deleteOp({"--delete-channels", kChannels,
                             "delete those rows of the global list (all satellites)",
                             [](Document& doc, const QString& value) {
                                 // The selection is complete before deleteChannels is entered, so
                                 // a bad channel anywhere in the value throws before anything is
                                 // deleted.
                                 return deleteChannels(
                                     doc, globalSelection(doc, value, "--delete-channels"));
                             },
                             100});

EditOpRegistration lockOp({"--lock", kChannels, "lock those rows of the global list",
                           [](Document& doc, const QString& value) {
                               // Lock and unlock share one core command; the last argument is the
                               // state the rows get, true for locked.
                               return lockChannels(doc, globalSelection(doc, value, "--lock"),
                                                   true);
                           },
                           110});

EditOpRegistration unlockOp({"--unlock", kChannels, "unlock those rows of the global list",
                             [](Document& doc, const QString& value) {
                                 return lockChannels(doc, globalSelection(doc, value, "--unlock"),
                                                     false);
                             },
                             120});

EditOpRegistration
    renameOp({"--rename-provider", "OLD=NEW", "change the name of provider OLD to NEW",
              [](Document& doc, const QString& value) {
                  // The first "=" divides the value, so NEW may contain one but OLD cannot:
                  // "A=B=C" renames "A" to "B=C".
                  const qsizetype eq = value.indexOf(QLatin1Char('='));
                  if (eq < 0)
                      throw UsageError{
                          QStringLiteral("--rename-provider: \"%1\" lacks its \"=\"").arg(value)};
                  // Arguments arrive as Unicode, so both names are converted to CP1252 for the
                  // document. Either half may be empty here: "A=" passes an empty new name on to
                  // renameProvider.
                  return renameProvider(doc, text::utf8ToCp1252(value.left(eq).toStdString()),
                                        text::utf8ToCp1252(value.mid(eq + 1).toStdString()));
              },
              130});

EditOpRegistration moveOp(
    {"--move-to-tp", "S:T C,...",
     "move those rows of satellite S (\"by Satellite\") to its transponder slot T",
     [](Document& doc, const QString& value) {
         const QString what = QStringLiteral("--move-to-tp");
         // With a valueCount of 2 the two arguments arrive joined by a blank, and the first blank
         // separates them again: "0:3 5,7" gives "0:3" and "5,7".
         const qsizetype blank = value.indexOf(QLatin1Char(' '));
         if (blank < 0)
             throw UsageError{QStringLiteral("%1: \"%2\" lacks its channels").arg(what, value)};
         const auto [satText, tpText] = splitPair(value.left(blank), what);
         const int s = parseInt(satText, 0, layout::kMaxSatellites - 1, what);
         requireSatellite(doc.db(), s, what);
         const int t = parseInt(tpText, 0, layout::kMaxTransponders - 1, what);
         // The limit is tested first, so isTpUsed is asked only about slots below the satellite's
         // own limit, which may be lower than kMaxTransponders.
         if (t >= doc.db().tpLimit(s) || !doc.db().isTpUsed(s, t))
             throw UsageError{
                 QStringLiteral("%1: transponder slot %2 of satellite %3 is not in use")
                     .arg(what)
                     .arg(t)
                     .arg(s)};
         ViewState view;
         view.displayMode = DisplayMode::BySatellite;
         // Satellite choices count from 1 because 0 stands for all satellites; slot 0 is therefore
         // choice 1.
         view.satChoice = s + 1;
         const std::vector<int> channels =
             parseSlotList(value.mid(blank + 1), 0, layout::kMaxChannels - 1, what);
         // Looking the channels up in this satellite's list also rejects channels that belong to
         // another satellite.
         const std::vector<int> rows =
             rowsOf(doc, view, channels, what, QStringLiteral("list of satellite %1").arg(s));
         return moveChannelsToTransponder(doc, s, t, rows);
     },
     140, 2});

EditOpRegistration deleteAllOp({"--delete-all-channels", "S|all",
                                "delete all channels of satellite S or of all satellites",
                                [](Document& doc, const QString& value) {
                                    const QString what = QStringLiteral("--delete-all-channels");
                                    // deleteAllChannels takes a satellite choice: 0 means every
                                    // satellite and slot s is s + 1. Passing a bare slot would
                                    // turn slot 0 into "all".
                                    if (value == QStringLiteral("all"))
                                        return deleteAllChannels(doc, 0);
                                    const int s =
                                        parseInt(value, 0, layout::kMaxSatellites - 1, what);
                                    requireSatellite(doc.db(), s, what);
                                    return deleteAllChannels(doc, s + 1);
                                },
                                150});

EditOpRegistration favAddOp({"--fav-add", "N:C,...",
                             "copy those rows of the global list into favourite list N (1..10)",
                             [](Document& doc, const QString& value) {
                                 const QString what = QStringLiteral("--fav-add");
                                 // In "3:12,7" the part before the colon is the list and the rest,
                                 // "12,7", goes whole to globalSelection.
                                 const auto [listText, channels] = splitPair(value, what);
                                 // List numbers stay 1-based all the way into copyToFavourite,
                                 // unlike the satellite and transponder slots of the other
                                 // operations.
                                 const int n = parseInt(listText, 1, layout::kFavouriteLists, what);
                                 return copyToFavourite(doc, globalSelection(doc, channels, what),
                                                        n);
                             },
                             160});

} // namespace

} // namespace teshhd::cli
