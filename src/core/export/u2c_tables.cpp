/*
 * Builds the satellite, transponder and channel tables as rows of UTF-8 texts. buildU2CTables
 * first indexes the channels by transponder and notes their favourite lists, then walks
 * satellites, their transponders and the channels on each. The tables refer to each other by
 * number: a channel row carries the satellite's id and the position of its transponder row, so
 * rows must be appended in the order in which the numbers are given out. A channel is reached only
 * through a transponder that got a row.
 */
#include "export/u2c_tables.h"

#include "base/cp1252.h"
#include "text/labels.h"

#include <array>
#include <cstdio>
#include <unordered_map>

namespace teshhd::exports {

using namespace layout;

namespace {

std::string utf8(std::string_view cp1252) {
    return text::cp1252ToUtf8(cp1252);
}

// The converter's code of the tuner-1 control mode; empty for a value it has no code for.
std::string controlModeCode(int32_t mode) {
    // Modes 3 and 4 share the code "3", so the codes after them are one lower than the mode: 5
    // gives "4" and 6 gives "5".
    switch (mode) {
    case -1:
    case 0:
        return "0";
    case 1:
        return "1";
    case 2:
        return "2";
    case 3:
    case 4:
        return "3";
    case 5:
        return "4";
    case 6:
        return "5";
    default:
        return "";
    }
}

// The value is the index into the names. Entry 0 is a null pointer and must not be reached, so 0
// and values from 9 up give FE_MOD_AUTO.
std::string modulationText(uint32_t modulation) {
    static constexpr std::array<const char*, 9> kNames = {
        nullptr, "qpsk", "qpsk", "8psk", "qam 16", "qam 32", "qam 64", "qam 128", "qam 256"};
    if (modulation >= 1 && modulation < kNames.size()) return kNames[modulation];
    return "FE_MOD_AUTO";
}

std::string polLetter(uint32_t pol) {
    return std::string(1, text::polLabel(pol)[0]);
}

// Channel slots by (satId, tpIndex), each in slot order, over the channel walk.
class ChannelsByTransponder {
  public:
    // The index limit keeps the keys unique: a tpIndex of kMaxTransponders or more would land on a
    // key of the next satId. Such channels are left out and so get no row.
    explicit ChannelsByTransponder(const Database& db) {
        db.scanChannels([&](int c) {
            ConstChannel ch = db.channel(c);
            if (ch.tpIndex() < kMaxTransponders) slots_[key(ch.satId(), ch.tpIndex())].push_back(c);
        });
    }
    const std::vector<int>& of(uint32_t satId, int t) const {
        // The method returns a reference, so the empty result needs an object that outlives the
        // call.
        static const std::vector<int> kNone;
        if (satId > 0x7FFF) return kNone; // a channel's satId is a signed 16-bit value
        auto it = slots_.find(key(int(satId), t));
        return it == slots_.end() ? kNone : it->second;
    }

