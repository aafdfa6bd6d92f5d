/*
 * One scan feeds both containers; a channel whose satId names no satellite slot stays in `all`
 * alone.
 */
#include "views/channel_buckets.h"

namespace teshhd {

ChannelBuckets::ChannelBuckets(const Database& db) {
    all.reserve(size_t(db.channelLimit()));
    db.scanChannels([&](int c) {
        all.push_back(c);
        int s = db.channel(c).satId();
        if (Database::isSatSlot(s)) bySatellite[size_t(s)].push_back(c);
    });
}

} // namespace teshhd
