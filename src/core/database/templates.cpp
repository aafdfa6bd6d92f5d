/*
 * Builds a complete default container in memory and empties the satellite or transponder tables of
 * an existing database. templateContainer starts from a zero-filled Database, so the helpers write
 * only what differs from zero. It fills satellites, then per-slot exceptions, the terrestrial plan
 * and the empty channel section, and signs all three before the header is built and the sections
 * are appended. The two emptying functions work on the caller's database and leave its channel
 * section untouched.
 */
#include "database/templates.h"

#include "database/char_sets.h"
#include "database/container.h"
#include "base/cp1252.h"

#include <cstring>

namespace teshhd {

using namespace layout;

namespace {

struct SatDef {
    const char* name; // UTF-8
    // Orbital position in tenths of a degree, without sign: 192 with flag 2 is 19.2 degrees East.
    int tenths;
    int flag; // 1 West, 2 East
};

constexpr int W = 1, E = 2;

// Row order matters: the row index becomes both the slot and the satId, and templateContainer
// addresses some slots by number. Here slot 56 is the last row, "Astra 1G". A table may hold at
// most 80 rows.
const SatDef kOldNames[] = {
    {"Astra", 192, E},          {"Hotbird", 130, E},        {"Hispasat 1C/1D", 300, W},
    {"Nilesat", 70, W},         {"Badr C/3/4", 260, E},     {"Eutelsat W2", 160, E},
    {"Eutelsat W3A", 70, E},    {"Sirius", 50, E},          {"Astra 2", 282, E},
    {"Türksat 1C", 420, E},     {"Pas 1 R", 450, W},        {"Intelsat 10", 685, E},
    {"IntelSat 17", 660, E},    {"Intelsat 906", 642, E},   {"Intelsat 902", 620, E},
    {"Intelsat 904", 600, E},   {"NSS 12", 570, E},         {"Express AM 22", 530, E},
    {"Yamal 202", 490, E},      {"Europe Star 1", 450, E},  {"EurasiaSat 1", 420, E},
    {"Express A1R", 400, E},    {"Hellas 2", 390, E},       {"Paksat 1", 380, E},
    {"Eutelsat", 360, E},       {"Eurobird 3", 330, E},     {"Arabsat 2B", 305, E},
    {"Eurobird 2", 255, E},     {"Astra 1D/3A", 235, E},    {"Eutelsat W6", 216, E},
    {"Eutelsat W1", 100, E},    {"Eurobird 9A", 90, E},     {"Astra 4A", 48, E},
    {"Eutelsat 3C", 30, E},     {"Thor", 8, W},             {"Amos", 40, W},
    {"Atlantic Bird 3", 50, W}, {"Atlantic Bird 2", 80, W}, {"Express AM44", 110, W},
    {"Atlantic Bird 1", 125, W}, {"Telstar 12", 150, W},    {"Intelsat 901", 180, W},
    {"NSS 5", 200, W},          {"NSS 7", 220, W},          {"Intelsat 905", 245, W},
    {"Intelsat 907", 275, W},   {"Intelsat 25", 315, W},    {"Intelsat 903", 345, W},
    {"NSS 10", 375, W},         {"NSS 806", 405, W},        {"Intelsat 11", 430, W},
    {"Intelsat 12", 450, W},    {"Intelsat 1R", 500, W},    {"Intelsat 707", 530, W},
    {"Intelsat 805", 555, W},   {"Intelsat 9", 580, W},     {"Astra 1G", 315, E},
};

// Slots 10, 11, 14 and 19 get special settings in templateContainer, so inserting or moving a row
// before them shifts those settings to other satellites.
const SatDef kNewNames[] = {
    {"Astra", 192, E},            {"Hotbird", 130, E},         {"Nilesat 102/201", 70, W},
    {"Badr 4/5/6", 260, E},       {"Hispasat 1/EDC", 300, W},  {"Eutelsat 5/WA", 50, W},
    {"Eutelsat 12/WA", 125, W},   {"Eutelsat 21B", 216, E},    {"ABS-1", 750, E},
    {"Intelsat 7/20", 685, E},    {"Intelsat 906", 642, E},    {"NSS 12", 570, E},
    {"Express AM22", 530, E},     {"Yahsat 1A", 525, E},       {"Yamal 202", 490, E},
    {"Azerspace-1", 460, E},      {"Intelsat 12", 450, E},     {"Turksat 2A/3A", 420, E},
    {"Hellas Sat2", 390, E},      {"Paksat 1R", 380, E},       {"Eutelsat 36A/36B", 360, E},
    {"Eutelsat 33A", 330, E},     {"Intelsat 702", 330, E},    {"Astra 1G", 315, E},
    {"Arabsat 5A", 305, E},       {"Astra 1N/2FAD", 282, E},   {"Eutelsat 25C", 255, E},
    {"Astra 3A/3B", 235, E},      {"Eutelsat 16A/B", 160, E},  {"Eutelsat 10A", 100, E},
    {"Eutelsat 9A", 90, E},       {"Eutelsat 7A", 70, E},      {"Astra 4A/SES 5", 48, E},
    {"Eutelsat 3/ADC", 30, E},    {"Thor 5/6", 8, W},          {"Amos 2/3", 40, W},
    {"Eutelsat 8/WCA", 80, W},    {"Express AM44", 110, W},    {"Telstar 12", 150, W},
    {"SES 4", 220, W},            {"Intelsat 905", 245, W},    {"Intelsat 907", 275, W},
    {"Intelsat 903", 345, W},     {"SES 6/NSS 806", 405, W},   {"Intelsat 11", 430, W},
    {"Intelsat 805", 555, W},     {"Intelsat 21", 580, W},
};

// The magic goes at both ends, the version after the first one. The closing position comes from
// the buffer size, so the section must already have its full length.
void signSection(std::vector<uint8_t>& s, uint32_t magic) {
    bytes::wr32(&s[0], magic);
    bytes::wr32(&s[4], kSectionVersion);
    bytes::wr32(&s[s.size() - 4], magic);
}

// Fills the satellite record and the header of the block with the same index. The block's tpCount
// stays at zero, so a template satellite starts without transponders.
void writeSatellite(Database& db, int k, const SatDef& def) {
    Satellite s = db.satellite(k);
    s.setSatId(uint32_t(k));
    s.setDbStaus(1);
    s.setNameCharSet(charset::kNormal);
    // The table is UTF-8 but records hold one byte per character, so the "ü" of "Türksat 1C" must
    // be converted before it is stored.
    s.setName(text::utf8ToCp1252(def.name));
    s.setDegrees(uint16_t(def.tenths));
    s.setWestEastFlag(uint32_t(def.flag));
    s.setIsLnbCfgActive(1);
    s.setFreqLo(9750000);
    s.setFreqHi(10600000);
    s.setDiseqc11Rep(1);
    s.setIsLnbCfgActive2(1);
    s.setFreqLo2(9750000);
    s.setFreqHi2(10600000);
    s.setDiseqc11Rep2(1);
    Block b = db.block(k);
    b.setDeliveryType(1);
    b.setOwnerSatId(uint32_t(k));
}

// Tuner 1 without repeat and tuner 2's settings all zero.
void singleTunerException(Database& db, int k) {
    Satellite s = db.satellite(k);
    s.setDiseqc11Rep(0);
    // Bytes 76 to 99 run from isLnbCfgActive2 to the end of the 100-byte record, so this also
    // clears bytes that have no accessor.
    std::memset(s.data() + 76, 0, 24);
}

// Writes 57 channels into block 80: eight named "E 5" to "E 12" in 7 MHz steps, then 49 named "21"
// to "69" in 8 MHz steps.
void writeTerrestrialPlan(Database& db) {
    Block b = db.block(kTerrestrialBlock);
    b.setDeliveryType(2);
    b.setOwnerSatId(0);
    b.setTpCount(57);
    for (int t = 0; t < 57; ++t) {
        b.setOrder(t, int16_t(t));
        Transponder tp = db.transponder(kTerrestrialBlock, t);
        tp.setTptsId(0xFFFFFFFF);
        // The word at offset 4 has no accessor, so it is written through the raw pointer.
        bytes::wr32(tp.data() + 4, 0xFFFFFFFF);
        tp.setTponId(0xFFFFFFFF);
        if (t < 8) {
            tp.setTpname("E " + std::to_string(5 + t));
            // t = 7 gives "E 12" at 177.5 + 49 = 226.5 MHz.
            tp.setFrequency(177500000u + 7000000u * uint32_t(t));
            tp.setIffrequency(3);
        } else {
            tp.setTpname(std::to_string(21 + t - 8));
            // t = 8 gives "21" at 474 MHz, and t = 56 gives "69" at 474 + 48 * 8 = 858 MHz.
            tp.setFrequency(474000000u + 8000000u * uint32_t(t - 8));
            tp.setIffrequency(4);
        }
        tp.setIsUsed(1);
        tp.setTpnameCharSet(charset::kNormal);
    }
}

// Zero is a valid slot number, so a zero-filled section would have its records and list entries
// pointing at slot 0. Writing -1 makes them refer to nothing.
void writeEmptyChannelSection(Database& db) {
    for (int c = 0; c < kMaxChannels; ++c) {
        Channel ch = db.channel(c);
        ch.setServiceId(0xFFFF);
        ch.setSatId(-1);
        ch.setTpIndex(-1);
    }
    auto initList = [](ChannelList l, uint8_t charSet, const std::string& title) {
        l.setCount(0);
        l.setCharSet(charSet);
        l.setTitle(title);
        for (int i = 0; i < l.capacity(); ++i) l.setEntry(i, -1);
    };
    initList(db.tvList(), charset::kOrderListTitle, "TV");
    initList(db.radioList(), charset::kOrderListTitle, "Radio");
    for (int n = 0; n < kFavouriteLists; ++n)
        initList(db.favourite(n), charset::kNormal, "Favorites " + std::to_string(n + 1));
}

} // namespace

// Zero selects the old satellite table, any other value the new one. Both share the terrestrial
// plan and the empty channel section.
std::vector<uint8_t> templateContainer(int which) {
    Database db;
    const bool updated = which != 0;
    db.setInstallType(updated ? 0 : 2);
    db.setControlMode(0, updated ? -1 : 6);
    db.setControlMode(1, 0);
    db.setIfFreq(1284);
    // These two bytes lie between satCount and the closing magic and have no accessor.
    bytes::wr16(&db.satSection()[kSatCountOffset + 2], 0xFFFF);

    const SatDef* defs = updated ? kNewNames : kOldNames;
    const int count = updated ? int(std::size(kNewNames)) : int(std::size(kOldNames));
    for (int k = 0; k < count; ++k) writeSatellite(db, k, defs[k]);
    db.setSatCount(int16_t(count));
    db.satellite(0).setToneburstId(1);
    if (updated) {
        // These two slots also lose the tuner 1 activation that writeSatellite set, leaving
        // neither tuner configured.
        for (int k : {10, 11}) {
            singleTunerException(db, k);
            db.satellite(k).setIsLnbCfgActive(0);
        }
        for (int k : {14, 19}) singleTunerException(db, k);
    } else {
        singleTunerException(db, 56);
    }

    writeTerrestrialPlan(db);
    writeEmptyChannelSection(db);
    signSection(db.satSection(), kSatMagic);
    signSection(db.tpSection(), kTpMagic);
    signSection(db.chSection(), kChMagic);

    const uint16_t words[3] = {0xA1A1, 0x00A1, 0x00A1};
    HeaderBytes header = buildHeader(db, words, "ZEROZ-VI100");
    std::vector<uint8_t> file(header.begin(), header.end());
    // The order is fixed by the file format: satellites, transponders, channels, directly after
    // the header.
    for (const auto* s : {&db.satSection(), &db.tpSection(), &db.chSection()})
        file.insert(file.end(), s->begin(), s->end());
    return file;
}

// The limit never exceeds 80, so the terrestrial block at index 80 survives. Each block keeps its
// deliveryType and ownerSatId.
void emptySatelliteTable(Database& db) {
    const int n = db.satLimit();
    for (int k = 0; k < n; ++k) {
        Satellite s = db.satellite(k);
        s.clear();
        // After clear() the id would be 0, which is the id the templates give slot 0.
        s.setSatId(0xFFFFFFFF);
        Block b = db.block(k);
        // Read before tpCount is zeroed below, since the limit is derived from it.
        const int tps = db.tpLimit(k);
        for (int t = 0; t < tps; ++t) {
            db.transponder(k, t).clear();
            b.setOrder(t, -1);
        }
        b.setTpCount(0);
    }
    db.setSatCount(0);
}

// Unlike emptySatelliteTable, this keeps the satellite records and satCount, and resets the order
// entries to 0 instead of -1. Channels keep their satId and tpIndex, which then name cleared
// transponder slots.
void DeleteAllNewTp(Database& db) {
    const int n = db.satLimit();
    for (int k = 0; k < n; ++k) {
        Block b = db.block(k);
        const int tps = db.tpLimit(k);
        for (int t = 0; t < tps; ++t) {
            db.transponder(k, t).clear();
            b.setOrder(t, 0);
        }
        b.setTpCount(0);
    }
}

} // namespace teshhd
