/*
 * Inverts the favourite lists into one flat array grouped by channel slot, so that numbers() reads
 * a single contiguous range instead of searching the lists for every row.
 */
#include "views/favourite_index.h"

namespace teshhd {

using namespace layout;

FavouriteIndex::FavouriteIndex(const Database& db) : start_(size_t(kMaxChannels) + 1, 0) {
    // Counting pass, prefix sums, then a filling pass: the numbers of a slot stay in list order.
    for (int n = 0; n < kFavouriteLists; ++n) {
        ConstChannelList list = db.favourite(n);
        for (int i = 0, count = list.usedCount(); i < count; ++i) {
            int c = list.entry(i);
            if (Database::isChannelSlot(c)) ++start_[size_t(c) + 1];
        }
    }
    // Turns counts into start positions: slots 0, 1 and 2 held 2, 0 and 1 times give 0, 2, 2, 3,
    // so slot 1 has an empty range and the last element is the total.
    for (size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
    lists_.resize(size_t(start_.back()));
    // A moving copy, since numbers() needs the bounds in start_ unchanged.
    std::vector<int> next(start_.begin(), start_.end() - 1);
    for (int n = 0; n < kFavouriteLists; ++n) {
        ConstChannelList list = db.favourite(n);
        for (int i = 0, count = list.usedCount(); i < count; ++i) {
            int c = list.entry(i);
            if (Database::isChannelSlot(c)) lists_[size_t(next[size_t(c)]++)] = uint8_t(n + 1);
        }
    }
}

std::string FavouriteIndex::numbers(int c) const {
    std::string out;
    if (!Database::isChannelSlot(c)) return out;
    for (int i = start_[size_t(c)]; i < start_[size_t(c) + 1]; ++i) {
        if (!out.empty()) out += ", ";
        out += std::to_string(lists_[size_t(i)]);
    }
    return out;
}

} // namespace teshhd
