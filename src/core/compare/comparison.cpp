#include "compare/comparison.h"

#include "compare/identities.h"
#include "compare/key_pairing.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace teshhd {

using namespace layout;

namespace {

constexpr int kTpSlots = kMaxSatellites * kMaxTransponders;

// Identity numbers. Paired items and old-only items are numbered by their old slot, new-only
// items by their new slot behind all old ones, so both sides speak of one item by one number.
constexpr int kNewSatBase = kMaxSatellites;
constexpr int kNewTpBase = kTpSlots;
constexpr int kNewChannelBase = kMaxChannels;
// Favourite entries that name no channel in use are known by their stored value.
constexpr int kDanglingBase = 2 * kMaxChannels;

// Text fields up to their NUL (or the whole width), compared as stored.
bool sameText(const uint8_t* a, const uint8_t* b, size_t width) {
    const void* na = std::memchr(a, 0, width);
    const void* nb = std::memchr(b, 0, width);
    const size_t la = na ? size_t(static_cast<const uint8_t*>(na) - a) : width;
    const size_t lb = nb ? size_t(static_cast<const uint8_t*>(nb) - b) : width;
    return la == lb && std::memcmp(a, b, la) == 0;
}

bool sameBytes(const uint8_t* a, const uint8_t* b, size_t offset, size_t n) {
    return std::memcmp(a + offset, b + offset, n) == 0;
}

// Record offsets of the fields compared as raw bytes.
constexpr size_t kSatNameOffset = 6, kSatNameWidth = 34;
constexpr size_t kTpNameOffset = 80, kTpNameWidth = 8;
constexpr size_t kChNameOffset = 1, kChProviderOffset = 35, kChTextWidth = 33;
constexpr size_t kLang1Offset = 92, kLang2Offset = 104, kLangWidth = 3;
constexpr size_t kListTitleOffset = 3, kListTitleWidth = 33;

uint64_t satelliteKey(const ConstSatellite& s) {
    return satelliteIdentity(s);
}

// Inside one satellite.
WideKey transponderKey(const ConstTransponder& tp) {
    return transponderIdentity(tp);
}

// Where a channel is (a transponder or a satellite identity) and its service id.
// Identities stay below 2^15, so the key fits one word.
uint32_t channelKey(int placeIdent, uint16_t serviceId) {
    return (uint32_t(placeIdent) << 16) | serviceId;
}

uint32_t satelliteFields(const ConstSatellite& a, const ConstSatellite& b) {
    uint32_t f = 0;
    if (!sameText(a.data() + kSatNameOffset, b.data() + kSatNameOffset, kSatNameWidth))
        f |= SatName;
    if (a.isSatActive() != b.isSatActive()) f |= SatActive;
    if (a.isLnbCfgActive() != b.isLnbCfgActive() || a.freqLo() != b.freqLo() ||
        a.freqHi() != b.freqHi() || a.isLnbCfgActive2() != b.isLnbCfgActive2() ||
        a.freqLo2() != b.freqLo2() || a.freqHi2() != b.freqHi2())
        f |= SatLnb;
    // Toneburst, DiSEqC 1.0, 1.1, SMATV, repeats and 1.2 position: six bytes per tuner.
    if (!sameBytes(a.data(), b.data(), 64, 6) || !sameBytes(a.data(), b.data(), 88, 6))
        f |= SatDiseqc;
    return f;
}

uint32_t transponderFields(const ConstTransponder& a, const ConstTransponder& b) {
    if (sameBytes(a.data(), b.data(), 0, kTpRecordSize)) return 0;
    uint32_t f = 0;
    if (a.frequency() != b.frequency()) f |= TpFrequency;
    if (a.fec() != b.fec()) f |= TpFec;
    if (a.modulation() != b.modulation()) f |= TpModulation;
    if (a.westEastFlag() != b.westEastFlag()) f |= TpDirection;
    if (a.iffrequency() != b.iffrequency()) f |= TpIfFrequency;
    if (a.tptsId() != b.tptsId() || a.tponId() != b.tponId()) f |= TpIds;
    if (!sameText(a.data() + kTpNameOffset, b.data() + kTpNameOffset, kTpNameWidth)) f |= TpName;
    return f;
}

enum class Pass : uint8_t { None, Transponder, Satellite, OwnSlot };

uint32_t channelFields(const ConstChannel& a, const ConstChannel& b, Pass pass) {
    const uint8_t* pa = a.data();
    const uint8_t* pb = b.data();
    uint32_t f = 0;
    if (pass == Pass::Satellite) f |= ChTransponder;
    // Most pairs are byte for byte the same record.
    if (sameBytes(pa, pb, 0, kChRecordSize)) return f;
    if (!sameText(pa + kChNameOffset, pb + kChNameOffset, kChTextWidth)) f |= ChName;
    if (!sameText(pa + kChProviderOffset, pb + kChProviderOffset, kChTextWidth)) f |= ChProvider;
    if (a.serviceType() != b.serviceType()) f |= ChType;
    if (a.videopid() != b.videopid()) f |= ChVideoPid;
    if (a.audiopid() != b.audiopid()) f |= ChAudioPid;
    if (a.pcrpid() != b.pcrpid()) f |= ChPcrPid;
    if (a.txtpid() != b.txtpid()) f |= ChTeletextPid;
    bool sameCas = a.crypted() == b.crypted();
    for (int i = 0; sameCas && i < ConstChannel::kCasSlots; ++i)
        sameCas = a.casId(i) == b.casId(i);
    if (!sameCas) f |= ChCas;
    if (a.minage() != b.minage()) f |= ChLock;
    if (!sameBytes(pa, pb, kLang1Offset, kLangWidth) ||
        !sameBytes(pa, pb, kLang2Offset, kLangWidth))
        f |= ChLanguages;
    if (pass == Pass::OwnSlot) {
        // Neither side's references name a record, so they are compared as stored.
        if (a.satId() != b.satId() || a.tpIndex() != b.tpIndex()) f |= ChTransponder;
        if (a.serviceId() != b.serviceId()) f |= ChServiceId;
    }
    return f;
}

// What one side holds: its satellites, transponders and channels in use, in slot order, and
// the identity of each.
struct Side {
    explicit Side(const Database& d)
        : db(d), satIdent(size_t(kMaxSatellites), -1), tpIdent(size_t(kTpSlots), -1),
          tpUsed(size_t(kTpSlots), 0), chUsed(size_t(kMaxChannels), 0) {
        db.scanSatelliteRange([&](int k, bool used) {
            if (used) sats.push_back(k);
        });
        for (int k : sats) {
            tpFirst[size_t(k)] = int(tps.size());
            const uint8_t* record = transponder(k * kMaxTransponders).data();
            for (int t = 0; t < kMaxTransponders; ++t, record += kTpRecordSize)
                if (ConstTransponder(record).inUse()) {
                    tps.push_back(k * kMaxTransponders + t);
                    tpUsed[size_t(tps.back())] = 1;
                }
            tpEnd[size_t(k)] = int(tps.size());
        }
        channels.reserve(size_t(db.channelLimit()));
        db.scanChannels([&](int c) {
            ConstChannel ch = channel(c);
            const int k = ch.satId(), t = ch.tpIndex();
            int place = -1;
            if (Database::isSatSlot(k) && Database::isTpSlot(t) &&
                tpUsed[size_t(k * kMaxTransponders + t)])
                place = k * kMaxTransponders + t;
            channels.push_back({c, place, ch.serviceId()});
            chUsed[size_t(c)] = 1;
        });
    }

