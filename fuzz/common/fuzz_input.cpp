/*
 * Turns a fuzz input into a container file in memory and opens it as a document. The first byte
 * picks a base file, and the rest is read as a series of patches, record copies and truncations
 * aimed at regions of the file layout. Base files are built once on first use; PatchedFile keeps a
 * working copy of each one it has used and puts back just the touched ranges before the next
 * input. InputWriter produces the same byte format that PatchedFile::build reads, so a change to
 * one needs the matching change in the other.
 */
#include "common/fuzz_input.h"

#include "database/templates.h"
#include "document/file_commands.h"
#include "support/builder.h"

#include <QBuffer>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace teshhd::fuzz {

using namespace layout;

namespace {

// File offsets of the three sections.
constexpr size_t kSat = kHeaderSize;
constexpr size_t kTp = kSat + kSatSectionSize;
constexpr size_t kCh = kTp + kTpSectionSize;
// Transponders are addressed as one run across the blocks: number i is slot i % kMaxTransponders
// of block i / kMaxTransponders.
constexpr int kTransponderRecords = kBlockCount * kMaxTransponders;

// A small database with a few irregular values: a used mark of 7, which is neither 0 nor 1, a
// channel whose satellite is -1, and a favourite list that repeats an entry. The irregular fields
// are set after addChannel, which is given valid ones.
std::vector<uint8_t> mixedDatabase() {
    test::Builder b;
    int astra = b.addSatellite("Astra", 192, 2);
    int hotbird = b.addSatellite("Hotbird", 130, 2);
    int t0 = b.addTransponder(astra);
    int t1 = b.addTransponder(astra, 11000000, 1);
    int h0 = b.addTransponder(hotbird, 12000000);
    b.addChannel(astra, t0, test::channelSpec("One"));
    b.addChannel(astra, t1, test::channelSpec("Radio", 2), 3);
    b.addChannel(hotbird, h0, test::channelSpec("Crypt", 1, {0x0500, 0, 0x0100}), 7);
    int odd = b.addChannel(astra, t0, test::channelSpec("Odd"), 9);
    b.db.channel(odd).setIsUsed(7);
    int orphan = b.addChannel(astra, t0, test::channelSpec("Orphan"), 12);
    b.db.channel(orphan).setSatId(-1);
    b.setFavourites(0, {0, 3, 3, 3, 12, 7}, 2);
    b.setFavourites(9, {7, 0});
    std::vector<uint8_t> file = b.file("ZEROZ-DU200");
    // Replaces the first four bytes of the header once the file is complete; the sections behind
    // it stay as the builder wrote them.
    std::memcpy(file.data(), "MIRT", 4);
    return file;
}

// Six satellite slots (slot 3 free inside the range), transponders with the cases the passes
// treat (1 MHz neighbours, an unused slot, a zero frequency, a FEC beyond its list, a reversed
// tpOrder), 300 channels of both kinds with duplicates, test and unnamed channels, references
// beyond the tables, and favourite lists with repeats, invalid entries and 290 channels.
std::vector<uint8_t> richDatabase() {
    test::Builder b;
    struct Sat {
        const char* name;
        int tenths, flag;
    };
    const Sat sats[] = {{"Astra 1KR/1L/1M/1N", 192, 2}, {"Hotbird 13B/13C/13E", 130, 2},
                        {"Thor 5/6/7", 8, 1},           {"Free slot", 100, 2},
                        {"Astra 2E/2F/2G", 282, 2},     {"Eutelsat 5 West B", 50, 1}};
    for (const Sat& s : sats)
        b.addSatellite(s.name, s.tenths, s.flag);
    const uint32_t mhz[] = {10714, 10729, 10744, 10773, 10774, 10788, 11023, 11224, 11739, 12051};
    for (int k = 0; k < 6; ++k) {
        // Gives 5, 8, 11, 7, 10 and 6 transponders for k = 0 to 5. With 11, the list of ten
        // frequencies wraps, so satellite 2 has 10744 MHz twice.
        const int n = 5 + 3 * k % 7;
        for (int t = 0; t < n; ++t)
            b.addTransponder(k, mhz[(t + k) % 10] * 1000, uint32_t(t % 2), t % 3 ? 22000 : 27500,
                             uint32_t(3 + t % 6));
    }
    // Satellite 0: the 1 MHz neighbours 10773/10774 share rate, FEC and polarisation.
    b.db.transponder(0, 4).setSymbolRate(b.db.transponder(0, 3).symbolRate());
    // The loop passed different values for slots 3 and 4 (1, 27500, 6 against 0, 22000, 7), so
    // each of the three fields has to be copied for the pair to differ in frequency alone.
    b.db.transponder(0, 4).setFec(b.db.transponder(0, 3).fec());
    b.db.transponder(0, 4).setPol(b.db.transponder(0, 3).pol());
    b.db.transponder(1, 2).setIsUsed(0);
    b.db.transponder(2, 1).setFrequency(0);
    b.db.transponder(4, 0).setFec(13);
    Block reversed = b.db.block(4);
    // Satellite 4 got 10 transponders, so its order entries become 9, 8, down to 0.
    const int count4 = int(reversed.tpCount());
    for (int i = 0; i < count4; ++i)
        reversed.setOrder(i, int16_t(count4 - 1 - i));

    const uint8_t types[] = {1, 1, 2, 25, 22, 10, 17, 1, 2, 12};
    for (int c = 0; c < 300; ++c) {
        // Satellite 3 gets no channels from this loop; its share goes to satellite 0, which
        // therefore receives two of every six.
        const int k = c % 6 == 3 ? 0 : c % 6;
        test::ChannelSpec s;
        s.name = "Chan " + std::to_string(c);
        if (c % 37 == 5) s.name = "Test " + std::to_string(c);
        if (c % 41 == 7) s.name = "NoName SID " + std::to_string(c);
        if (c % 53 == 11) s.name = "";
        // The name rules run in order and a later one wins: channel 190 meets both the 37 and the
        // 59 rule and ends up as ".".
        if (c % 59 == 13) s.name = ".";
        s.provider = "Provider " + std::to_string(c % 7);
        s.serviceId = uint16_t(1000 + c);
        s.videoPid = uint16_t(0x200 + c);
        s.audioPid = uint16_t(0x300 + c);
        if (c % 20 == 19) { // a duplicate of the channel 19 slots before
            // Channel 19 takes the numbers of channel 1, and 39 those of 21. The distance of 18 is
            // a multiple of six, so both channels of a pair are on the same satellite.
            s.serviceId = uint16_t(1000 + c - 18);
            s.videoPid = uint16_t(0x200 + c - 18);
            s.audioPid = uint16_t(0x300 + c - 18);
        }
        if (c % 43 == 17) s.videoPid = s.audioPid = 0;
        s.serviceType = types[c % 10];
        if (c % 3 == 1) s.cas = {uint16_t(0x0100 * (1 + c % 11))};
        // c % 15 == 4 implies c % 3 == 1, so this adds a second entry to a list that already has
        // one. Channel 19 gets 0x0900 and 0x0500, while channel 4 gets 0x0500 twice.
        if (c % 15 == 4) s.cas.push_back(0x0500);
        s.minage = c % 11 == 0 ? 255 : 0;
        s.lang = c % 4 ? "ENG" : "FRE";
        const int tps = int(b.db.block(k).tpCount());
        // An index of tps + 2 lies past the block's transponders: channel 3, on satellite 0 with 5
        // of them, refers to 7. The modulo needs tps above zero, which holds because the loop
        // above gives each satellite at least five.
        b.addChannel(k, c % 29 == 3 ? tps + 2 : (c / 6) % tps, s);
    }
    b.db.channel(290).setSatId(3);  // on the free satellite slot
    b.db.channel(291).setSatId(77); // on a satellite slot beyond the range
    b.db.channel(292).setSatId(200);
    std::vector<int16_t> fav0, fav1, fav2;
    for (int i = 0; i < 40; ++i)
        fav0.push_back(int16_t((i * 7) % 300));
    fav0.insert(fav0.end(), {5, 5, 5, -1, 12000, 299, 20, 1});
    // Gives 1, 21, 41 and so on, the lower channel of each duplicate pair.
    for (int c = 0; c < 300; c += 20)
        fav1.push_back(int16_t(c + 1)); // partners of the duplicates
    for (int i = 0; i < 290; ++i)
        fav2.push_back(int16_t(i));
    b.setFavourites(0, fav0);
    b.setFavourites(1, fav1);
    b.setFavourites(2, fav2);
    b.setFavourites(5, {38, 39, 40}, 600);
    return b.file("ZEROZ-VI100");
}

// A null pointer means that base has not been built yet. Once filled, a slot is not replaced, so
// references from baseFile() stay valid.
struct Bases {
    std::array<std::unique_ptr<std::vector<uint8_t>>, kBaseCount> files;
};

Bases& bases() {
    static Bases b;
    return b;
}

} // namespace

