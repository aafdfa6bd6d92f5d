/*
 * Walks the channel table, the order and favourite lists and the transponder orders of a database.
 * The check functions throw through require at the first broken rule, while tpOrderSound and
 * unsoundBlocks return their finding. checkRebuiltTable and checkEditInvariants combine the
 * smaller checks; the rebuilt state is the stricter one for the order lists, adding slot order and
 * -1 behind the count.
 */
#include "support/invariants.h"

#include <algorithm>
#include <vector>

namespace teshhd::test {

using namespace layout;

int inUseChannels(const Database& db) {
    int used = 0;
    for (int c = 0; c < kMaxChannels; ++c)
        if (db.channel(c).inUse()) ++used;
    return used;
}

void checkOrderList(const Database& db, ConstChannelList list, bool radio) {
    require(list.count() <= list.capacity(), "order list count within capacity");
    static std::vector<uint8_t> seen(kMaxChannels);
    for (int i = 0; i < list.count(); ++i) {
        const int slot = list.entry(i);
        // Comes first because the lines below use slot as an index.
        require(db.isChannelUsed(slot), "order list names an in-use channel");
        require(db.channel(slot).isRadio() == radio, "order list kind");
        require(!seen[size_t(slot)], "order list names a channel once");
        seen[size_t(slot)] = 1;
    }
    // Resets just the entries marked above, which leaves the shared static table zero for the next
    // list without a sweep over all slots.
    for (int i = 0; i < list.count(); ++i)
        seen[size_t(list.entry(i))] = 0;
}

namespace {

void checkRebuiltList(const Database& db, ConstChannelList list, bool radio, int ofKind) {
    checkOrderList(db, list, radio);
    // With 8,100 TV channels and a capacity of 8,000 the count has to be 8,000, with 30 it has to
    // be 30.
    require(list.count() == std::min(ofKind, list.capacity()),
            "order list holds the channels of its kind that fit");
    // Starting at -1 lets slot 0 come first.
    int previous = -1;
    for (int i = 0; i < list.capacity(); ++i) {
        const int slot = list.entry(i);
        if (i >= list.count()) {
            require(slot == -1, "order list -1 behind count");
            continue;
        }
        require(slot > previous, "order list in slot order");
        previous = slot;
    }
}

} // namespace

void checkRebuiltTable(const Database& db) {
    int used = 0, tv = 0, radio = 0;
    for (int c = 0; c < kMaxChannels; ++c) {
        ConstChannel ch = db.channel(c);
        if (ch.inUse()) {
            ++used;
            ++(ch.isRadio() ? radio : tv);
            require(ch.isUsed() == 1, "isUsed normalised");
            require((ch.casCount() != 0) == (ch.crypted() == 1), "crypted follows casCount");
        } else {
            // A record with isUsed 1 but satId -1 is not in use either, so it ends up here and
            // fails.
            require(ch.isUsed() == 0 && ch.satId() == -1 && ch.tpIndex() == -1,
                    "free slot cleared");
        }
    }
    require(db.channelCount() == uint32_t(used), "channelCount counts the in-use channels");
    checkRebuiltList(db, db.tvList(), false, tv);
    checkRebuiltList(db, db.radioList(), true, radio);
}

void checkFavouriteLists(const Database& db, bool strict) {
    for (int n = 0; n < kFavouriteLists; ++n) {
        ConstChannelList fav = db.favourite(n);
        require(fav.count() <= kFavouriteCapacity, "favourite count within capacity");
        for (int i = 0; i < kFavouriteCapacity; ++i) {
            const int slot = fav.entry(i);
            if (i >= fav.count())
                require(slot == -1, "favourite -1 behind count");
            else if (strict)
                require(db.isChannelUsed(slot), "favourite list names a channel in use");
            else
                require(isValidFavouriteReference(db, slot), "favourite entry in use");
        }
    }
}

void checkFavouriteViews(const Document& doc) {
    for (const FavouriteView& v : doc.favViews())
        for (int slot : v.rows)
            require(doc.db().isChannelUsed(slot), "favourite view names a channel in use");
}

bool tpOrderSound(const Database& db, int k) {
    const uint32_t count = db.block(k).tpCount();
    // Has to precede the loop, since count bounds the index into seen.
    if (count > uint32_t(kMaxTransponders)) return false;
    bool seen[kMaxTransponders] = {};
    for (int i = 0; i < int(count); ++i) {
        const int t = db.block(k).order(i);
        // Since count values within 0..count-1 without a repeat cover that whole range, no search
        // for gaps is needed. With count 3 the order 0, 2, 2 fails at its third entry.
        if (t < 0 || t >= int(count) || seen[t]) return false;
        seen[t] = true;
    }
    return true;
}

int unsoundBlocks(const Database& db) {
    int n = 0;
    for (int k = 0; k < kBlockCount; ++k)
        n += !tpOrderSound(db, k);
    return n;
}

void checkEditInvariants(const Document& doc) {
    const Database& db = doc.db();
    require(db.channelCount() == uint32_t(inUseChannels(db)),
            "channelCount counts the channels in use");
    checkOrderList(db, db.tvList(), false);
    checkOrderList(db, db.radioList(), true);
    checkFavouriteLists(db, true);
    checkFavouriteViews(doc);
}

} // namespace teshhd::test
