#include "compare/comparison.h"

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

PairingKey satelliteKey(const ConstSatellite& s) {
    return {uint64_t(s.degrees()) | (uint64_t(s.westEastFlag()) << 16), 0};
}

PairingKey transponderKey(const ConstTransponder& tp, int satIdent) {
    return {uint64_t(uint32_t(satIdent) & 0xFFFF) | (uint64_t(tp.frequency() / 1000) << 16) |
                (uint64_t(tp.symbolRate()) << 48),
            tp.pol()};
}

PairingKey channelKey(int placeIdent, const ConstChannel& ch) {
    return {uint64_t(uint32_t(placeIdent)) | (uint64_t(ch.serviceId()) << 32), 0};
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
    if (pass == Pass::Satellite) f |= ChTransponder;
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
          chUsed(size_t(kMaxChannels), 0) {
        db.scanSatelliteRange([&](int k, bool used) {
            if (used) sats.push_back(k);
        });
        for (int k : sats)
            for (int t = 0; t < kMaxTransponders; ++t)
                if (db.transponder(k, t).inUse()) tps.push_back(k * kMaxTransponders + t);
        channels.reserve(size_t(db.channelLimit()));
        db.scanChannels([&](int c) {
            channels.push_back(c);
            chUsed[size_t(c)] = 1;
        });
    }

    // The identity of the transponder a channel is tuned to; -1 when its satellite or
    // transponder is not in use.
    int placeOf(const ConstChannel& ch) const {
        const int k = ch.satId(), t = ch.tpIndex();
        if (!Database::isSatSlot(k) || !Database::isTpSlot(t)) return -1;
        return tpIdent[size_t(k * kMaxTransponders + t)];
    }

    const Database& db;
    std::vector<int> sats;     // satellite slots in use
    std::vector<int> tps;      // k * 200 + t of transponders in use on those satellites
    std::vector<int> channels; // channel slots in use
    std::vector<int> satIdent; // per satellite slot; -1 when not in use
    std::vector<int> tpIdent;  // per k * 200 + t; -1 when not in use
    std::vector<uint8_t> chUsed;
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
        std::array<int, kMaxSatellites> partnerOld, partnerNew;
        partnerOld.fill(-1);
        partnerNew.fill(-1);
        KeyPairing pairing(old_.sats.size());
        for (int k : old_.sats)
            pairing.addOld(satelliteKey(old_.db.satellite(k)), k);
        for (int k : new_.sats) {
            const int o = pairing.take(satelliteKey(new_.db.satellite(k)));
            if (o < 0) continue;
            partnerOld[size_t(o)] = k;
            partnerNew[size_t(k)] = o;
        }
        for (int k : old_.sats) {
            old_.satIdent[size_t(k)] = k;
            const int n = partnerOld[size_t(k)];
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

    void transponders() {
        std::vector<int> partnerOld(size_t(kTpSlots), -1), partnerNew(size_t(kTpSlots), -1);
        auto record = [](const Side& s, int i) {
            return s.db.transponder(i / kMaxTransponders, i % kMaxTransponders);
        };
        auto key = [&](const Side& s, int i) {
            return transponderKey(record(s, i), s.satIdent[size_t(i / kMaxTransponders)]);
        };
        KeyPairing pairing(old_.tps.size());
        for (int i : old_.tps)
            pairing.addOld(key(old_, i), i);
        for (int i : new_.tps) {
            const int o = pairing.take(key(new_, i));
            if (o < 0) continue;
            partnerOld[size_t(o)] = i;
            partnerNew[size_t(i)] = o;
        }
        for (int i : old_.tps) {
            old_.tpIdent[size_t(i)] = i;
            const int n = partnerOld[size_t(i)];
            if (n < 0) {
                out_.transponders.removed.push_back(tpSlot(i));
                continue;
            }
            // A transponder that keeps its slot in a satellite that moved is not moved.
            const uint32_t fields = transponderFields(record(old_, i), record(new_, n));
            if (fields || i % kMaxTransponders != n % kMaxTransponders)
                emitPair(out_.transponders, tpSlot(i), tpSlot(n), fields);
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
        KeyPairing onTransponder(old_.channels.size());
        for (int c : old_.channels) {
            ConstChannel ch = old_.db.channel(c);
            const int place = old_.placeOf(ch);
            if (place < 0)
                ownSlotOld[size_t(c)] = 1;
            else
                onTransponder.addOld(channelKey(place, ch), c);
        }
        std::vector<int> leftNew;
        for (int c : new_.channels) {
            ConstChannel ch = new_.db.channel(c);
            const int place = new_.placeOf(ch);
            if (place < 0) {
                if (ownSlotOld[size_t(c)]) pair(c, c, Pass::OwnSlot);
                continue;
            }
            const int o = onTransponder.take(channelKey(place, ch));
            if (o >= 0)
                pair(o, c, Pass::Transponder);
            else
                leftNew.push_back(c);
        }

        // Second pass, among those left: satellite identity and service id.
        KeyPairing onSatellite(leftNew.size());
        for (int c : old_.channels) {
            if (ownSlotOld[size_t(c)] || partnerOld_[size_t(c)] >= 0) continue;
            ConstChannel ch = old_.db.channel(c);
            onSatellite.addOld(channelKey(old_.satIdent[size_t(ch.satId())], ch), c);
        }
        for (int c : leftNew) {
            ConstChannel ch = new_.db.channel(c);
            const int o = onSatellite.take(channelKey(new_.satIdent[size_t(ch.satId())], ch));
            if (o >= 0) pair(o, c, Pass::Satellite);
        }

        for (int c : old_.channels) {
            const int n = partnerOld_[size_t(c)];
            if (n < 0)
                out_.channels.removed.push_back(c);
            else
                emitPair(out_.channels, c, n,
                         channelFields(old_.db.channel(c), new_.db.channel(n), passOf[size_t(c)]));
        }
        for (int c : new_.channels)
            if (partnerNew_[size_t(c)] < 0) out_.channels.added.push_back(c);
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
        for (int n = 0; n < kFavouriteLists; ++n) {
            ConstChannelList a = old_.db.favourite(n);
            ConstChannelList b = new_.db.favourite(n);
            FavouriteChanges fav;
            fav.list = n + 1;
            const int countA = a.usedCount(), countB = b.usedCount();
            KeyPairing pairing{size_t(countA)};
            for (int i = 0; i < countA; ++i)
                pairing.addOld({uint64_t(oldEntryIdent(a.entry(i))), 0}, i);
            std::vector<uint8_t> matched(size_t(countA), 0);
            int last = -1;
            for (int j = 0; j < countB; ++j) {
                const int i = pairing.take({uint64_t(newEntryIdent(b.entry(j))), 0});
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
