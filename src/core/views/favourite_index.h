// Which favourite lists hold each channel slot, indexed once per list build.
#pragma once

#include "database/database.h"

#include <string>
#include <vector>

namespace teshhd {

class FavouriteIndex {
  public:
    // Walks the ten lists once (positions below each count; entries that name no channel
    // slot are ignored).
    explicit FavouriteIndex(const Database& db);
    // "1, 3": the list numbers holding slot c, one per occurrence, in list order.
    std::string numbers(int c) const;

  private:
    std::vector<int> start_;     // per slot: first position in lists_, size kMaxChannels + 1
    std::vector<uint8_t> lists_; // list numbers 1..10 grouped by slot
};

} // namespace teshhd
