/*
 * Brings the channel section into a consistent state in one pass over all channel slots. The
 * records are the source: slots not in use are blanked, while slots in use are normalised and
 * entered in the TV or radio list in slot order. Counts, scrambling fields and section magics are
 * then derived from that pass, so the previous order of both lists is lost. ChannelTableState
 * carries the request flags in and the per-kind counters out.
 */
#include "database/rebuild.h"

#include "database/char_sets.h"

namespace teshhd {

using namespace layout;

namespace {

void resetOrderList(ChannelList list, const char* name) {
    list.setCount(0);
    list.setCharSet(charset::kOrderListTitle);
    list.setTitle(name);
    for (int i = 0; i < list.capacity(); ++i) list.setEntry(i, -1);
}

// Compacts each list in place, keeping the order and any duplicates. The stored count is ignored
// and all 500 entries are examined: 5, -1, 9 becomes 5, 9 with count 2 if both channels are in
// use. kept never passes i, so no unread entry is overwritten.
void recountFavourites(Database& db) {
    for (int n = 0; n < kFavouriteLists; ++n) {
        ChannelList fav = db.favourite(n);
        int kept = 0;
        for (int i = 0; i < kFavouriteCapacity; ++i) {
            int16_t slot = fav.entry(i);
            if (db.isChannelUsed(slot)) fav.setEntry(kept++, slot);
        }
        for (int i = kept; i < kFavouriteCapacity; ++i) fav.setEntry(i, -1);
        fav.setCount(uint16_t(kept));
    }
}

// Frees a slot without zeroing it: names and CAS ids keep their bytes. The PID setters preserve
// the top three bits, so a video word of 0xE123 becomes 0xE000.
void clearRecord(Channel ch) {
    ch.setTpIndex(-1);
    ch.setSatId(-1);
    ch.setServiceId(0xFFFF);
    ch.setIsUsed(0);
    ch.setEditedFlag(ch.editedFlag() & ~1u);
    ch.setVideopid(0);
    ch.setAudiopid(0);
    ch.setNameCharSet(charset::kCleared);
    ch.setProviderCharSet(charset::kCleared);
    ch.setMinage(0);
}

} // namespace

void VerifyIntegrity(Database& db, ChannelTableState& state) {
    ChannelList tv = db.tvList();
    ChannelList radio = db.radioList();
    resetOrderList(tv, "TV");
    resetOrderList(radio, "Radio");
    db.setChannelCount(0);

    if (!state.favouritesRecounted) {
        state.favouritesRecounted = true;
        recountFavourites(db);
    }

    state.tvClear = state.tvScrambled = state.radioClear = state.radioScrambled = 0;
    int tvCount = 0, radioCount = 0;
    uint32_t used = 0;
    for (int c = 0; c < kMaxChannels; ++c) {
        Channel ch = db.channel(c);
        if (!ch.inUse()) {
            clearRecord(ch);
            continue;
        }
        // inUse accepts any non-zero value; this settles it to 1.
        ch.setIsUsed(1);
        if (state.statusReset) ch.setProviderCharSet(charset::kNormal);
        bool radioKind = ch.isRadio();
        if (radioKind) {
            // A full list drops the entry, but the channel still counts below: 8,100 TV channels
            // give a list count of 8,000 and a channelCount of 8,100.
            if (radioCount < kRadioListCapacity) radio.setEntry(radioCount++, int16_t(c));
        } else {
            if (tvCount < kTvListCapacity) tv.setEntry(tvCount++, int16_t(c));
        }
        ++used;
        int cas = 0;
        // Zero marks an empty CAS slot, and gaps are allowed: ids in slots 0 and 3 give casCount 2
        // and crypted 1.
        for (int i = 0; i < Channel::kCasSlots; ++i)
            if (ch.casId(i) != 0) ++cas;
        ch.setCasCount(uint8_t(cas));
        ch.setCrypted(cas > 0 ? 1 : 0);
        int& counter = radioKind ? (cas ? state.radioScrambled : state.radioClear)
                                 : (cas ? state.tvScrambled : state.tvClear);
        ++counter;
    }
    tv.setCount(uint16_t(tvCount));
    radio.setCount(uint16_t(radioCount));
    db.setChannelCount(used);
    for (int i = tvCount; i < kTvListCapacity; ++i) tv.setEntry(i, -1);
    for (int i = radioCount; i < kRadioListCapacity; ++i) radio.setEntry(i, -1);

    auto& s = db.chSection();
    bytes::wr32(&s[0], kChMagic);
    bytes::wr32(&s[4], kSectionVersion);
    bytes::wr32(&s[kChSectionSize - 4], kChMagic);
}

void rebuildWithStatusReset(Database& db, ChannelTableState& state) {
    // The destructor lowers the flag on every way out, including an exception from the rebuild.
    struct Lower {
        ChannelTableState& s;
        ~Lower() { s.statusReset = false; }
    } lower{state};
    state.statusReset = true;
    VerifyIntegrity(db, state);
}

} // namespace teshhd
