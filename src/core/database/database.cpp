/*
 * Holds the three sections as raw byte vectors, sized once at construction, and turns slot numbers
 * into record addresses inside them. The pointer functions throw std::out_of_range for a bad
 * index. The limit functions clamp the stored counts to the capacity, so loops bounded by them
 * stay within the slots, and the link functions return nullopt when a channel's stored reference
 * is out of range.
 */
#include "database/database.h"

#include <string>

namespace teshhd {

using namespace layout;

namespace {
[[noreturn]] void outOfRange(const char* what, long i) {
    throw std::out_of_range(std::string(what) + " index out of range: " + std::to_string(i));
}
} // namespace

Database::Database() : sat_(kSatSectionSize), tp_(kTpSectionSize), ch_(kChSectionSize) {}

uint8_t* Database::satPtr(int k) {
    if (!isSatSlot(k)) outOfRange("satellite", k);
    return &sat_[kSatRecordsOffset + kSatRecordSize * size_t(k)];
}

uint8_t* Database::blockPtr(int k) {
    if (k < 0 || k >= kBlockCount) outOfRange("transponder block", k);
    return &tp_[kBlocksOffset + kBlockSize * size_t(k)];
}

uint8_t* Database::tpPtr(int k, int t) {
    // The transponder number is checked here and the block number in blockPtr, so a bad value of
    // either throws before an address is formed.
    if (!isTpSlot(t)) outOfRange("transponder", t);
    return blockPtr(k) + kTpRecordsOffset + kTpRecordSize * size_t(t);
}

uint8_t* Database::chPtr(int c) {
    if (!isChannelSlot(c)) outOfRange("channel", c);
    return &ch_[kChRecordsOffset + kChRecordSize * size_t(c)];
}

uint8_t* Database::favPtr(int n) {
    if (n < 0 || n >= kFavouriteLists) outOfRange("favourite list", n);
    return &ch_[kFavListsOffset + kFavListSize * size_t(n)];
}

int Database::satLimit() const {
    int n = satCount();
    return n < 0 ? 0 : (n > kMaxSatellites ? kMaxSatellites : n);
}

int Database::channelLimit() const {
    uint32_t n = channelCount();
    // Compared as unsigned before the cast: a stored 0xFFFFFFFF gives kMaxChannels, where casting
    // first would give -1.
    return n > uint32_t(kMaxChannels) ? kMaxChannels : int(n);
}

int Database::tpLimit(int k) const {
    if (!isSatSlot(k)) return 0;
    uint32_t n = block(k).tpCount();
    return n > uint32_t(kMaxTransponders) ? kMaxTransponders : int(n);
}

std::optional<int> Database::satelliteOf(int c) const {
    if (!isChannelSlot(c)) return std::nullopt;
    int s = channel(c).satId();
    // Checks the range only; a returned slot may still hold no satellite in use.
    if (!isSatSlot(s)) return std::nullopt;
    return s;
}

std::optional<std::pair<int, int>> Database::transponderOf(int c) const {
    auto s = satelliteOf(c);
    if (!s) return std::nullopt;
    int t = channel(c).tpIndex();
    if (!isTpSlot(t)) return std::nullopt;
    return std::make_pair(*s, t);
}

} // namespace teshhd
