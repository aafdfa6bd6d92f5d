// The compact inputs of the fuzz targets: a byte reader, the valid container files built in
// code once (the bases), and the patches that turn a base into the mutated file a target loads.
//
// An input starts with the lead byte (bits 0-6 modulo the number of bases: the base; bit 7 a
// choice the target makes, see leadFlag()) followed by patch operations, each a kind byte and
// its arguments (numbers little-endian):
//   kind % 8 in 0..5  patch:    region u8, index u16, offset u16, length u8, repeat u8, bytes
//                     writes length%32+1 bytes, repeat+1 times one after another, at `offset`
//                     (modulo the record size) of record `index` (modulo the record count) of
//                     the region, never past the end of that record;
//   kind % 8 == 6     copy:     region u8, from u16, to u16, count u8: count%16+1 whole records
//                     of the region copied from record from+i to record to+i;
//   kind % 8 == 7     truncate: length u24: the file ends after length % (file size + 1) bytes.
// A read past the end of the input gives zeros, so every input decodes.
#pragma once

#include "database/layout.h"
#include "document/document.h"

#include <optional>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace teshhd::fuzz {

class InputReader {
  public:
    InputReader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    bool done() const { return p_ >= end_; }
    size_t left() const { return size_t(end_ - p_); }
    uint8_t u8() { return done() ? 0 : *p_++; }
    uint16_t u16() { return uint16_t(u8() | u8() << 8); }
    uint32_t u24() { return uint32_t(u16()) | uint32_t(u8()) << 16; }
    // Up to n bytes (fewer at the end of the input).
    std::string bytes(size_t n);

  private:
    const uint8_t* p_;
    const uint8_t* end_;
};

// The bases, each a whole valid container file.
enum class Base : uint8_t {
    Template0, // the built-in templates: real satellites and transponders, no channels
    Template1,
    Mixed, // a small database with the cases the load's rebuild normalises
    Rich,  // six satellites, 300 channels with duplicates, odd records and favourites
    Full,  // every table full: 80 x 200 transponders, 10,000 channels, ten lists of 500
    Count
};
constexpr int kBaseCount = int(Base::Count);
const std::vector<uint8_t>& baseFile(Base base);
const char* baseName(Base base);

// The parts of the file a patch addresses: records of the same kind, each `size` bytes.
enum class Region : uint8_t {
    Header,       // the 64-byte container header
    SatHead,      // satellite section: magic, version and the shared tuner settings
    Satellite,    // 80 satellite records
    SatTail,      // satCount and the closing magic
    TpHead,       // transponder section: magic and version
    BlockHead,    // 81 block headers (deliveryType, ownerSatId, tpCount)
    Transponder,  // 81 x 200 transponder records (index = block * 200 + slot)
    TpOrder,      // 81 tpOrder arrays of 200 positions
    TpTail,       // the closing magic of the transponder section
    ChHead,       // channel section: magic and version
    Channel,      // 10,000 channel records
    ChannelCount, // channelCount
    TvList,       // TV order list: count, title, 8,000 entries
    RadioList,    // radio order list: count, title, 2,000 entries
    Favourite,    // 10 favourite lists: count, title, 500 entries
    ChTail,       // the closing magic of the channel section
    Raw,          // the whole file from offset (index << 16 | offset) % file size
    Count
};
constexpr int kRegionCount = int(Region::Count);
int regionRecords(Region r);
// File offset and size of record `index` (taken modulo the record count) of region r.
struct Span {
    size_t offset = 0;
    size_t size = 0;
};
Span regionRecord(Region r, uint32_t index);

// A container file made of a base and patches. Each base has its working copy; the bytes a
// patch changed are put back from the base before the next input is built.
class PatchedFile {
  public:
    // Reads the base and at most `maxOps` patch operations (all of them when negative).
    void build(InputReader& in, int maxOps = -1);
    const uint8_t* data() const { return work_[size_t(base_)].data(); }
    size_t size() const { return size_; } // after a truncation, less than the file size
    Base base() const { return base_; }
    // Bit 7 of the lead byte: each target says what it chooses with it.
    bool leadFlag() const { return leadFlag_; }

  private:
    void restore();
    void touch(size_t offset, size_t size);

    std::vector<std::vector<uint8_t>> work_ = std::vector<std::vector<uint8_t>>(kBaseCount);
    std::vector<Span> touched_;
    Base base_ = Base::Template0;
    bool leadFlag_ = false;
    size_t size_ = 0;
};

// Builds inputs in code (the seed tools).
class InputWriter {
  public:
    explicit InputWriter(Base base, bool leadFlag = false) {
        out_.push_back(uint8_t(uint8_t(base) | (leadFlag ? 0x80 : 0)));
    }
    InputWriter& patch(Region r, uint32_t index, uint32_t offset, const std::vector<uint8_t>& b,
                       int repeat = 1);
    InputWriter& patch16(Region r, uint32_t index, uint32_t offset, uint16_t v, int repeat = 1);
    InputWriter& patch32(Region r, uint32_t index, uint32_t offset, uint32_t v);
    InputWriter& copy(Region r, uint32_t from, uint32_t to, int count = 1);
    InputWriter& truncate(size_t length);
    // Raw bytes appended (the commands of the editing target).
    InputWriter& raw(const std::vector<uint8_t>& b);
    const std::vector<uint8_t>& bytes() const { return out_; }

  private:
    void put16(uint32_t v);
    std::vector<uint8_t> out_;
};

// Opens the patched file as the editor opens a file, reading it into `staging`, a database
// kept between inputs (a fresh 3.7 MB one per input would cost more than the load itself).
std::optional<Refusal> openPatched(Document& doc, Database& staging, const PatchedFile& file,
                                   CrcCheck crc = CrcCheck::Skip);

} // namespace teshhd::fuzz
