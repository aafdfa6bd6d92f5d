/*
 * Fills the rows of one list build, keeping the favourite index, the converted satellite names and
 * the renames so that rows can share them. FillItem() does its slot checks first, then the test
 * for a blank row, and only then asks for a name, so a rename is recorded just for a row that
 * shows it. The database is read, not changed; the caller collects the renames afterwards.
 */
#include "views/fill_item.h"

#include "base/cp1252.h"
#include "database/char_sets.h"
#include "text/labels.h"

#include <cstdio>
#include <utility>

namespace teshhd {

bool hasRowReferences(const Database& db, int c) {
    if (!Database::isChannelSlot(c)) return false;
    ConstChannel ch = db.channel(c);
    return Database::isSatSlot(ch.satId()) && Database::isTpSlot(ch.tpIndex());
}

RowFiller::RowFiller(const Database& db, bool decimal)
    : db_(db), decimal_(decimal), favourites_(db) {}

// The optional tells a name not yet converted from one that is empty. k must be a satellite slot,
// which FillItem() has checked.
const std::string& RowFiller::satelliteName(int k) {
    auto& name = satNames_[size_t(k)];
    if (!name) name = text::cp1252ToUtf8(db_.satellite(k).name());
    return *name;
}

std::string RowFiller::nameOf(const ConstChannel& ch, int c) {
    std::string name = ch.servicename();
    // Trimming serves the test alone: a name with outer spaces is returned with them.
    if (!text::trimmed(name).empty()) return name;
    // A channel shown twice in one list is renamed once.
    for (const ChannelRename& r : renames_)
        if (r.channel == c) return r.name;
    std::string fixed = noNameText(ch.serviceId());
    renames_.push_back({c, fixed});
    return fixed;
}

// The id is decimal whatever decimal_ says: 1234 gives "NoName SID 1234".
std::string RowFiller::noNameText(uint16_t serviceId) {
    return "NoName SID " + std::to_string(serviceId);
}

bool RowFiller::FillItem(Row& row, int k, int c) {
    if (!Database::isSatSlot(k) || !Database::isChannelSlot(c)) return false;
    ConstChannel ch = db_.channel(c);
    const int t = ch.tpIndex();
    if (!Database::isTpSlot(t)) return false;
    row.channel = c;
    ConstTransponder tp = db_.transponder(k, t);
    // Leaving before nameOf() keeps a channel on an unused transponder out of the renames;
    // globalListRenames() relies on the same condition.
    if (!tp.inUse()) {
        row.blank = true;
        return true;
    }
    const std::string name = nameOf(ch, c);
    auto& col = row.columns;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04d", c);
    col[ColId] = buf;
    col[ColCa].assign(1, ch.crypted() == 1 ? '$' : ' ');
    col[ColLock].assign(1, ch.minage() != 0 ? '*' : ' ');
    col[ColName] = text::cp1252ToUtf8(name);
    col[ColProvider] = text::cp1252ToUtf8(ch.provider());
    col[ColTransponder] = text::transponderLine(tp);
    col[ColServiceId] = text::serviceIdText(ch.serviceId(), decimal_);
    col[ColAudioPid] = text::pidText(ch.audiopid(), decimal_);
    col[ColVideoPid] = text::pidText(ch.videopid(), decimal_);
    col[ColTeletextPid] = text::pidText(ch.txtpid(), decimal_);
    col[ColFavoris] = favourites_.numbers(c);
    col[ColSatellite] = satelliteName(k);
    col[ColServiceType].assign(ch.isRadio() ? "RA" : "TV", 2);
    row.bold = ch.providerCharSet() == charset::kNewChannelMark;
    col[ColNew].assign(1, row.bold ? '1' : '0');
    col[ColTpIndex] = std::to_string(t);
    return true;
}

} // namespace teshhd
