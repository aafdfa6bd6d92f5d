// Writes the seeds of the container fuzz target into the folder given: each base unchanged
// (also through the editor's own open),
// the patches of every refusal of the load, and numbers from the file at and beyond their
// limits (counts, references, list entries, texts without their end).
#include "common/fuzz_input.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstring>

using namespace teshhd;
using namespace teshhd::fuzz;
using namespace teshhd::layout;

namespace {

// True only when the file opened and the full byte count was accepted. WriteOnly empties an
// existing file first, so a second run into the same folder replaces the seeds instead of
// appending to them.
bool write(const QString& dir, const char* name, const InputWriter& w) {
    QFile f(dir + "/" + QString::fromLatin1(name));
    const auto& b = w.bytes();
    return f.open(QIODevice::WriteOnly) &&
           f.write(reinterpret_cast<const char*>(b.data()), qint64(b.size())) == qint64(b.size());
}

// Gives the characters of s without the closing zero: "DRAW" becomes four bytes, so a patch made
// from it carries no terminator of its own.
std::vector<uint8_t> text(const char* s) {
    return std::vector<uint8_t>(s, s + std::strlen(s));
}

} // namespace

// Exits with 1 for a wrong argument count and also when a seed could not be written, so a calling
// script can rely on the status alone.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: seeds_container DIR\n");
        return 1;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // Creates missing parent folders as well and accepts a folder that is already there. The
    // result is not looked at: if the folder could not be made, the opens in write() fail and
    // clear ok.
    QDir().mkpath(dir);
    bool ok = true;
    // The cast to Base needs the enumerators to run from 0 to kBaseCount - 1 without gaps.
    for (int b = 0; b < kBaseCount; ++b) {
        std::string name = "base_";
        name += baseName(Base(b));
        // The &= does not short-circuit: a failed write is remembered in ok while the remaining
        // seeds are still written.
        ok &= write(dir, name.c_str(), InputWriter(Base(b)));
        // The name is extended in place, so the plain seed has to be written before this line;
        // "base_x" then becomes "base_x_open".
        name += "_open"; // through the editor's own open
        ok &= write(dir, name.c_str(), InputWriter(Base(b), true));
    }

    const Base R = Base::Rich;
    using W = InputWriter;
    // The name is a pointer to a string literal, so the table owns just the inputs.
    struct Seed {
        const char* name;
        InputWriter input;
    };
    // Each entry starts from a fresh writer, so the patches of one seed do not reach the next. The
    // names become file names beside the base_ files, and a repeated one would overwrite the
    // earlier seed. Several values sit one step past a limit: "length" stores kPayloadSize + 1,
    // and "ch_short" cuts the file to kFileSize - 1. Others stop inside a section, as "sat_short"
    // does 4000 bytes after the header.
    const Seed seeds[] = {
        // Every refusal of the load.
        {"empty", W(R).truncate(0)},
        {"header_only", W(R).truncate(kHeaderSize)},
        {"magic", W(R).patch(Region::Header, 0, 0, text("DRAW"))},
        {"mirt", W(R).patch(Region::Header, 0, 0, text("MIRT"))},
        {"tag", W(R).patch(Region::Header, 0, 8, text("LUMOX"))},
        {"length", W(R).patch32(Region::Header, 0, 32, uint32_t(kPayloadSize + 1))},
        {"sat_short", W(R).truncate(kHeaderSize + 4000)},
        {"sat_magic", W(R).patch32(Region::SatHead, 0, 0, 0)},
        {"sat_version", W(R).patch32(Region::SatHead, 0, 4, 6)},
        {"sat_tail", W(R).patch32(Region::SatTail, 0, 4, 0)},
        {"tp_short", W(R).truncate(kHeaderSize + kSatSectionSize + 100)},
        {"tp_magic", W(R).patch32(Region::TpHead, 0, 0, kSatMagic)},
        {"tp_tail", W(R).patch32(Region::TpTail, 0, 4, 0)},
        {"ch_short", W(R).truncate(kFileSize - 1)},
        {"ch_magic", W(R).patch32(Region::ChHead, 0, 0, 0)},
        {"ch_tail", W(R).patch32(Region::ChTail, 0, 0, kTpMagic)},
        // Counts at and beyond their limits.
        {"sat_count_zero", W(R).patch16(Region::SatTail, 0, 0, 0)},
        {"sat_count_negative", W(R).patch16(Region::SatTail, 0, 0, 0xFFFF)},
        {"sat_count_big", W(R).patch16(Region::SatTail, 0, 0, 200)},
        {"tp_count_200", W(R).patch32(Region::BlockHead, 0, 12, 200)},
        {"tp_count_big", W(R).patch32(Region::BlockHead, 1, 12, 0x7FFFFFFF)},
        {"tp_order_garbage", W(R).patch16(Region::TpOrder, 4, 0, 0x7FFF, 200)},
        {"terrestrial_count", W(R).patch32(Region::BlockHead, 80, 12, 201)},
        {"channel_count_big", W(R).patch32(Region::ChannelCount, 0, 0, 0xFFFFFFFF)},
        {"channel_count_zero", W(R).patch32(Region::ChannelCount, 0, 0, 0)},
        {"tv_count_big", W(R).patch16(Region::TvList, 0, 0, 9000)},
        {"radio_count_big", W(R).patch16(Region::RadioList, 0, 0, 5000)},
        {"fav_count_big", W(R).patch16(Region::Favourite, 3, 0, 700)},
        {"fav_entries_out_of_range", W(R).patch16(Region::Favourite, 0, 36, 0x8000, 256)},
        {"fav_entries_free", W(R).patch16(Region::Favourite, 1, 36, 9999, 200)},
        // Channel records with references and fields beyond their tables.
        {"channel_sat_negative", W(R).patch16(Region::Channel, 0, 192, 0xFFFE)},
        {"channel_sat_80", W(R).patch16(Region::Channel, 1, 192, 80)},
        {"channel_tp_200", W(R).patch16(Region::Channel, 2, 196, 200)},
        {"channel_isused_ff", W(R).patch(Region::Channel, 3, 202, {0xFF})},
        {"channel_cas", W(R).patch(Region::Channel, 4, 206, {0xC8, 0x01})
                            .patch16(Region::Channel, 4, 208, 0x0B00, 8)},
        {"channel_name_full", W(R).patch(Region::Channel, 5, 1, {'A'}, 33)},
        {"channel_provider_full", W(R).patch(Region::Channel, 6, 35, {0xE9}, 33)},
        {"channel_free_named", W(R).patch(Region::Channel, 9000, 1, text("Ghost"))},
        {"channels_copied", W(R).copy(Region::Channel, 0, 1, 16)},
        {"satellite_name_full", W(R).patch(Region::Satellite, 0, 6, {'S'}, 34)},
        {"satellite_status_2", W(R).patch(Region::Satellite, 1, 4, {2})},
        {"satellite_id_far", W(R).patch32(Region::Satellite, 2, 0, 0x10000)},
        {"transponders_copied", W(R).copy(Region::Transponder, 0, 200, 8)},
        {"mixed_cut_channels", W(Base::Mixed).patch32(Region::ChannelCount, 0, 0, 2)},
        {"template_channel", W(Base::Template1)
                                 .patch(Region::Channel, 0, 1, text("New"))
                                 .patch(Region::Channel, 0, 202, {1})},
    };
    for (const Seed& s : seeds)
        ok &= write(dir, s.name, s.input);
    // One failed write among the bases or the table is enough to give 1.
    return ok ? 0 : 1;
}
