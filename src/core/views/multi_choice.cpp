/*
 * Turns the checked satellites, languages, CAS names and type choices into groups of main-list
 * rows. buildMultiChoiceList buckets the channels by satellite once, then walks the checked slots
 * in the order given and puts each channel through the CAS, type, language and reference tests
 * before FillItem writes its row. It does not call checkMultiChoice itself: with no satellite it
 * returns no groups, with no language it returns groups without rows.
 */
#include "views/multi_choice.h"

#include "base/cp1252.h"
#include "text/labels.h"
#include "views/channel_buckets.h"
#include "views/fill_item.h"
#include "views/main_list.h"
#include "views/working_lists.h"

#include <algorithm>
#include <utility>

namespace teshhd {

MultiChoice initialMultiChoice(const Database& db) {
    MultiChoice choice;
    choice.languages = {"<ALL>"};
    choice.casSystems = FillCAS(db);
    return choice;
}

MultiChoiceProblem checkMultiChoice(const MultiChoice& choice) {
    if (choice.satellites.empty()) return MultiChoiceProblem::NoSatellite;
    if (choice.languages.empty()) return MultiChoiceProblem::NoLanguage;
    return MultiChoiceProblem::None;
}

namespace {

// With casType 2 a free channel passes at once, while a crypted one still needs at least one of
// its CAS names among the checked ones. A crypted channel whose CAS slots are all 0 has no name to
// match and is rejected.
bool passesCas(const ConstChannel& ch, const MultiChoice& choice) {
    if (choice.casType == 0 && ch.crypted() != 1) return false;
    if (choice.casType == 1 && ch.crypted() != 0) return false;
    // The CAS list is shown unless only free channels are asked for.
    if (choice.casType == 1 || ch.crypted() != 1) return true;
    for (int i = 0; i < ConstChannel::kCasSlots; ++i) {
        uint16_t id = ch.casId(i);
        if (id == 0) continue;
        const std::string_view name = text::casSystemName(id);
        if (std::find(choice.casSystems.begin(), choice.casSystems.end(), name) !=
            choice.casSystems.end())
            return true;
    }
    return false;
}

bool passesDisplayType(const ConstChannel& ch, int displayType) {
    if (displayType == 0) return !ch.isRadio();
    if (displayType == 1) return ch.isRadio();
    return true;
}

} // namespace

MainList buildMultiChoiceList(const Database& db, const ViewState& view,
                              const MultiChoice& choice) {
    MainList out;
    out.mode = DisplayMode::MultiChoice;
    ChannelBuckets buckets(db);
    RowFiller filler(db, view.decimal);
    for (int k : choice.satellites) {
        if (!Database::isSatSlot(k)) continue;
        ConstSatellite sat = db.satellite(k);
        const std::string name = text::cp1252ToUtf8(sat.name());
        if (!sat.inUse()) {
            out.groups.push_back(Group{name + " - unused -", {}});
            continue;
        }
        out.groups.push_back(Group{name, {}});
        Group& g = out.groups.back();
        // Upper bound for the rows: 40 channels and 2 checked languages reserve 80, since "<ALL>"
        // plus a channel's own code lists that channel twice.
        g.rows.reserve(buckets.bySatellite[size_t(k)].size() * choice.languages.size());
        for (const std::string& language : choice.languages) {
            const bool all = language == "<ALL>";
            for (int c : buckets.bySatellite[size_t(k)]) {
                ConstChannel ch = db.channel(c);
                if (!passesCas(ch, choice) || !passesDisplayType(ch, choice.displayType)) continue;
                if (!all && text::firstLanguage(ch) != language) continue;
                if (!hasRowReferences(db, c)) continue;
                // The row is added only after all tests have passed, so a rejected channel leaves
                // no blank row behind.
                g.rows.emplace_back();
                filler.FillItem(g.rows.back(), k, c);
            }
        }
    }
    out.renames = filler.takeRenames();
    return out;
}

} // namespace teshhd
