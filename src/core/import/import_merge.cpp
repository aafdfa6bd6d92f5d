/*
 * Merges one satellite of a second database into an open satellite of the first.
 * prepareSatelliteImport sorts the second file's channels into new, present and not taken, grouped
 * by transponder; mergeSatellite walks those transponders, finds or creates their counterparts,
 * and adds or reuses channels. Favourites are marked during the walk and appended after it. The
 * preparation holds slot numbers of both databases, so neither may change between the two calls,
 * and the options must be the same.
 */
#include "import/import_merge.h"

#include "base/cp1252.h"
#include "database/char_sets.h"
#include "editing/transponder_removal.h"
#include "text/labels.h"

#include <optional>
#include <unordered_map>

namespace teshhd::import {

using namespace layout;

namespace {

// What identifies a transponder in the import: frequency in MHz, symbol rate, polarisation.
struct TpKey {
    uint32_t mhz = 0;
    uint16_t symbolRate = 0;
    uint32_t pol = 0;
    bool operator==(const TpKey&) const = default;
};

TpKey keyOf(const ConstTransponder& tp) {
    // The division drops everything below 1 MHz: 11,778,000 and 11,778,999 both give 11778 and
    // match, while 11,777,999 gives 11777 and does not.
    return TpKey{tp.frequency() / 1000, tp.symbolRate(), tp.pol()};
}

// A channel's twin key: its transponder's key, service id, video and audio PIDs (13 bits).
struct TwinKey {
    // Names take no part in the comparison, so a channel renamed in one of the files is still
    // recognised.
    TpKey tp;
    uint16_t serviceId = 0;
    uint16_t videoPid = 0;
    uint16_t audioPid = 0;
    bool operator==(const TwinKey&) const = default;
};

struct KeyHash {
    static size_t mix(uint64_t h) {
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        return size_t(h);
    }
    size_t operator()(const TpKey& k) const {
        return mix((uint64_t(k.mhz) << 32) ^ (uint64_t(k.pol) << 16) ^ k.symbolRate);
    }
    size_t operator()(const TwinKey& k) const {
        return (*this)(k.tp) ^
               mix((uint64_t(k.serviceId) << 32) | (uint64_t(k.videoPid) << 16) | k.audioPid);
    }
};

// The twin key of channel c of satellite slot `sat`, when its transponder slot is one.
std::optional<TwinKey> twinKey(const Database& db, int sat, int c) {
    ConstChannel ch = db.channel(c);
    // A tpIndex counts within one satellite's table, so `sat` must be the satellite the channel
    // belongs to. Without a valid slot there is no key, and the channel can neither have nor be a
    // twin.
    if (!Database::isTpSlot(ch.tpIndex())) return std::nullopt;
    return TwinKey{keyOf(db.transponder(sat, ch.tpIndex())), ch.serviceId(), ch.videopid(),
                   ch.audiopid()};
}

uint16_t satIdOf(const Database& db, int k) {
    return uint16_t(db.satellite(k).satId());
}

// Names and titles written by the import fill their field: the text cut to 32 bytes, NULs to
// the end.
std::string fieldText(std::string_view s) {
    // A 32-byte text fills the field with no closing NUL; ABC is followed by 29 NULs, which wipe
    // what a longer old name left behind.
    std::string v(s.substr(0, 32));
    v.resize(32, '\0');
    return v;
}

void capitalise(Channel ch) {
    const std::string upper = text::upperCp1252(ch.servicename());
    ch.setServicename(fieldText(text::trimmed(upper)));
}

void appendToList(ChannelList list, int c) {
    const int count = list.usedCount();
    // A full list leaves the channel out without a message; the channel record itself stays.
    if (count >= list.capacity()) return;
    list.setEntry(count, int16_t(c));
    list.setCount(uint16_t(count + 1));
}

std::string num(int v) {
    return std::to_string(v);
}

Message counted(std::string lead, const char* label) {
    Message m(label);
    m.lead = std::move(lead);
    return m;
}

// Where each channel slot (0..8,000) of the second file stands in the copied lists.
class FavouriteIndex {
  public:
    // Builds one chain per channel inside entries_, so that markTaken visits just that channel's
    // places instead of searching the lists. If the only entries are channel 5 in list 0 slot 2
    // and in list 1 slot 7, first_[5] is 1, entry 1 points to entry 0, and entry 0 ends the chain
    // with -1.
    FavouriteIndex(const Database& imported, const ImportOptions& o) : first_(8001, -1) {
        for (int n = 0; n < kFavouriteLists; ++n) {
            if (!o.copyList[size_t(n)]) continue;
            ConstChannelList list = imported.favourite(n);
            const int count = list.usedCount();
            for (int i = 0; i < count; ++i) {
                const int c = list.entry(i);
                if (c < 0 || c > 8000) continue;
                entries_.push_back({int8_t(n), int16_t(i), first_[size_t(c)]});
                first_[size_t(c)] = int(entries_.size()) - 1;
            }
        }
    }
    // Every slot of a copied list that names c is taken over with value p.
    void markTaken(FavouriteMarks& marks, int p, int c) const {
        if (c < 0 || c > 8000) return;
        for (int e = first_[size_t(c)]; e >= 0; e = entries_[size_t(e)].next)
            marks.taken[size_t(entries_[size_t(e)].list)][size_t(entries_[size_t(e)].slot)] =
                int16_t(p);
    }

