/*
 * Clears channel records and strikes their slots from the order lists, with one table of marks
 * shared by both steps. Marks are set while the records are cleared, then each list is walked once
 * against them. The channel count is lowered last, by the number of cleared records that had been
 * in use.
 */
#include "editing/channel_removal.h"

#include <vector>

namespace teshhd {

using namespace layout;

namespace {

void freeRecord(Channel ch) {
    // Clearing has to come first, since it would wipe the two -1 values.
    ch.clear();
    ch.setSatId(-1);
    ch.setTpIndex(-1);
}

// Takes out of `list` the first entry of each marked slot (marks are cleared as they are
// used, then restored), closing the gaps and filling the freed positions with -1.
void dropFirstEntries(ChannelList list, std::vector<uint8_t>& marked) {
    const int count = list.usedCount();
    std::vector<int> taken;
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        const int16_t slot = list.entry(i);
        if (Database::isChannelSlot(slot) && marked[size_t(slot)]) {
            // Dropping the mark spares later copies: with 5 marked, {5, 7, 5} becomes {7, 5, -1}.
            marked[size_t(slot)] = 0;
            taken.push_back(slot);
            continue;
        }
        if (kept != i) list.setEntry(kept, slot);
        ++kept;
    }
    // The next list is walked with the same marks, so they must be complete again.
    for (int slot : taken)
        marked[size_t(slot)] = 1;
    if (taken.empty()) return;
    for (int i = kept; i < count; ++i)
        list.setEntry(i, -1);
    list.setCount(uint16_t(list.count() - taken.size()));
}

void lowerChannelCount(Database& db, int n) {
    const uint32_t count = db.channelCount();
    // The subtraction is unsigned and would wrap below zero; 3 less 5 gives 0 here.
    db.setChannelCount(count > uint32_t(n) ? count - uint32_t(n) : 0);
}

} // namespace

int freeChannels(Database& db, std::span<const int> chosen) {
    std::vector<uint8_t> marked(kMaxChannels, 0);
    int removed = 0;
    for (int c : chosen) {
        if (!Database::isChannelSlot(c) || marked[size_t(c)]) continue;
        marked[size_t(c)] = 1;
        // Has to be read before freeRecord clears the record.
        if (db.channel(c).inUse()) ++removed;
        freeRecord(db.channel(c));
    }
    dropFirstEntries(db.tvList(), marked);
    dropFirstEntries(db.radioList(), marked);
    for (int n = 0; n < kFavouriteLists; ++n)
        dropFirstEntries(db.favourite(n), marked);
    lowerChannelCount(db, removed);
    return removed;
}

bool freeChannel(Database& db, int c) {
    if (!Database::isChannelSlot(c)) return false;
    const int one[] = {c};
    freeChannels(db, one);
    return true;
}

} // namespace teshhd
