/*
 * Turns one field of a satellite, transponder or channel record into a short UTF-8 text, read
 * straight from the database passed in. The three public functions first turn away slot numbers
 * out of range, then take a view of the record and switch on the field bit. A mask with several
 * bits set matches no case and gives an empty text, so it has to be split and asked for bit by
 * bit. Nothing is kept between calls.
 */
#include "compare/comparison_values.h"

#include "base/cp1252.h"
#include "compare/comparison_text.h"
#include "text/labels.h"

#include <cstdio>

namespace teshhd {

namespace {

std::string number(long long v) {
    return std::to_string(v);
}

// Oscillator frequencies are stored in kHz; shown in MHz, with decimals only when needed.
std::string megahertz(uint32_t kHz) {
    char buf[32];
    // Whole megahertz drop the decimals: 10600000 gives "10600 MHz". Otherwise the remainder is
    // padded to three digits, so 9750050 gives "9750.050 MHz" and not "9750.50 MHz".
    if (kHz % 1000 == 0)
        std::snprintf(buf, sizeof buf, "%u MHz", kHz / 1000);
    else
        std::snprintf(buf, sizeof buf, "%u.%03u MHz", kHz / 1000, kHz % 1000);
    return buf;
}

std::string hex4(uint16_t v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", v);
    return buf;
}

// A language code as stored; a code without letters (0xFF marks none) is empty.
std::string languageText(const ConstChannel& ch, int n) {
    std::string code = ch.languageCode(n);
    // Drops the 0xFF bytes wherever they stand, so a code made only of them becomes the empty
    // string that the ChLanguages case tests for.
    std::erase(code, '\xFF');
    return code;
}

std::string lnbText(bool on, uint32_t lo, uint32_t hi) {
    return std::string(on ? "on" : "off") + ", " + megahertz(lo) + " / " + megahertz(hi);
}

std::string diseqcText(uint8_t toneburst, uint8_t d10, uint8_t d11, uint8_t smatv, uint8_t rep,
                       uint8_t pos) {
    return std::string("toneburst ") + number(toneburst) + ", 1.0: " + number(d10) +
           ", 1.1: " + number(d11) + ", SMATV " + number(smatv) + ", repeats " + number(rep) +
           ", 1.2: " + number(pos);
}

} // namespace

std::string satelliteFieldText(const Database& db, int k, uint32_t field) {
    // An index outside the slots ends here, before a record is looked up.
    if (!Database::isSatSlot(k)) return {};
    ConstSatellite s = db.satellite(k);
    switch (field) {
    case SatName:
        return text::cp1252ToUtf8(s.name());
    case SatActive:
        return s.isSatActive() ? "active" : "not active";
    case SatLnb:
        return std::string("tuner 1: ") + lnbText(s.isLnbCfgActive(), s.freqLo(), s.freqHi()) +
               "; tuner 2: " + lnbText(s.isLnbCfgActive2(), s.freqLo2(), s.freqHi2());
    case SatDiseqc:
        return std::string("tuner 1: ") +
               diseqcText(s.toneburstId(), s.diseqc10Id(), s.diseqc11Id(), s.SMATV(),
                          s.diseqc11Rep(), s.diseqc12Pos()) +
               "; tuner 2: " +
               diseqcText(s.toneburstId2(), s.diseqc10Id2(), s.diseqc11Id2(), s.SMATV2(),
                          s.diseqc11Rep2(), s.diseqc12Pos2());
    default:
        return {};
    }
}

std::string transponderFieldText(const Database& db, TpSlot slot, uint32_t field) {
    // Both halves of the slot are checked, since the transponder number only has a meaning inside
    // a valid satellite slot.
    if (!Database::isSatSlot(slot.sat) || !Database::isTpSlot(slot.tp)) return {};
    ConstTransponder tp = db.transponder(slot.sat, slot.tp);
    switch (field) {
    case TpFrequency:
        return number(tp.frequency()) + " kHz";
    case TpFec:
        return std::string(text::fecLabel(tp.fec()));
    case TpModulation:
        return std::string(text::modulationLabel(tp.modulation()));
    case TpDirection:
        return std::string(text::directionLabel(tp.westEastFlag()));
    case TpIfFrequency:
        return number(tp.iffrequency());
    case TpIds:
        return std::string("TS ") + number(tp.tptsId()) + ", ON " + number(tp.tponId());
    case TpName:
        return text::cp1252ToUtf8(tp.tpname());
    default:
        return {};
    }
}

std::string channelFieldText(const Database& db, int c, uint32_t field, bool decimal) {
    if (!Database::isChannelSlot(c)) return {};
    ConstChannel ch = db.channel(c);
    switch (field) {
    case ChName:
        return text::cp1252ToUtf8(ch.servicename());
    case ChProvider:
        return text::cp1252ToUtf8(ch.provider());
    case ChType:
        // The stored number follows the label, so two types that shared a label would still read
        // differently.
        return std::string(text::serviceTypeLabel(ch.serviceType())) + " (" +
               number(ch.serviceType()) + ")";
    case ChVideoPid:
        return text::pidText(ch.videopid(), decimal);
    case ChAudioPid:
        return text::pidText(ch.audiopid(), decimal);
    case ChPcrPid:
        return text::pidText(ch.pcrpid(), decimal);
    case ChTeletextPid:
        return text::pidText(ch.txtpid(), decimal);
    case ChCas: {
        // Only the value 1 counts as scrambled. The identifiers are listed whatever the flag says,
        // with zero slots skipped: flag 1 with 0x0500, 0 and 0x1811 gives "scrambled: 0500 1811".
        std::string out = ch.crypted() == 1 ? "scrambled" : "free";
        std::string ids;
        for (int i = 0; i < ConstChannel::kCasSlots; ++i)
            if (ch.casId(i) != 0) {
                if (!ids.empty()) ids += ' ';
                ids += hex4(ch.casId(i));
            }
        if (!ids.empty()) {
            out += ": ";
            out += ids;
        }
        return out;
    }
    case ChLock:
        return ch.minage() != 0 ? "locked" : "not locked";
    case ChLanguages: {
        const std::string a = languageText(ch, 1), b = languageText(ch, 2);
        if (a.empty() && b.empty()) return "none";
        // A missing first code becomes "-" so that the second keeps its place: an empty first and
        // "fre" give "- / fre". A missing second code leaves the first alone, without a slash.
        return text::cp1252ToUtf8(b.empty() ? a : (a.empty() ? std::string("-") : a) + " / " + b);
    }
    case ChTransponder: {
        const int k = ch.satId(), t = ch.tpIndex();
        // A link to a transponder that is not in use has no line to show. It falls back to the raw
        // slot numbers, which keeps two different dead links apart in the old and new texts.
        if (db.isTpUsed(k, t))
            return text::transponderLine(db.transponder(k, t)) + "  " + satelliteText(db, k);
        return std::string("satellite slot ") + number(k) + ", transponder slot " + number(t);
    }
    case ChServiceId:
        return text::serviceIdText(ch.serviceId(), decimal);
    default:
        return {};
    }
}

} // namespace teshhd