  private:
    // One number for the pair: satId 2 and slot 5 give 2 * kMaxTransponders + 5. It is unique as
    // long as t stays below kMaxTransponders.
    static long key(int satId, int t) { return long(satId) * kMaxTransponders + t; }
    std::unordered_map<long, std::vector<int>> slots_;
};

// Per channel slot: the index (0..4) of the last of favourite lists 1 to 5 holding it, or -1.
std::vector<int8_t> lastOfFirstFiveFavourites(const Database& db) {
    std::vector<int8_t> last(kMaxChannels, -1);
    for (int n = 0; n < 5; ++n) {
        ConstChannelList list = db.favourite(n);
        const int count = list.usedCount();
        for (int i = 0; i < count; ++i) {
            const int c = list.entry(i);
            // Later lists overwrite earlier ones: a channel in the first and the fourth list ends
            // with 3. Entries that are no channel slot are skipped, as they would index outside
            // the vector.
            if (Database::isChannelSlot(c)) last[size_t(c)] = int8_t(n);
        }
    }
    return last;
}

TextRow satelliteRow(const Database& db, int k, const U2COptions& options,
                     const std::string& modeCode) {
    ConstSatellite sat = db.satellite(k);
    // West is written as a negative number: degrees 130 with flag 1 gives -130. The conversion to
    // long comes before the minus, so an unsigned value would not wrap.
    const long degrees = sat.westEastFlag() == 1 ? -long(sat.degrees()) : long(sat.degrees());
    const std::string page = text::satellitePageAddress(
        options.host, text::positionKey(sat.degrees(), sat.westEastFlag()), options.method);
    return {"",         utf8(sat.name()),
            "1",        std::to_string(degrees),
            "*" + page, std::to_string(sat.satId()),
            "*",        modeCode,
            "0",        "-1",
            "10600",    "9750"};
}

// "%05d-%05d %s-%s": MHz, symbol rate, polarisation letter, FEC label.
std::string tuningText(ConstTransponder tp) {
    char buf[64];
    const std::string_view fec = text::fecLabel(tp.fec());
    // The division drops the fraction: frequency 10714250 with symbol rate 22000 begins
    // "10714-22000". The FEC label is a view that need not end in a null byte, so its length is
    // passed along.
    std::snprintf(buf, sizeof buf, "%05u-%05u %c-%.*s", unsigned(tp.frequency() / 1000),
                  unsigned(tp.symbolRate()), text::polLabel(tp.pol())[0], int(fec.size()),
                  fec.data());
    return buf;
}

// The first language as stored: letters from the highest offset down, trimmed, case kept.
std::string storedLanguage(ConstChannel ch) {
    // The bytes lie in reverse order: "g", "n", "e" in memory comes out as "eng".
    const uint8_t* lang = ch.data() + 92;
    const char letters[3] = {char(lang[2]), char(lang[1]), char(lang[0])};
    return utf8(text::trimmed(std::string_view(letters, 3)));
}

// Makes one channel row. tpNumber is the index of the row in the transponder table, not the slot
// in the database; favourite is 0 to 4, or -1 for none, which leaves the last two fields empty.
TextRow channelRow(const Database& db, int c, int tpNumber, ConstTransponder tp, int rowNumber,
                   int favourite) {
    ConstChannel ch = db.channel(c);
    const std::string provider = ch.provider();
    // The satId serves as a slot number here, so it is checked first; outside the slots the name
    // stays empty.
    const std::string satName =
        Database::isSatSlot(ch.satId()) ? utf8(db.satellite(ch.satId()).name()) : std::string();
    const std::string number = std::to_string(rowNumber);
    const bool inFavourite = favourite >= 0;
    return {ch.isRadio() ? "RAD" : "TV",
            utf8(ch.servicename()),
            ch.crypted() == 1 ? "$" : " ",
            ch.minage() == 255 ? "0" : "1",
            std::to_string(ch.satId()),
            std::to_string(tpNumber),
            text::trimmed(provider).empty() ? std::string("-empty-") : utf8(provider),
            satName,
            tuningText(tp),
            std::to_string(ch.videopid()),
            std::to_string(ch.audiopid()),
            std::to_string(ch.serviceId()),
            std::to_string(ch.pcrpid()),
            number,
            storedLanguage(ch),
            "",
            inFavourite ? std::to_string(favourite) : std::string(),
            inFavourite ? number : std::string()};
}

} // namespace

U2CTables buildU2CTables(const Database& db, const U2COptions& options) {
    U2CTables out;
    const std::string modeCode = controlModeCode(db.controlMode(0));
    // Both lookups are built once before the loops, which saves a scan of all channels for each
    // transponder.
    const ChannelsByTransponder channels(db);
    const std::vector<int8_t> favourite = lastOfFirstFiveFavourites(db);
    const int satellites = db.satLimit();

    for (int k = 0; k < satellites; ++k)
        out.satellites.push_back(satelliteRow(db, k, options, modeCode));
    out.satellites.emplace_back(kSatListFields);

    // The empty first row also shifts the numbering: a channel's number is the table size before
    // it is added, so the first one gets 1.
    out.channels.emplace_back(kChannelFields);
    // The row the next transponder takes. A transponder that gets no row has already written
    // its fields 2 to 6 here, so the row left over at the end may carry them.
    TextRow pending = {"", "", "", "0", "", "", "", "", "", ""};
    for (int k = 0; k < satellites; ++k) {
        const uint32_t satId = db.satellite(k).satId();
        // A block is used only if the low 16 bits of its owner id match the satellite's id;
        // otherwise its transponders and their channels are passed over.
        if ((db.block(k).ownerSatId() & 0xFFFF) != satId) continue;
        const int tpCount = db.tpLimit(k);
        for (int t = 0; t < tpCount; ++t) {
            ConstTransponder tp = db.transponder(k, t);
            if (!tp.inUse()) continue;
            // Counts the rows made so far, from 0. Skipped transponders use up no number, so it
            // stays equal to the row's index.
            const int number = int(out.transponders.size());
            pending[2] = std::to_string(satId);
            pending[3] = std::to_string(number);
            pending[4] = std::to_string(tp.frequency() / 1000);
            pending[5] = polLetter(tp.pol());
            pending[6] = std::to_string(tp.symbolRate());
            // The check comes after fields 2 to 6 are filled, so their values stay in pending. The
            // next transponder overwrites them; after the last one they end up in the closing row.
            if (tp.frequency() == 0 || tp.symbolRate() == 0) {
                out.notConverted = true;
                continue;
            }
            pending[1] = pending[4] + " " + pending[5] + " " + pending[6];
            pending[7] = std::string(text::fecLabel(tp.fec()));
            pending[8] = tp.modulation() == 2 ? "DVB-S2" : "DVB-S";
            pending[9] = modulationText(tp.modulation());
            // The row is moved away, so pending must be given its full set of empty fields again
            // before it is next indexed.
            out.transponders.push_back(std::move(pending));
            pending.assign(kTpListFields, std::string());

            for (int c : channels.of(satId, t)) {
                const uint8_t type = db.channel(c).serviceType();
                // Left out before a number is taken, so the channel numbers have no gaps.
                if (options.excludeHD && (type == 17 || type == 25)) continue;
                out.channels.push_back(
                    channelRow(db, c, number, tp, int(out.channels.size()), favourite[size_t(c)]));
            }
        }
    }
    // Added in any case. It is empty if the last transponder in use got a row, holds fields 2 to 6
    // if that one was skipped, and has just "0" in field 3 if there was none.
    out.transponders.push_back(std::move(pending));
    return out;
}

} // namespace teshhd::exports
