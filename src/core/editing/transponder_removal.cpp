/*
 * Takes a transponder out of a satellite's block by closing the gap it leaves in the channels'
 * tpIndex, in the transponder records and in the order list. Channels are handled first, then the
 * records, then the order list, and the count is lowered last.
 */
#include "editing/transponder_removal.h"

#include "editing/channel_removal.h"

#include <vector>

namespace teshhd {

using namespace layout;

bool isChannelOfSatellite(const Database& db, int c, int s) {
    return Database::isSatSlot(s) && Database::isChannelSlot(c) &&
           uint16_t(db.channel(c).satId()) == uint16_t(db.satellite(s).satId());
}

bool transponderHasChannels(const Database& db, int s, int t) {
    bool found = false;
    db.scanChannels([&](int c) {
        // Returning false ends the scan; going on would let the next channel overwrite a true
        // result.
        found = isChannelOfSatellite(db, c, s) && db.channel(c).tpIndex() == t;
        return !found;
    });
    return found;
}

int removeTransponder(Database& db, int s, int b, bool withChannels) {
    const int n = db.tpLimit(s);
    if (!Database::isSatSlot(s) || b < 0 || b >= n) return 0;

    std::vector<int> tuned;
    db.scanChannels([&](int c) {
        if (!isChannelOfSatellite(db, c, s)) return;
        const int t = db.channel(c).tpIndex();
        if (t == b && withChannels)
            tuned.push_back(c);
        else if (t > b)
            db.channel(c).setTpIndex(int16_t(t - 1));
    });
    const int removed = freeChannels(db, tuned);

    Block block = db.block(s);
    // Going upwards reads each record before it is overwritten: with n 4 and b 1, slot 2 goes to
    // 1, then 3 to 2.
    for (int t = b; t + 1 < n; ++t)
        db.transponder(s, t).copyFrom(db.transponder(s, t + 1));
    db.transponder(s, n - 1).clear();

    int gone = b;
    for (int i = 0; i < n; ++i)
        if (block.order(i) == b) {
            gone = i;
            break;
        }
    for (int i = gone; i + 1 < n; ++i)
        block.setOrder(i, block.order(i + 1));
    // With n 3 and b 0, the order 2,0,1 has become 2,1,1 by now and ends as 1,0,0.
    for (int i = 0; i + 1 < n; ++i)
        if (block.order(i) > b) block.setOrder(i, int16_t(block.order(i) - 1));
    block.setOrder(n - 1, 0);
    block.setTpCount(uint32_t(n - 1));
    return removed;
}

} // namespace teshhd