  private:
    struct Entry {
        int8_t list;
        int16_t slot;
        int next;
    };
    std::vector<int> first_;
    std::vector<Entry> entries_;
};

} // namespace

int satelliteAtPosition(const Database& imported, uint16_t degrees, uint32_t westEastFlag) {
    const char letter = text::directionLetter(westEastFlag);
    int found = -1;
    imported.scanSatelliteRange([&](int k, bool used) {
        if (found >= 0 || !used) return;
        ConstSatellite s = imported.satellite(k);
        // Direction letters are compared instead of raw flags, so differing flag values that give
        // the same letter match.
        if (s.degrees() == degrees && text::directionLetter(s.westEastFlag()) == letter) found = k;
    });
    return found;
}

int matchingSatellite(const Database& imported, const Database& db, int open) {
    if (!Database::isSatSlot(open)) return -1;
    ConstSatellite s = db.satellite(open);
    return satelliteAtPosition(imported, s.degrees(), s.westEastFlag());
}

Preparation prepareSatelliteImport(const Database& db, int open, const Database& imported,
                                   int importedSat, const ImportOptions& options) {
    Preparation prep;
    prep.open = open;
    prep.imported = importedSat;
    prep.state.assign(kMaxChannels, kNotTaken);
    prep.present.assign(kMaxChannels, -1);
    if (!Database::isSatSlot(open) || !Database::isSatSlot(importedSat)) return prep;

    // The open satellite's channels by twin key, the first in position order kept.
    std::unordered_map<TwinKey, int16_t, KeyHash> twins;
    db.scanChannels([&](int c) {
        if (!isChannelOfSatellite(db, c, open)) return;
        if (const std::optional<TwinKey> key = twinKey(db, open, c))
            twins.try_emplace(*key, int16_t(c));
    });

    const uint16_t importedId = satIdOf(imported, importedSat);
    imported.scanChannels([&](int c) {
        if (uint16_t(imported.channel(c).satId()) != importedId) return;
        ++prep.candidates;
        uint8_t state = kToAdd;
        if (const std::optional<TwinKey> key = twinKey(imported, importedSat, c)) {
            // A twin is taken back out of the candidates: of 10 channels with 4 twins, 6 remain.
            // It is still passed on when favourites are copied, because the copied lists then need
            // its slot in the open database.
            if (auto it = twins.find(*key); it != twins.end()) {
                --prep.candidates;
                state = options.copyFavourites ? kPresent : kNotTaken;
                if (state == kPresent) prep.present[size_t(c)] = it->second;
            }
        }
        prep.state[size_t(c)] = state;
        const int t = imported.channel(c).tpIndex();
        // The merge reaches channels through these groups alone, in scan order; the index is the
        // second file's transponder slot.
        if (state != kNotTaken && Database::isTpSlot(t)) prep.onTransponder[size_t(t)].push_back(c);
    });
    return prep;
}

// Starts at the hint so that a run of additions does not test used slots again; a slot freed
// behind the hint is not found. With a channelCount of 5 and only slot 3 free below it, the call
// returns 3; once 3 is used, the next call passes 3 and 4 and tries 5.
int freeChannelSlot(const Database& db, int& hint) {
    const uint32_t count = db.channelCount();
    int c = hint < 0 ? 0 : hint;
    for (; c < kMaxChannels && uint32_t(c) < count; ++c) {
        if (db.channel(c).isUsed() == 0) {
            hint = c;
            return c;
        }
    }
    hint = c;
    // A channelCount that undercounts must not make the import overwrite a channel.
    for (; c < kMaxChannels; ++c)
        if (db.channel(c).isUsed() == 0) return c;
    return -1;
}

// Returns the first gap, or tpLimit when there is none: with a limit of 12 that is 12, the slot
// behind the last. The result must be checked against kMaxTransponders before use.
int freeTransponderSlot(const Database& db, int sat) {
    const int count = db.tpLimit(sat);
    for (int t = 0; t < count; ++t)
        if (db.transponder(sat, t).isUsed() == 0) return t;
    return count;
}

bool isInFavourites(const ImportedFile& file, int c) {
    return Database::isChannelSlot(c) && size_t(c) < file.inFavourites.size() &&
           file.inFavourites[size_t(c)];
}

void appendTakenFavourites(Database& db, const Database& imported, const FavouriteMarks& marks,
                           const ImportOptions& options) {
    for (int n = 0; n < kFavouriteLists; ++n) {
        if (!options.copyList[size_t(n)]) continue;
        ChannelList target = db.favourite(options.targetList(n));
        bool contributed = false;
        // Marks are stored by slot of the second file's list, so walking them keeps that list's
        // order; negative ones were not taken over.
        for (int16_t p : marks.taken[size_t(n)]) {
            if (p < 0) continue;
            const int count = target.usedCount();
            if (count >= kFavouriteCapacity) break;
            target.setEntry(count, p);
            target.setCount(uint16_t(count + 1));
            contributed = true;
        }
        if (contributed && options.importTitles())
            target.setTitle(fieldText(text::trimmed(imported.favourite(n).title())));
    }
}

void storeFavouriteTitles(Database& db, FavouriteViews& views) {
    for (int n = 0; n < kFavouriteLists; ++n) {
        ChannelList list = db.favourite(n);
        list.setTitle(fieldText(text::trimmed(views[size_t(n)].title)));
        views[size_t(n)].title = list.title();
    }
}

MergeResult mergeSatellite(Database& db, FavouriteViews& views, const ImportedFile& file,
                           const Preparation& prep, const ImportOptions& o,
                           const PassHooks& hooks) {
    MergeResult result;
    MergeCounters& k = result.counters;
    const int open = prep.open;
    const int from = prep.imported;
    if (!Database::isSatSlot(open) || !Database::isSatSlot(from)) return result;
    const Database& imported = file.db;
    const bool upper = o.capitalise;
    const bool upperAll = upper && o.capitalScope == CapitalScope::AllChannels;
    const bool onlyFav = o.onlyFavourites();
    const int16_t openId = int16_t(satIdOf(db, open));
    const RecordRef satRef{open, -1, -1};

    // "All channels": the names of the satellite's present channels too.
    if (upperAll)
        std::as_const(db).scanChannels([&](int c) {
            if (isChannelOfSatellite(db, c, open)) capitalise(db.channel(c));
        });

    // The open satellite's transponders by key, the first slot kept.
    std::unordered_map<TpKey, int, KeyHash> tpSlots;
    for (int t = 0; t < db.tpLimit(open); ++t) {
        ConstTransponder tp = std::as_const(db).transponder(open, t);
        if (tp.inUse()) tpSlots.try_emplace(keyOf(tp), t);
    }

    const FavouriteIndex favIndex(imported, o);
    FavouriteMarks marks;
    int freeHint = 0;

    for (int t = 0; t < imported.tpLimit(from); ++t) {
        ConstTransponder tp = imported.transponder(from, t);
        if (!tp.inUse()) continue;
        const TpKey key = keyOf(tp);
        int target = -1;
        if (auto it = tpSlots.find(key); it != tpSlots.end()) {
            target = it->second;
            Transponder to = db.transponder(open, target);
            // A known transponder gets just the two ids from the second file; the rest of its
            // record stays as it was.
            to.setTptsId(tp.tptsId());
            to.setTponId(tp.tponId());
        } else {
            // Skipping the transponder skips its channels too, as they would have no slot to point
            // to. With onlyFav it is added even if addTransponders is off.
            if (!o.addTransponders && !onlyFav) continue;
            const int slot = freeTransponderSlot(db, open);
            if (slot >= kMaxTransponders) {
                // The walk goes on, since later transponders may already exist here and still take
                // channels. The full counts hold the state at the latest transponder that found no
                // room.
                k.transponderTableFull = true;
                k.fullTransponders = k.newTransponders;
                k.fullChannels = k.newChannels;
                continue;
            }
            Transponder to = db.transponder(open, slot);
            to.copyFrom(tp);
            to.setIsUsed(1);
            Block block = db.block(open);
            block.setOrder(slot, int16_t(slot));
            to.setTptsId(tp.tptsId());
            to.setTponId(tp.tponId());
            // A free slot inside the count is already counted: the count grows only when the
            // transponder goes behind the last one.
            if (uint32_t(slot) >= block.tpCount()) block.setTpCount(uint32_t(slot + 1));
            ++k.newTransponders;
            // Registers the key at once, so a second imported transponder with the same key uses
            // this slot and is not added again.
            tpSlots.try_emplace(key, slot);
            target = slot;
        }

        for (int c : prep.onTransponder[size_t(t)]) {
            ConstChannel source = imported.channel(c);
            if (!takesServiceType(o.types, source.serviceType())) continue;
            if (onlyFav && !isInFavourites(file, c)) continue;
            int p = -1;
            if (prep.state[size_t(c)] == kPresent) {
                // No fields are copied from the second file for a present channel; its own slot
                // serves as the value for the favourites.
                p = prep.present[size_t(c)];
                db.channel(p).setIsUsed(1);
            } else {
                p = freeChannelSlot(db, freeHint);
                if (p < 0) {
                    // Channels added so far stay in the database, but the marked favourites are
                    // not appended and no summary is logged.
                    hooks.send(Finding{FindingKind::Error, Message("opd1_16"), satRef});
                    result.channelTableFull = true;
                    return result;
                }
                ++k.newChannels;
                Channel ch = db.channel(p);
                // The copy comes first because it would overwrite the fields set below.
                // Transponder slot and satellite id are numbers of the second file and must be
                // replaced by those of the open database.
                ch.copyFrom(source);
                ch.setTpIndex(int16_t(target));
                ch.setProviderCharSet(charset::kNewChannelMark);
                ch.setIsUsed(1);
                ch.setSatId(openId);
                ch.setEditedFlag(ch.editedFlag() & ~1u);
                ch.setServiceType(source.serviceType());
                if (upper) capitalise(ch);
                db.setChannelCount(db.channelCount() + 1);
                appendToList(ch.isRadio() ? db.radioList() : db.tvList(), p);
            }
            if (o.copyFavourites) favIndex.markTaken(marks, p, c);
        }
    }

    // Appending waits until the walk is done: channels come up by transponder, while the lists
    // keep the second file's slot order.
    if (o.copyFavourites) {
        appendTakenFavourites(db, imported, marks, o);
        FillFav(db, views);
        SaveFav(db, views, false);
        if (o.importTitles()) storeFavouriteTitles(db, views);
    }

    if (!k.transponderTableFull) {
        hooks.log(Message("opd2_5"), satRef);
        hooks.log(counted(num(k.newTransponders) + " ", "opd2_6"), satRef);
        hooks.log(counted(num(k.newChannels) + " ", "opd2_7"), satRef);
        hooks.log(Message(" "), satRef);
    } else {
        for (const char* label : {"opd1_17", "opd1_18", "opd1_19"})
            hooks.send(Finding{FindingKind::Warning, Message(label), satRef});
        hooks.log(counted(num(k.fullTransponders) + "/" + num(k.newTransponders) + " ", "opd2_6"),
                  satRef);
        // If 40 channels had been added when the last transponder was turned away and 5 more
        // followed, the text starts with 40/45.
        hooks.log(counted(num(k.fullChannels) + "/" + num(k.newChannels) + " ", "opd2_7"), satRef);
        hooks.log(Message(" "), satRef);
    }
    return result;
}

} // namespace teshhd::import