    // Records by index, which the tables above keep in range: transponder i = k * 200 + t.
    ConstTransponder transponder(int i) const {
        const int k = i / kMaxTransponders, t = i % kMaxTransponders;
        return ConstTransponder(db.tpSection().data() + kBlocksOffset + kBlockSize * size_t(k) +
                                kTpRecordsOffset + kTpRecordSize * size_t(t));
    }
    ConstChannel channel(int c) const {
        return ConstChannel(db.chSection().data() + kChRecordsOffset + kChRecordSize * size_t(c));
    }

    // A channel in use, with what the pairing needs of it.
    struct ChannelRef {
        int slot;
        int tp; // k * 200 + t of its transponder, -1 when its satellite or transponder is unused
        uint16_t serviceId;
    };
    int tpIdentOf(const ChannelRef& ch) const { return tpIdent[size_t(ch.tp)]; }
    int satIdentOf(const ChannelRef& ch) const {
        return satIdent[size_t(ch.tp / kMaxTransponders)];
    }

    const Database& db;
    std::vector<int> sats; // satellite slots in use
    std::vector<int> tps;  // k * 200 + t of transponders in use on those satellites
    std::array<int, kMaxSatellites> tpFirst{}, tpEnd{}; // satellite k's part of tps
    std::vector<ChannelRef> channels;                   // channels in use, in slot order
    std::vector<int> satIdent;                          // per satellite slot; -1 when not in use
    std::vector<int> tpIdent;                           // per k * 200 + t; -1 when not in use
    std::vector<uint8_t> tpUsed;                        // per k * 200 + t
    std::vector<uint8_t> chUsed;                        // per channel slot
};

template <typename Slot>
void emitPair(KindChanges<Slot>& out, Slot oldSlot, Slot newSlot, uint32_t fields) {
    if (fields)
        out.changed.push_back({oldSlot, newSlot, fields});
    else if (oldSlot != newSlot)
        out.moved.push_back({oldSlot, newSlot, 0});
}

TpSlot tpSlot(int index) {
    return {index / kMaxTransponders, index % kMaxTransponders};
}

class Comparer {
  public:
    Comparer(const Database& oldDb, const Database& newDb) : old_(oldDb), new_(newDb) {}

