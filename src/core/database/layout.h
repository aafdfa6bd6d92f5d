// Sizes, offsets, magics and capacities of the container file and its three sections.
#pragma once

#include <cstddef>
#include <cstdint>

namespace teshhd::layout {

constexpr size_t kHeaderSize = 64;
constexpr size_t kSatSectionSize = 8048;
// The 8 leading bytes and 81 blocks of 18,016 bytes reach 1,459,304; the closing magic occupies
// the last four of the remaining eight.
constexpr size_t kTpSectionSize = 1459312;
constexpr size_t kChSectionSize = 2310448;
constexpr size_t kPayloadSize = kSatSectionSize + kTpSectionSize + kChSectionSize; // 3,777,808
constexpr size_t kFileSize = kHeaderSize + kPayloadSize;                           // 3,777,872

constexpr uint32_t kSatMagic = 0x6A720001;
constexpr uint32_t kTpMagic = 0x6A720002;
constexpr uint32_t kChMagic = 0x6A720007;
constexpr uint32_t kSectionVersion = 5;

constexpr int kMaxSatellites = 80;
constexpr int kMaxTransponders = 200;
constexpr int kBlockCount = 81; // 80 satellite blocks and the terrestrial plan
// Valid as a block index only: isSatSlot rejects 80, so no satellite record pairs with this block.
constexpr int kTerrestrialBlock = 80;
constexpr int kMaxChannels = 10000;
constexpr int kTvListCapacity = 8000;
constexpr int kRadioListCapacity = 2000;
constexpr int kFavouriteLists = 10;
constexpr int kFavouriteCapacity = 500;

// Satellite section
constexpr size_t kSatRecordsOffset = 40;
constexpr size_t kSatRecordSize = 100;
// First byte after the satellite records: 40 + 80 * 100 = 8,040.
constexpr size_t kSatCountOffset = 8040;

// Transponder section
constexpr size_t kBlocksOffset = 8;
// Header, records and two-byte order entries: 16 + 200 * 88 + 200 * 2 = 18,016. These sums are
// written out by hand, so a changed capacity or record size must be carried through them.
constexpr size_t kBlockSize = 18016;
constexpr size_t kTpRecordsOffset = 16;
constexpr size_t kTpRecordSize = 88;
constexpr size_t kTpOrderOffset = 17616;

// Channel section
constexpr size_t kChRecordsOffset = 8;
constexpr size_t kChRecordSize = 228;
constexpr size_t kChannelCountOffset = 2280008;
constexpr size_t kTvListOffset = 2280012;
// The TV list before it takes 36 + 8,000 * 2 = 16,036 bytes.
constexpr size_t kRadioListOffset = 2296048;
constexpr size_t kFavListsOffset = 2300084;
// List header plus two-byte entries: 36 + 500 * 2 = 1,036.
constexpr size_t kFavListSize = 1036;
constexpr size_t kListHeaderSize = 36; // count u16, char set u8, name 33 bytes

// Container header
constexpr size_t kHdrMagic = 0;
constexpr size_t kHdrTypeTag = 8;
constexpr size_t kHdrModel = 16;
constexpr size_t kHdrModelSize = 16;
constexpr size_t kHdrPayloadLength = 32;
constexpr size_t kHdrWords = 48;
constexpr size_t kHdrCrc = 60;

} // namespace teshhd::layout
