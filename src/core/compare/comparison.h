// What a second database changes against a first one, item by item, matched by identity.
#pragma once

#include "database/database.h"

#include <compare>
#include <cstdint>
#include <string_view>
#include <vector>

namespace teshhd {

// A transponder slot: satellite slot and transponder slot in its block.
struct TpSlot {
    int sat = -1;
    int tp = -1;
    auto operator<=>(const TpSlot&) const = default;
};

// One item found on both sides. `fields` is a set of the kind's field bits; a moved item
// (only its slot differs) has none.
template <typename Slot> struct SlotChange {
    Slot oldSlot{};
    Slot newSlot{};
    uint32_t fields = 0;
    bool operator==(const SlotChange&) const = default;
};

// The differences of one kind of item. Added items are slots of the new database, removed
// ones slots of the old; changed and moved items are in the order of their old slots, the
// others in slot order. A changed item whose slot changed too is listed as changed only.
template <typename Slot> struct KindChanges {
    std::vector<Slot> added{};
    std::vector<Slot> removed{};
    std::vector<SlotChange<Slot>> changed{};
    std::vector<SlotChange<Slot>> moved{};
    bool empty() const {
        return added.empty() && removed.empty() && changed.empty() && moved.empty();
    }
    bool operator==(const KindChanges&) const = default;
};

// A favourite list that differs: channels that entered it (new slots) or left it (old slots),
// in slot order, one per entry; whether the entries on both sides follow each other in another
// order; whether its title changed.
struct FavouriteChanges {
    int list = 0; // 1..10
    std::vector<int> added{};
    std::vector<int> removed{};
    bool reordered = false;
    bool title = false;
    bool operator==(const FavouriteChanges&) const = default;
};

struct DatabaseComparison {
    KindChanges<int> satellites{};
    KindChanges<TpSlot> transponders{};
    KindChanges<int> channels{};
    std::vector<FavouriteChanges> favourites{}; // only the lists that differ, by number
    // Nothing differs, moves included.
    bool same() const {
        return satellites.empty() && transponders.empty() && channels.empty() && favourites.empty();
    }
    bool operator==(const DatabaseComparison&) const = default;
};

enum class ItemKind { Satellite, Transponder, Channel };

// Field bits of a changed satellite.
enum SatelliteField : uint32_t {
    SatName = 1u << 0,   // "name"
    SatActive = 1u << 1, // "active": isSatActive
    SatLnb = 1u << 2,    // "lnb": LNB port switch and oscillators of both tuners
    SatDiseqc = 1u << 3, // "diseqc": toneburst, DiSEqC and SMATV settings of both tuners
};

// Field bits of a changed transponder.
enum TransponderField : uint32_t {
    TpFrequency = 1u << 0,   // "frequency": kHz differ inside the same MHz
    TpFec = 1u << 1,         // "fec"
    TpModulation = 1u << 2,  // "modulation"
    TpDirection = 1u << 3,   // "direction": westEastFlag
    TpIfFrequency = 1u << 4, // "iffrequency"
    TpIds = 1u << 5,         // "ids": transport stream id or original network id
    TpName = 1u << 6,        // "name": tpname
};

// Field bits of a changed channel.
enum ChannelField : uint32_t {
    ChName = 1u << 0,         // "name"
    ChProvider = 1u << 1,     // "provider"
    ChType = 1u << 2,         // "type": serviceType
    ChVideoPid = 1u << 3,     // "video_pid" (the 13-bit PID)
    ChAudioPid = 1u << 4,     // "audio_pid"
    ChPcrPid = 1u << 5,       // "pcr_pid"
    ChTeletextPid = 1u << 6,  // "teletext_pid"
    ChCas = 1u << 7,          // "cas": scrambled flag or CAS ids
    ChLock = 1u << 8,         // "lock": minage
    ChLanguages = 1u << 9,    // "languages": both language codes as stored
    ChTransponder = 1u << 10, // "transponder": paired on its satellite, not on its transponder
    ChServiceId = 1u << 11,   // "service_id": only for channels matched by their own slot
};

// The names of the bits set in `fields`, in bit order.
std::vector<std::string_view> fieldNames(ItemKind kind, uint32_t fields);

// Compares by identity, not by slot. A satellite is its position (degrees and direction); a
// transponder is its satellite plus frequency in MHz, polarisation and symbol rate; a channel
// pairs first on (transponder, service id), then among those left on (satellite, service id),
// the k-th in slot order of a key on one side with the k-th on the other. A channel whose
// satellite or transponder is not in use is matched by its own slot. Satellites sharing a
// position, and transponders sharing one identity, pair the same way. Linear in the tables.
DatabaseComparison compareDatabases(const Database& oldDb, const Database& newDb);

} // namespace teshhd