    DatabaseComparison run() {
        satellites();
        transponders();
        channels();
        favourites();
        return std::move(out_);
    }

  private:
    void satellites() {
        satPartnerOld_.fill(-1);
        std::array<int, kMaxSatellites> partnerNew;
        partnerNew.fill(-1);
        KeyPairing<uint64_t> pairing(old_.sats.size());
        for (int k : old_.sats)
            pairing.addOld(satelliteKey(old_.db.satellite(k)), k);
        for (int k : new_.sats) {
            const int o = pairing.take(satelliteKey(new_.db.satellite(k)));
            if (o < 0) continue;
            satPartnerOld_[size_t(o)] = k;
            partnerNew[size_t(k)] = o;
        }
        for (int k : old_.sats) {
            old_.satIdent[size_t(k)] = k;
            const int n = satPartnerOld_[size_t(k)];
            if (n < 0)
                out_.satellites.removed.push_back(k);
            else
                emitPair(out_.satellites, k, n,
                         satelliteFields(old_.db.satellite(k), new_.db.satellite(n)));
        }
        for (int k : new_.sats) {
            const int o = partnerNew[size_t(k)];
            new_.satIdent[size_t(k)] = o >= 0 ? o : kNewSatBase + k;
            if (o < 0) out_.satellites.added.push_back(k);
        }
    }

