// The duplicate scan: which duplicate channels the optimise-and-verify pass removes.
#pragma once

#include "database/database.h"

#include <optional>
#include <vector>

namespace teshhd {

// The first place a channel slot has in the favourite lists: lists in order, positions below
// each list's count in order.
struct FavouritePlace {
    int list = 0;     // 0..9
    int position = 0; // 0-based
    bool operator==(const FavouritePlace&) const = default;
};

// One step of the scan: record `s` met its partner `u`, the lowest in-use record below it
// with the same service id, video PID, audio PID (13 bits each) and satId.
struct DuplicateEvent {
    int s = -1;
    int u = -1;
    // Where u stands in the favourite lists, when it does ("Skip deletion" line).
    std::optional<FavouritePlace> partnerFavourite;
    // The record removed: u when it is in no favourite list, else s when s is in none, else
    // -1 (both are kept).
    int victim = -1;
    bool operator==(const DuplicateEvent&) const = default;
};

// The scan's steps in the order the scan meets them. The scan visits positions from
// channelCount (taken as a position) down to 0; in-use channels above it never take part.
// With `satellite` >= 0 only channels of that satellite slot take part, as S and as partner.
// A removed record takes no further part. Near-linear: records are grouped by their
// duplicate key once and the favourite places are indexed once; the result is the one of
// comparing every record with every record below it.
std::vector<DuplicateEvent> findDuplicates(const Database& db, int satellite = -1);

// A scan with the result of findDuplicates (the benchmark plugs in the literal quadratic one).
using DuplicateFinder = std::vector<DuplicateEvent> (*)(const Database&, int satellite);

// The first favourite place of every channel slot, indexed once.
class FavouritePlaces {
  public:
    explicit FavouritePlaces(const Database& db);
    std::optional<FavouritePlace> of(int c) const;

  private:
    std::vector<int16_t> list_; // per slot: list 0..9, or -1
    std::vector<int16_t> position_;
};

// The key two channels must share to be duplicates: service id, video PID, audio PID and
// satId packed into one number.
uint64_t duplicateKey(const ConstChannel& ch);

} // namespace teshhd
