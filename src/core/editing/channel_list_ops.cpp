/*
 * Runs the commands that act on several channels at once. Each makes its checks and early returns
 * before it opens an EditScope, and then changes records or view rows through that scope. Where
 * channels are freed, locked or moved, SaveFav follows to write the favourite views back and
 * rebuild them. The returned Outcome names the lists to show again and carries notes, such as one
 * for a selection that was cut.
 */
#include "editing/channel_list_ops.h"

#include "base/cp1252.h"
#include "editing/channel_removal.h"
#include "editing/transponder_removal.h"

#include <algorithm>
#include <unordered_set>

namespace teshhd {

namespace {

// A change to a favourite view alone reaches the main list only in this mode.
Refresh mainListInFavouritesMode(const Document& doc) {
    return doc.view.displayMode == DisplayMode::ByFavourites ? Refresh::MainList : Refresh::None;
}

} // namespace

Outcome deleteChannels(Document& doc, const ChannelSelection& selected) {
    if (selected.empty()) return {};
    if (auto refused = refuseStaleSelection(doc, selected)) return *refused;
    bool cut = false;
    // The whole selection has passed the stale check above before it is cut here; the note below
    // quotes its full size.
    const ChannelSelection sel = firstRows(selected, kSelectionLimit, &cut);

    EditScope scope(doc, "Delete channels");
    Outcome out;
    if (sel.source == kMainListView) {
        freeChannels(scope.db(), sel.channels);
        SaveFav(scope.db(), scope.favViews(), true);
        out.refresh = Refresh::MainList | Refresh::Favourites | Refresh::WorkingLists;
    } else {
        // Sources count from 1, so source 3 is favViews()[2]. Rows go by position, not by channel
        // number: if a channel stands in the view twice, only the selected row leaves.
        eraseRows(scope.favViews()[size_t(sel.source - 1)].rows, sel.positions);
        out.refresh = Refresh::Favourites | mainListInFavouritesMode(doc);
    }
    if (cut) out.notes.push_back(cutNote(kSelectionLimit, selected.channels.size()));
    return out;
}

Outcome lockChannels(Document& doc, const ChannelSelection& selected, bool lock) {
    if (selected.empty()) return {};
    if (auto refused = refuseStaleSelection(doc, selected)) return *refused;
    bool cut = false;
    const ChannelSelection sel = firstRows(selected, kSelectionLimit, &cut);

    EditScope scope(doc, lock ? "Lock channels" : "Unlock channels");
    Database& db = scope.db();
    for (int c : sel.channels)
        if (db.isChannelUsed(c)) db.channel(c).setMinage(lock ? 255 : 0);
    SaveFav(db, scope.favViews(), true);
    Outcome out = Outcome::changed(Refresh::MainList | Refresh::Favourites);
    if (cut) out.notes.push_back(cutNote(kSelectionLimit, selected.channels.size()));
    return out;
}

Outcome moveChannelsToTransponder(Document& doc, int sat, int tp, std::span<const int> channels) {
    const Database& db = doc.db();
    if (!db.isSatUsed(sat)) return Outcome::refused("opd1_6", "Information");
    if (tp < 0 || tp >= db.tpLimit(sat) || !db.isTpUsed(sat, tp))
        return Outcome::refused("opd3_19", "Information");
    if (channels.empty()) return {};
    // The limit counts channels as passed in, before free or foreign ones are skipped; those past
    // it are neither moved nor counted in others.
    const size_t taken = std::min(channels.size(), size_t(kSelectionLimit));

    EditScope scope(doc, "Move channels to another transponder");
    int others = 0;
    for (size_t i = 0; i < taken; ++i) {
        const int c = channels[i];
        if (!scope.db().isChannelUsed(c)) continue;
        if (!isChannelOfSatellite(scope.db(), c, sat)) {
            ++others;
            continue;
        }
        // Only the transponder index changes. It is read within the channel's own satellite, so
        // writing tp to a channel of another satellite would point it at an unrelated transponder.
        scope.db().channel(c).setTpIndex(int16_t(tp));
    }
    SaveFav(scope.db(), scope.favViews(), true);
    Outcome out = Outcome::changed(Refresh::MainList | Refresh::Favourites);
    if (taken < channels.size()) out.notes.push_back(cutNote(kSelectionLimit, channels.size()));
    if (others > 0)
        out.notes.push_back(Message("%s of the selected channels belong to another satellite and "
                                    "stay on their transponder.",
                                    {std::to_string(others)}));
    return out;
}

Outcome renameProvider(Document& doc, const std::string& oldName, const std::string& newName) {
    const std::string name(text::trimmed(newName));
    if (name.empty()) return {};
    std::vector<int> matching;
    doc.db().scanChannels([&](int c) {
        // The old name must match exactly, blanks included, while the new one is stored trimmed.
        if (doc.db().channel(c).provider() == oldName) matching.push_back(c);
    });
    EditScope scope(doc, "Change name of provider");
    for (int c : matching)
        scope.db().channel(c).setProvider(name);
    return Outcome::changed(Refresh::MainList | Refresh::Favourites | Refresh::WorkingLists);
}

Outcome deleteAllChannels(Document& doc, int satChoice) {
    const Database& db = doc.db();
    std::unordered_set<uint16_t> ids; // satIds of the satellites whose channels go
    if (satChoice > 0) {
        const int s = satChoice - 1;
        if (!db.isSatUsed(s)) {
            Outcome out;
            Message nothing("opd1_15");
            nothing.trail = "\n";
            out.notes.push_back(std::move(nothing));
            return out;
        }
        // Choice 1 means slot 0. Channels are found by satId, so if two satellite slots share one,
        // the channels of both go.
        ids.insert(uint16_t(db.satellite(s).satId()));
    } else {
        // Channels whose satId belongs to no satellite in use are not collected and stay.
        db.scanSatelliteRange([&](int k, bool used) {
            if (used) ids.insert(uint16_t(db.satellite(k).satId()));
        });
    }
    std::vector<int> chosen;
    db.scanChannels([&](int c) {
        if (ids.count(uint16_t(db.channel(c).satId()))) chosen.push_back(c);
    });

    EditScope scope(doc, "Delete all channels");
    Database& w = scope.db();
    // The report takes the drop in channelCount as the number deleted: 1200 before and 900 after
    // gives 300.
    const uint32_t before = w.channelCount();
    // The slots were collected beforehand, because freeing channels changes the table the scan
    // walks over.
    freeChannels(w, chosen);
    const uint32_t after = w.channelCount();
    // The views are written back first: channels copied into a view and not yet written
    // back stay in their lists.
    SaveFav(w, scope.favViews(), true);
    doc.view.displayMode = DisplayMode::Global;
    doc.view.satChoice = 0;
    doc.view.tpChoice = 0;

    Outcome out = Outcome::changed(Refresh::All);
    out.reports.push_back(
        Message("Global List before = %s\n"
                "Global List after  = %s\n\n"
                "TV List            = %s\n"
                "Radio List         = %s\n"
                "Deleted            = %s channels",
                {std::to_string(before), std::to_string(after), std::to_string(w.tvList().count()),
                 std::to_string(w.radioList().count()), std::to_string(before - after)}));
    return out;
}

} // namespace teshhd