    // Transponders pair only inside a pair of satellites, which are compared one after the
    // other, so the results come in old slot order. Where both blocks hold the same keys in the
    // same slots, the k-th-with-k-th rule pairs every slot with itself and nothing is hashed.
    void transponders() {
        std::vector<int> partnerNew(size_t(kTpSlots), -1);
        std::vector<int> partnerOf; // per transponder of the old satellite
        KeyPairing<WideKey> pairing;
        for (int k : old_.sats) {
            const int* a = old_.tps.data() + old_.tpFirst[size_t(k)];
            const int countA = old_.tpEnd[size_t(k)] - old_.tpFirst[size_t(k)];
            partnerOf.assign(size_t(countA), -1);
            const int n = satPartnerOld_[size_t(k)];
            if (n >= 0) {
                const int* b = new_.tps.data() + new_.tpFirst[size_t(n)];
                const int countB = new_.tpEnd[size_t(n)] - new_.tpFirst[size_t(n)];
                bool aligned = countA == countB;
                for (int j = 0; aligned && j < countA; ++j) {
                    ConstTransponder ta = old_.transponder(a[j]), tb = new_.transponder(b[j]);
                    aligned = a[j] % kMaxTransponders == b[j] % kMaxTransponders &&
                              (sameBytes(ta.data(), tb.data(), 0, kTpRecordSize) ||
                               transponderKey(ta) == transponderKey(tb));
                }
                if (aligned) {
                    for (int j = 0; j < countA; ++j)
                        partnerOf[size_t(j)] = b[j];
                } else {
                    pairing.reset(size_t(countA));
                    for (int j = 0; j < countA; ++j)
                        pairing.addOld(transponderKey(old_.transponder(a[j])), j);
                    for (int j = 0; j < countB; ++j) {
                        const int o = pairing.take(transponderKey(new_.transponder(b[j])));
                        if (o >= 0) partnerOf[size_t(o)] = b[j];
                    }
                }
            }
            for (int j = 0; j < countA; ++j) {
                const int i = a[j], p = partnerOf[size_t(j)];
                old_.tpIdent[size_t(i)] = i;
                if (p < 0) {
                    out_.transponders.removed.push_back(tpSlot(i));
                    continue;
                }
                partnerNew[size_t(p)] = i;
                // A transponder that keeps its slot in a satellite that moved is not moved.
                const uint32_t fields = transponderFields(old_.transponder(i), new_.transponder(p));
                if (fields || i % kMaxTransponders != p % kMaxTransponders)
                    emitPair(out_.transponders, tpSlot(i), tpSlot(p), fields);
            }
        }
        for (int i : new_.tps) {
            const int o = partnerNew[size_t(i)];
            new_.tpIdent[size_t(i)] = o >= 0 ? o : kNewTpBase + i;
            if (o < 0) out_.transponders.added.push_back(tpSlot(i));
        }
    }

    void channels() {
        partnerOld_.assign(size_t(kMaxChannels), -1);
        partnerNew_.assign(size_t(kMaxChannels), -1);
        std::vector<Pass> passOf(size_t(kMaxChannels), Pass::None);
        std::vector<uint8_t> ownSlotOld(size_t(kMaxChannels), 0);
        auto pair = [&](int o, int n, Pass pass) {
            partnerOld_[size_t(o)] = n;
            partnerNew_[size_t(n)] = o;
            passOf[size_t(o)] = pass;
        };

        // First pass: transponder identity and service id.
        KeyPairing<uint32_t> onTransponder(old_.channels.size());
        for (const Side::ChannelRef& ch : old_.channels) {
            if (ch.tp < 0)
                ownSlotOld[size_t(ch.slot)] = 1;
            else
                onTransponder.addOld(channelKey(old_.tpIdentOf(ch), ch.serviceId), ch.slot);
        }
        std::vector<const Side::ChannelRef*> leftNew;
        for (const Side::ChannelRef& ch : new_.channels) {
            if (ch.tp < 0) {
                if (ownSlotOld[size_t(ch.slot)]) pair(ch.slot, ch.slot, Pass::OwnSlot);
                continue;
            }
            const int o = onTransponder.take(channelKey(new_.tpIdentOf(ch), ch.serviceId));
            if (o >= 0)
                pair(o, ch.slot, Pass::Transponder);
            else
                leftNew.push_back(&ch);
        }

        // Second pass, among those left: satellite identity and service id.
        KeyPairing<uint32_t> onSatellite(leftNew.size());
        for (const Side::ChannelRef& ch : old_.channels)
            if (ch.tp >= 0 && partnerOld_[size_t(ch.slot)] < 0)
                onSatellite.addOld(channelKey(old_.satIdentOf(ch), ch.serviceId), ch.slot);
        for (const Side::ChannelRef* ch : leftNew) {
            const int o = onSatellite.take(channelKey(new_.satIdentOf(*ch), ch->serviceId));
            if (o >= 0) pair(o, ch->slot, Pass::Satellite);
        }

        for (const Side::ChannelRef& ch : old_.channels) {
            const int c = ch.slot, n = partnerOld_[size_t(c)];
            if (n < 0)
                out_.channels.removed.push_back(c);
            else
                emitPair(out_.channels, c, n,
                         channelFields(old_.channel(c), new_.channel(n), passOf[size_t(c)]));
        }
        for (const Side::ChannelRef& ch : new_.channels)
            if (partnerNew_[size_t(ch.slot)] < 0) out_.channels.added.push_back(ch.slot);
    }