// Near the end of the input the result is shorter than asked for, down to empty, so callers have
// to go by its size and not by n.
std::string InputReader::bytes(size_t n) {
    n = std::min(n, left());
    std::string out(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    return out;
}

// Builds the requested base alone, so a run that does not use the full database does not pay for
// it. The result must stay unchanged, since PatchedFile::restore() copies the original bytes from
// it.
const std::vector<uint8_t>& baseFile(Base base) {
    auto& slot = bases().files[size_t(base)];
    if (!slot) {
        switch (base) {
        case Base::Template0:
        case Base::Template1:
            slot = std::make_unique<std::vector<uint8_t>>(
                templateContainer(base == Base::Template0 ? 0 : 1));
            break;
        case Base::Mixed:
            slot = std::make_unique<std::vector<uint8_t>>(mixedDatabase());
            break;
        case Base::Rich:
            slot = std::make_unique<std::vector<uint8_t>>(richDatabase());
            break;
        case Base::Full:
        case Base::Count:
            slot = std::make_unique<std::vector<uint8_t>>(test::fullDatabase().file("ZEROZ-DU200"));
            break;
        }
    }
    return *slot;
}

const char* baseName(Base base) {
    static const char* const names[] = {"template0", "template1", "mixed", "rich", "full"};
    return names[size_t(base) % kBaseCount];
}

// The number of records an index can choose from. Regions that exist once return 1, so the modulo
// in regionRecord() makes their index 0.
int regionRecords(Region r) {
    switch (r) {
    case Region::Satellite:
        return kMaxSatellites;
    case Region::BlockHead:
    case Region::TpOrder:
        return kBlockCount;
    case Region::Transponder:
        return kTransponderRecords;
    case Region::Channel:
        return kMaxChannels;
    case Region::Favourite:
        return kFavouriteLists;
    default:
        return 1;
    }
}

// Maps a region and a free index to a byte range of the file. The index wraps at the region's
// record count, so a number from the fuzzer lands on an existing record. For transponders,
// kMaxTransponders + 1 means slot 1 of block 1.
Span regionRecord(Region r, uint32_t index) {
    const size_t i = index % uint32_t(regionRecords(r));
    const auto block = [](size_t k) { return kTp + kBlocksOffset + kBlockSize * k; };
    switch (r) {
    case Region::Header:
        return {0, kHeaderSize};
    case Region::SatHead:
        return {kSat, kSatRecordsOffset};
    case Region::Satellite:
        return {kSat + kSatRecordsOffset + kSatRecordSize * i, kSatRecordSize};
    case Region::SatTail:
        return {kSat + kSatCountOffset, kSatSectionSize - kSatCountOffset};
    case Region::TpHead:
        return {kTp, kBlocksOffset};
    case Region::BlockHead:
        return {block(i), kTpRecordsOffset};
    case Region::Transponder:
        return {block(i / kMaxTransponders) + kTpRecordsOffset +
                    kTpRecordSize * (i % kMaxTransponders),
                kTpRecordSize};
    case Region::TpOrder:
        return {block(i) + kTpOrderOffset, 2 * size_t(kMaxTransponders)};
    case Region::TpTail: {
        // The tail is what remains of the section after its last block.
        const size_t end = kBlocksOffset + kBlockSize * kBlockCount;
        return {kTp + end, kTpSectionSize - end};
    }
    case Region::ChHead:
        return {kCh, kChRecordsOffset};
    case Region::Channel:
        return {kCh + kChRecordsOffset + kChRecordSize * i, kChRecordSize};
    case Region::ChannelCount:
        return {kCh + kChannelCountOffset, 4};
    case Region::TvList:
        return {kCh + kTvListOffset, kRadioListOffset - kTvListOffset};
    case Region::RadioList:
        return {kCh + kRadioListOffset, kFavListsOffset - kRadioListOffset};
    case Region::Favourite:
        return {kCh + kFavListsOffset + kFavListSize * i, kFavListSize};
    case Region::ChTail: {
        const size_t end = kFavListsOffset + kFavListSize * kFavouriteLists;
        return {kCh + end, kChSectionSize - end};
    }
    case Region::Raw:
    case Region::Count:
        break;
    }
    // Raw takes the index itself as a file position, wrapped at the file size, and the range runs
    // from there to the end of the file.
    const size_t at = index % kFileSize;
    return {at, kFileSize - at};
}

// Every write to a working copy has to be recorded here, because restore() puts back nothing else;
// a missed range would leak into later inputs.
void PatchedFile::touch(size_t offset, size_t size) {
    touched_.push_back({offset, size});
}

// Works on the base of the previous input, so build() calls it before choosing a new base_.
// Overlapping ranges do no harm, as the bytes come from the unpatched base. An empty copy has not
// been used yet and has nothing to undo.
void PatchedFile::restore() {
    std::vector<uint8_t>& w = work_[size_t(base_)];
    if (w.empty()) return;
    const std::vector<uint8_t>& b = baseFile(base_);
    for (const Span& s : touched_)
        std::memcpy(w.data() + s.offset, b.data() + s.offset, s.size);
    touched_.clear();
}

void PatchedFile::build(InputReader& in, int maxOps) {
    restore();
    const uint8_t lead = in.u8();
    // The low seven bits choose the base and the top bit is a separate flag: 0x83 sets leadFlag_
    // and leaves 3 for the base.
    base_ = Base((lead & 0x7F) % kBaseCount);
    leadFlag_ = (lead & 0x80) != 0;
    std::vector<uint8_t>& w = work_[size_t(base_)];
    if (w.empty()) w = baseFile(base_);
    size_ = kFileSize;
    // A negative maxOps means no limit; the loop then ends when the input is used up.
    for (int op = 0; (maxOps < 0 || op < maxOps) && !in.done(); ++op) {
        const int kind = in.u8() % 8;
        if (kind == 7) {
            // Truncation just lowers size_, and a later one cannot raise it again. The working
            // copy keeps its full length, so patches beyond size_ still have room. The + 1 allows
            // the full file length as a value.
            size_ = std::min<size_t>(size_, in.u24() % (kFileSize + 1));
            continue;
        }
        const Region r = Region(in.u8() % kRegionCount);
        if (kind == 6) {
            // The two reads happen in this order, matching InputWriter::copy(), which writes from
            // before to.
            const uint32_t from = in.u16(), to = in.u16();
            const int count = in.u8() % 16 + 1;
            for (int i = 0; i < count; ++i) {
                const Span a = regionRecord(r, from + uint32_t(i));
                const Span b = regionRecord(r, to + uint32_t(i));
                const size_t n = std::min(a.size, b.size);
                touch(b.offset, n);
                // memmove because two Raw ranges can overlap. Copies run one after another, so a
                // later one can read what an earlier one wrote: from 0 to 1 with count 3 spreads
                // record 0 over records 1, 2 and 3.
                std::memmove(w.data() + b.offset, w.data() + a.offset, n);
            }
            continue;
        }
        const uint32_t index = in.u16();
        const uint32_t offset = in.u16();
        const size_t length = in.u8() % 32 + 1;
        const int repeat = in.u8() + 1;
        const std::string bytes = in.bytes(length);
        // For Raw, the two 16-bit numbers form one position: index 1 and offset 0x2345 give
        // 0x12345.
        Span record = regionRecord(r, r == Region::Raw ? (index << 16 | offset) : index);
        const size_t start = r == Region::Raw ? 0 : offset % record.size;
        const size_t room = record.size - start;
        // Cut at the end of the record so that a patch does not spill into the next one: with 2
        // bytes of room, 4 bytes repeated twice write 2.
        const size_t total = std::min(room, bytes.size() * size_t(repeat));
        // Happens when the input ends before the data bytes; the modulo by bytes.size() below
        // would otherwise divide by zero.
        if (total == 0) continue;
        uint8_t* at = w.data() + record.offset + start;
        touch(record.offset + start, total);
        for (size_t i = 0; i < total; ++i)
            at[i] = uint8_t(bytes[i % bytes.size()]);
    }
}

// Encodes one patch operation per piece; empty data writes none. For Raw, the whole file position
// is passed in offset and index is ignored. repeat may be 1 to 256 and counts just for data of up
// to 32 bytes; longer data is written once.
InputWriter& InputWriter::patch(Region r, uint32_t index, uint32_t offset,
                                const std::vector<uint8_t>& b, int repeat) {
    // Longer data goes in pieces of 32 bytes.
    for (size_t done = 0; done < b.size(); done += 32) {
        const size_t n = std::min<size_t>(32, b.size() - done);
        uint32_t at = offset + uint32_t(done);
        uint32_t idx = index;
        // Splits the position into the halves that build() joins again: 0x12345 becomes 1 and
        // 0x2345.
        if (r == Region::Raw) {
            idx = at >> 16;
            at &= 0xFFFF;
        }
        out_.push_back(0);
        out_.push_back(uint8_t(r));
        put16(idx);
        put16(at);
        // Length and repeat are stored less one, because build() adds one back: 32 bytes are
        // stored as 31.
        out_.push_back(uint8_t(n - 1));
        out_.push_back(uint8_t(b.size() > 32 ? 0 : repeat - 1));
        out_.insert(out_.end(), b.begin() + long(done), b.begin() + long(done + n));
    }
    return *this;
}

// Stores the value low byte first: 0x1234 becomes 34 12.
InputWriter& InputWriter::patch16(Region r, uint32_t index, uint32_t offset, uint16_t v,
                                  int repeat) {
    return patch(r, index, offset, {uint8_t(v), uint8_t(v >> 8)}, repeat);
}

InputWriter& InputWriter::patch32(Region r, uint32_t index, uint32_t offset, uint32_t v) {
    return patch(r, index, offset,
                 {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

// count must be 1 to 16, since build() takes the stored byte modulo 16 and adds one.
InputWriter& InputWriter::copy(Region r, uint32_t from, uint32_t to, int count) {
    out_.push_back(6);
    out_.push_back(uint8_t(r));
    put16(from);
    put16(to);
    out_.push_back(uint8_t(count - 1));
    return *this;
}

// The length goes out as three bytes, lowest first, so values beyond 24 bits lose their upper
// part.
InputWriter& InputWriter::truncate(size_t length) {
    out_.push_back(7);
    put16(uint32_t(length));
    out_.push_back(uint8_t(length >> 16));
    return *this;
}

// Appends bytes without an operation head, so build() decodes them as whatever the stream calls
// for at that point.
InputWriter& InputWriter::raw(const std::vector<uint8_t>& b) {
    out_.insert(out_.end(), b.begin(), b.end());
    return *this;
}

void InputWriter::put16(uint32_t v) {
    out_.push_back(uint8_t(v));
    out_.push_back(uint8_t(v >> 8));
}

// fromRawData() does not copy, so the file's bytes have to stay alive and unchanged while the
// container is read. The buffer is declared after the array it reads and is therefore destroyed
// first.
std::optional<Refusal> openPatched(Document& doc, Database& staging, const PatchedFile& file,
                                   CrcCheck crc) {
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    return openContainer(doc, in, QStringLiteral("fuzz.zcl"), crc, staging);
}

} // namespace teshhd::fuzz