    // Favourite entries by channel identity; entries naming no channel in use by their value.
    int oldEntryIdent(int v) const {
        if (Database::isChannelSlot(v) && old_.chUsed[size_t(v)]) return v;
        return kDanglingBase + int(uint16_t(v));
    }
    int newEntryIdent(int v) const {
        if (Database::isChannelSlot(v) && new_.chUsed[size_t(v)]) {
            const int o = partnerNew_[size_t(v)];
            return o >= 0 ? o : kNewChannelBase + v;
        }
        return kDanglingBase + int(uint16_t(v));
    }

    void favourites() {
        KeyPairing<uint32_t> pairing;
        std::vector<uint8_t> matched;
        for (int n = 0; n < kFavouriteLists; ++n) {
            ConstChannelList a = old_.db.favourite(n);
            ConstChannelList b = new_.db.favourite(n);
            FavouriteChanges fav;
            fav.list = n + 1;
            const int countA = a.usedCount(), countB = b.usedCount();
            pairing.reset(size_t(countA));
            for (int i = 0; i < countA; ++i)
                pairing.addOld(uint32_t(oldEntryIdent(a.entry(i))), i);
            matched.assign(size_t(countA), 0);
            int last = -1;
            for (int j = 0; j < countB; ++j) {
                const int i = pairing.take(uint32_t(newEntryIdent(b.entry(j))));
                if (i < 0) {
                    fav.added.push_back(b.entry(j));
                    continue;
                }
                matched[size_t(i)] = 1;
                if (i < last) fav.reordered = true;
                last = i;
            }
            for (int i = 0; i < countA; ++i)
                if (!matched[size_t(i)]) fav.removed.push_back(a.entry(i));
            fav.title = !sameText(a.data() + kListTitleOffset, b.data() + kListTitleOffset,
                                  kListTitleWidth);
            if (fav.added.empty() && fav.removed.empty() && !fav.reordered && !fav.title) continue;
            std::sort(fav.added.begin(), fav.added.end());
            std::sort(fav.removed.begin(), fav.removed.end());
            out_.favourites.push_back(std::move(fav));
        }
    }

    Side old_, new_;
    std::array<int, kMaxSatellites> satPartnerOld_{}; // satellite slot on the new side, or -1
    std::vector<int> partnerOld_, partnerNew_; // channel slot on the other side, -1 when none
    DatabaseComparison out_;
};

constexpr std::array<std::string_view, 4> kSatelliteFieldNames = {"name", "active", "lnb",
                                                                  "diseqc"};
constexpr std::array<std::string_view, 7> kTransponderFieldNames = {
    "frequency", "fec", "modulation", "direction", "iffrequency", "ids", "name"};
constexpr std::array<std::string_view, 12> kChannelFieldNames = {
    "name",         "provider", "type", "video_pid", "audio_pid",   "pcr_pid",
    "teletext_pid", "cas",      "lock", "languages", "transponder", "service_id"};

template <size_t N>
std::vector<std::string_view> namesOf(const std::array<std::string_view, N>& names,
                                      uint32_t fields) {
    std::vector<std::string_view> out;
    for (size_t i = 0; i < N; ++i)
        if (fields & (1u << i)) out.push_back(names[i]);
    return out;
}

} // namespace

std::vector<std::string_view> fieldNames(ItemKind kind, uint32_t fields) {
    switch (kind) {
    case ItemKind::Satellite:
        return namesOf(kSatelliteFieldNames, fields);
    case ItemKind::Transponder:
        return namesOf(kTransponderFieldNames, fields);
    case ItemKind::Channel:
        return namesOf(kChannelFieldNames, fields);
    }
    return {};
}

DatabaseComparison compareDatabases(const Database& oldDb, const Database& newDb) {
    return Comparer(oldDb, newDb).run();
}

} // namespace teshhd
