/*
 * Writes the transponder and channel rows read from a page into one satellite of the database.
 * mergePage takes the rows in page order: it searches for a matching transponder slot, updates it
 * or adds a new one, then merges the channel group with the same index. Matching is done on texts,
 * so a stored slot is first turned into the form the page uses. The functions share a
 * MergeContext, whose counters feed the result lines at the end. With foldContiguous set, even a
 * search changes the database, and that includes the searches behind the reading summary.
 */
#include "update/update_merge.h"

#include "base/cp1252.h"
#include "database/char_sets.h"
#include "text/labels.h"
#include "update/web_text.h"

#include <array>
#include <cmath>
#include <optional>

namespace teshhd::update {

using namespace layout;

namespace {

std::string num(long v) {
    return std::to_string(v);
}

// The texts of a transponder slot that the searches compare.
struct TpTexts {
    uint32_t mhz;
    std::string freq;
    std::string rate;
    std::string fec;
    std::string pol;
    std::string dir;
};

// Puts a slot into the page's form. The stored kHz are cut to whole MHz, so 11727480 becomes
// "11727", which is what the page text before its "." gives.
TpTexts textsOf(const Database& db, int sat, int t) {
    ConstTransponder tp = db.transponder(sat, t);
    TpTexts x;
    x.mhz = tp.frequency() / 1000;
    x.freq = num(long(x.mhz));
    x.rate = num(tp.symbolRate());
    x.fec = std::string(text::fecLabel(tp.fec()));
    x.pol = std::string(1, text::polLabel(tp.pol())[0]);
    x.dir = std::string(1, text::directionLetter(tp.westEastFlag()));
    return x;
}

// "%05d-%s-%05d %s" arguments of a slot: MHz, polarisation letter, symbol rate, FEC label.
std::vector<std::string> lineArgs(const TpTexts& x, std::string_view first = {}) {
    // The direction letter goes last, after the FEC label. With `first` given, the list has six
    // arguments instead of five, and the message format must have a place for it.
    std::vector<std::string> a;
    if (!first.empty()) a.emplace_back(first);
    a.insert(a.end(), {num(long(x.mhz)), x.pol, x.rate, x.fec, x.dir});
    return a;
}

std::string utf8(std::string_view cp1252) {
    return text::cp1252ToUtf8(cp1252);
}

void log(MergeContext& ctx, Message m, RecordRef r = {}, FindingKind kind = FindingKind::Log) {
    // Without a finding hook the message is dropped, so the merge can run silently.
    if (ctx.hooks.finding) ctx.hooks.finding(Finding{kind, std::move(m), r});
}

// Names written by the merge fill the whole field: the text cut to 32 bytes, then NULs.
void writeName(Channel ch, std::string_view name) {
    std::string v(name.substr(0, 32));
    v.resize(32, '\0');
    ch.setServicename(v);
}

// An empty or non-numeric cell counts as 0, so a bad PID or service id does not stop a channel
// row.
int integerOrZero(std::string_view s) {
    auto v = parseInteger(trimWeb(s));
    return v ? int(*v) : 0;
}

struct CasKeyword {
    std::string_view keyword;
    uint16_t id;
};
// Searched in this order; the same id can be given twice.
const std::array<CasKeyword, 14> kCasKeywords = {{{text::kUpdateCasNames[0], 0x0100},
                                                  {text::kUpdateCasNames[1], 0x0100},
                                                  {text::kUpdateCasNames[2], 0x0500},
                                                  {text::kUpdateCasNames[3], 0x0600},
                                                  {text::kUpdateCasNames[4], 0x0900},
                                                  {text::kUpdateCasNames[5], 0x0900},
                                                  {text::kUpdateCasNames[6], 0x0B00},
                                                  {text::kUpdateCasNames[7], 0x0D00},
                                                  {text::kUpdateCasNames[8], 0x1700},
                                                  {text::kUpdateCasNames[9], 0x1800},
                                                  {text::kUpdateCasNames[10], 0x2600},
                                                  {text::kUpdateCasNames[11], 0x4A00},
                                                  {text::kUpdateCasNames[12], 0x0E00},
                                                  {text::kUpdateCasNames[13], 0xFFFF}}};

// Looks for each keyword anywhere in the CA text, ignoring case, and stores its id in the next
// free CAS slot. The channel is marked crypted at a match, even when no slot is left for the id.
void setCas(Channel ch, std::string_view caID) {
    const std::string ca = lowerWeb(trimWeb(caID));
    if (ca.empty()) return;
    for (const CasKeyword& k : kCasKeywords) {
        if (ca.find(lowerWeb(k.keyword)) == std::string::npos) continue;
        ch.setCrypted(1);
        for (int i = 0; i < Channel::kCasSlots; ++i) {
            // An id of 0 marks a free slot. mergeChannel clears the record before calling this, so
            // a new channel fills its slots from the first one.
            if (ch.casId(i) != 0) continue;
            ch.setCasId(i, k.id);
            ch.setCasCount(uint8_t(ch.casCount() + 1));
            break;
        }
    }
}

uint8_t serviceTypeFor(uint32_t modulation, std::string_view videoFormat, bool tv, bool radio) {
    // Codes 1 and 2 are the ones writeTransponder stores for "QPSK" and "QPSK_S2" under DVB-S2. An
    // HD TV channel on code 1 gets 25, while on 8PSK (code 3) it gets 17.
    const bool qpsk = modulation == 1 || modulation == 2;
    if (videoFormat == "HD") return tv ? (qpsk ? 25 : 17) : radio ? (qpsk ? 10 : 2) : 0;
    if (videoFormat == "SD") return tv ? (qpsk ? 22 : 1) : radio ? (qpsk ? 10 : 2) : 0;
    return 0;
}

// The codes a transponder record gets from an entry.
uint32_t polCode(const TpEntry& entry) {
    const std::string pol = upperWeb(entry.pol);
    // "H" and unknown texts both end up as 0.
    return pol == "V" ? 1 : pol == "L" ? 2 : pol == "R" ? 3 : 0;
}

// The position in the table is the stored code, so its order must not change: "3/4" gives 6. A
// text that is not listed gives 12.
uint32_t fecCode(const TpEntry& entry) {
    static constexpr std::array<std::string_view, 12> kFec = {
        "NONE", "1/4", "1/3", "1/2", "3/5", "2/3", "3/4", "4/5", "5/6", "7/8", "8/9", "9/10"};
    for (size_t i = 0; i < kFec.size(); ++i)
        if (entry.fec == kFec[i]) return uint32_t(i);
    return 12;
}

// The entry's frequency (kHz) and symbol rate as the record holds them; nothing when either is
// not a number the record can hold.
struct TpNumbers {
    uint32_t khz;
    uint16_t symbolRate;
};
std::optional<TpNumbers> numbersOf(const TpEntry& entry) {
    const auto mhz = parseNumber(trimWeb(entry.frq));
    const auto rate = parseNumber(trimWeb(entry.rate));
    if (!mhz || !rate) return std::nullopt;
    const double khz = std::trunc(*mhz * 1000);
    const double symbolRate = std::trunc(*rate);
    // The range is tested while the values are still doubles, because converting a double that
    // does not fit the integer type is undefined. A symbol rate of 65535 passes, 65536 refuses the
    // entry.
    if (khz < 0 || khz > 4294967295.0 || symbolRate < 0 || symbolRate > 65535) return std::nullopt;
    return TpNumbers{uint32_t(khz), uint16_t(symbolRate)};
}

// Whether the entry is the transponder whose texts are x (the direction is not compared).
bool matches(const TpEntry& entry, const TpTexts& x) {
    // This compares texts, not numbers: " 11727 " matches "11727" after trimming, but "011727"
    // does not and would count as another transponder.
    return trimWeb(entry.frq) == x.freq && trimWeb(entry.rate) == x.rate &&
           trimWeb(entry.fec) == x.fec && upperWeb(trimWeb(entry.pol)) == x.pol;
}

} // namespace

// Returns the first slot that matches. When folding is on, each slot takes in its neighbour before
// it is compared, so the slots passed on the way may have changed even if nothing is found.
int findTransponder(MergeContext& ctx, const TpEntry& entry) {
    for (int i = 0; i < ctx.db.tpLimit(ctx.sat); ++i) {
        if (ctx.options.foldContiguous) foldAdjacentTransponder(ctx, i);
        if (matches(entry, textsOf(ctx.db, ctx.sat, i))) return i;
    }
    return kNoTransponder;
}

int heldTransponders(const Database& db, int sat) {
    if (!Database::isSatSlot(sat)) return 0;
    int held = 0;
    for (int t = 0; t < db.tpLimit(sat); ++t)
        held += db.transponder(sat, t).inUse() ? 1 : 0;
    return held;
}

// Rehearses the additions of mergePage without writing the new transponders. It uses the same
// search and number check, and keeps the texts of each accepted entry, since the merge would find
// that entry in the database when the page repeats it. A row listed twice therefore counts once.
int countNewTransponders(MergeContext& ctx, const std::vector<TpEntry>& eTp) {
    if (!Database::isSatSlot(ctx.sat)) return 0;
    const uint32_t tpCount = ctx.db.block(ctx.sat).tpCount();
    // The test keeps the unsigned subtraction from wrapping to a huge room when the stored count
    // is already at or above the limit.
    const size_t room =
        tpCount < uint32_t(kMaxTransponders) ? size_t(kMaxTransponders) - tpCount : 0;
    // The texts the transponders that the merge will add will have.
    std::vector<TpTexts> added;
    for (const TpEntry& entry : eTp) {
        if (findTransponder(ctx, entry) != kNoTransponder) continue;
        const std::optional<TpNumbers> numbers = numbersOf(entry);
        if (!numbers) break; // the merge stops at this entry
        bool again = false;
        for (const TpTexts& x : added)
            again = again || matches(entry, x);
        if (again || added.size() >= room) continue;
        TpTexts x;
        // The texts are built from the converted numbers and codes, not copied from the page, so
        // that they equal what textsOf would read back after writeTransponder.
        x.mhz = numbers->khz / 1000;
        x.freq = num(long(x.mhz));
        x.rate = num(numbers->symbolRate);
        x.fec = std::string(text::fecLabel(fecCode(entry)));
        x.pol = std::string(1, text::polLabel(polCode(entry))[0]);
        added.push_back(std::move(x));
    }
    return int(added.size());
}

// Merges into slot i the first later slot in use that lies exactly 1 MHz away and has the same
// rate, FEC, polarisation and direction. Slot i keeps its own data, the other slot's channels are
// pointed at i, and the other slot is emptied. One call folds at most one slot.
void foldAdjacentTransponder(MergeContext& ctx, int i) {
    if (!Database::isSatSlot(ctx.sat) || !Database::isTpSlot(i)) return;
    Database& db = ctx.db;
    const TpTexts base = textsOf(db, ctx.sat, i);
    for (int l = i + 1; l < db.tpLimit(ctx.sat); ++l) {
        if (!db.transponder(ctx.sat, l).inUse()) continue;
        const TpTexts x = textsOf(db, ctx.sat, l);
        // Adding 1 on either side avoids subtracting unsigned values. With a base of 11727, both
        // 11726 and 11728 qualify, while an equal frequency does not.
        const bool oneAway = x.mhz == base.mhz + 1 || x.mhz + 1 == base.mhz;
        if (!oneAway || x.rate != base.rate || x.fec != base.fec || x.dir != base.dir ||
            x.pol != base.pol)
            continue;
        ConstSatellite sat = std::as_const(db).satellite(ctx.sat);
        log(ctx,
            Message("Sat: %s - Adjacent transponder found: %05d-%s-%05d %s %s",
                    lineArgs(x, utf8(sat.name()))),
            {ctx.sat, l});
        const long satId = long(sat.satId());
        // The channels are collected first and changed after the scan, so no record is modified
        // while scanChannels is still walking over them.
        std::vector<int> moved;
        db.scanChannels([&](int c) {
            ConstChannel ch = std::as_const(db).channel(c);
            // A transponder index has meaning only within its satellite, so both the satellite id
            // and the index must agree.
            if (long(ch.satId()) == satId && ch.tpIndex() == l) moved.push_back(c);
        });
        for (int c : moved) {
            Channel ch = db.channel(c);
            ch.setTpIndex(int16_t(i));
            ++ctx.counters.channelsMoved;
            log(ctx,
                Message("\t\tChannel %s moved to TP: %05d-%s-%05d %s %s",
                        lineArgs(base, utf8(ch.servicename()))),
                {ctx.sat, i, c});
        }
        // Comes after the channels have moved; clearing first would leave them pointing at an
        // empty slot in the meantime.
        db.transponder(ctx.sat, l).clear();
        return;
    }
}

// Fills slot t from the entry, for a new transponder as well as an existing one. False means a bad
// satellite slot or unusable numbers, and mergePage stops on it. A t out of range is passed over
// with true, and nothing is counted.
bool writeTransponder(MergeContext& ctx, int t, bool add, const TpEntry& entry) {
    if (!Database::isSatSlot(ctx.sat)) return false;
    if (!Database::isTpSlot(t)) return true;
    // Both numbers are checked before anything is written, so a refused entry leaves no trace.
    const std::optional<TpNumbers> numbers = numbersOf(entry);
    if (!numbers) return false;

    Database& db = ctx.db;
    Transponder tp = db.transponder(ctx.sat, t);
    Block block = db.block(ctx.sat);
    ConstSatellite sat = std::as_const(db).satellite(ctx.sat);

    tp.setPol(polCode(entry));
    tp.setFec(fecCode(entry));

    // 9 stays for a text that none of the cases knows, and 0 is kept for an empty one. The QPSK
    // names are recognised only with the DVB-S2 standard: "QPSK" gives 1 there, but 9 with
    // "DVB-S".
    uint32_t modulation = 9;
    const std::string mod = upperWeb(entry.mod);
    if (entry.mod.empty())
        modulation = 0;
    else if (mod == "8PSK")
        modulation = 3;
    else if (mod == "QAM_16")
        modulation = 4;
    else if (mod == "QAM_32")
        modulation = 5;
    else if (mod == "QAM_64")
        modulation = 6;
    else if (mod == "QAM_128")
        modulation = 7;
    else if (mod == "QAM_256")
        modulation = 8;
    if (lowerWeb(entry.standard) == "dvb-s2") {
        if (mod == "QPSK")
            modulation = 1;
        else if (mod == "QPSK_S2")
            modulation = 2;
    }
    tp.setModulation(modulation);

    tp.setFrequency(numbers->khz);
    tp.setIffrequency(0);
    tp.setSymbolRate(numbers->symbolRate);
    tp.setWestEastFlag(sat.westEastFlag());
    tp.setIsUsed(1);
    block.setOwnerSatId(sat.satId());
    // The order entry goes at the old count, so it must be written before the count is raised
    // below: with 5 transponders, position 5 is filled and the count becomes 6.
    if (add) block.setOrder(int(block.tpCount()), int16_t(t));
    // Unlike frequency and symbol rate, an id that is not a number does not refuse the entry; it
    // is stored as 0.
    const auto onid = parseInteger(entry.onid);
    const auto tpId = parseInteger(entry.tpId);
    tp.setTponId(onid ? uint32_t(*onid) : 0);
    tp.setTptsId(tpId ? uint32_t(*tpId) : 0);
    if (add) {
        block.setTpCount(block.tpCount() + 1);
        ++ctx.counters.tpAdded;
    } else {
        ++ctx.counters.tpUpdated;
    }
    return true;
}

void mergeChannelGroup(MergeContext& ctx, const ChannelGroup& group, int groupIndex, int t) {
    const int count = int(group.entries.size());
    for (int i = 0; i < count; ++i) {
        log(ctx, Message("Verify integrity of data - Line #%d/%d", {num(i + 1), num(count)}));
        mergeChannel(ctx, t, group.entries[size_t(i)]);
        // Rows that mergeChannel skips are reported too, so the numbers follow the rows of the
        // group rather than the channels added.
        if (ctx.status)
            ctx.status(Message("Update tp %d - Add Channel %d", {num(groupIndex + 1), num(i + 1)}));
    }
}

// Looks for the row among the satellite's channels and only counts it as existing when found,
// apart from name changes the options ask for. Otherwise it takes a free slot, fills it and
// appends it to the TV or radio list. Every reason to give up is checked before the new record is
// touched.
void mergeChannel(MergeContext& ctx, int t, const ChannelEntry& entry) {
    if (!entry.complete || !Database::isSatSlot(ctx.sat) || !Database::isTpSlot(t)) return;
    Database& db = ctx.db;
    const UpdateOptions& o = ctx.options;
    // The PIDs are masked before the search, so the values compared are the same ones that would
    // be stored. Reading the same page again then finds the channel instead of adding it twice.
    const uint16_t videoPid = uint16_t(integerOrZero(entry.vid) & ChannelT<uint8_t>::kPidMask);
    const uint16_t audioPid = uint16_t(integerOrZero(entry.aud) & ChannelT<uint8_t>::kPidMask);
    const uint16_t serviceId = uint16_t(integerOrZero(entry.sid));
    const bool upperAll = o.capitalizeNames && o.capitalizeScope == UpperNameScope::AllChannels;
    const long satId = long(std::as_const(db).satellite(ctx.sat).satId());
    const std::string webName(trimWeb(entry.name));

    // Search: in-use slots from 0 until channelCount of them have been seen.
    const uint32_t channelCount = db.channelCount();
    uint32_t seen = 0;
    // Free slots may lie between used ones, so the loop ends by channels seen, not by index: with
    // 3 channels in slots 0, 2 and 5, it ends after slot 5. Reaching kMaxChannels means the count
    // is higher than the slots in use, and the row is dropped.
    for (int c = 0; seen < channelCount; ++c) {
        if (c >= kMaxChannels) return;
        Channel ch = db.channel(c);
        if (!ch.inUse()) continue;
        ++seen;
        if (long(ch.satId()) != satId) continue;
        if (upperAll) writeName(ch, upperWeb(trimWeb(ch.servicename())));
        // The name takes no part in the match, so a channel the user renamed is still recognised.
        // The transponder index does, so the same service on another transponder is a different
        // channel.
        if (ch.serviceId() == serviceId && ch.videopid() == videoPid && ch.audiopid() == audioPid &&
            ch.tpIndex() == t) {
            if (!o.keepOldNames) writeName(ch, webName);
            if (upperAll) writeName(ch, upperWeb(webName));
            ++ctx.counters.channelsExisting;
            return;
        }
    }

    const bool radio = upperWeb(entry.type) == "RA";
    const bool tv = upperWeb(entry.type) == "TV";
    // A type other than "RA" goes to the TV list. A full list ends the row here, before a channel
    // slot is taken that no list could refer to.
    ChannelList list = radio ? db.radioList() : db.tvList();
    if (list.count() >= list.capacity()) {
        ++(radio ? ctx.counters.radioLeftOut : ctx.counters.tvLeftOut);
        return;
    }
    int slot = -1;
    if (channelCount < uint32_t(kMaxChannels)) {
        // Takes the lowest free slot, so gaps left by removed channels are filled before higher
        // slots.
        for (int c = 0; c < kMaxChannels && slot < 0; ++c)
            if (!db.channel(c).inUse()) slot = c;
    }
    if (slot < 0) {
        log(ctx, Message("opd1_16"), {ctx.sat, t}, FindingKind::Warning);
        return;
    }

    Channel ch = db.channel(slot);
    // Removes what an earlier channel left in the slot. setCas needs this, as it only writes to
    // CAS slots whose id is 0.
    ch.clear();
    const bool upperNew = o.capitalizeNames && o.capitalizeScope == UpperNameScope::UpdatedOrNew;
    writeName(ch, upperNew ? upperWeb(webName) : webName);
    ch.setSatId(int16_t(satId));
    ch.setDeliveryType(std::as_const(db).block(ctx.sat).deliveryType());
    ch.setTpIndex(int16_t(t));
    ch.setServiceId(serviceId);
    ch.setVideopid(videoPid);
    ch.setAudiopid(audioPid);
    const std::string lng = lowerWeb(entry.lng);
    // Only the first three letters are kept, and an empty cell leaves the cleared code as it is.
    if (!lng.empty()) ch.setLanguageCode(1, lng.substr(0, 3));
    ch.setProvider(trimWeb(entry.Prov));
    ch.setIsUsed(1);
    ch.setNameCharSet(charset::kNormal);
    ch.setProviderCharSet(charset::kNewChannelMark);
    ch.setMinage(0);
    Satellite sat = db.satellite(ctx.sat);
    // A status of 0 makes satelliteTexts show the slot as "(deleted)", so gaining a channel brings
    // the satellite back into use.
    sat.setDbStaus(1);
    sat.setIsSatActive(1);
    setCas(ch, entry.caID);
    ch.setTxtpid(uint16_t(integerOrZero(entry.txt)));
    // Reads the modulation from the stored transponder, so writeTransponder must have run for slot
    // t before its channels are merged.
    ch.setServiceType(
        serviceTypeFor(db.transponder(ctx.sat, t).modulation(), entry.videoFormat, tv, radio));
    // Clears only the lowest bit and leaves the other flag bits alone.
    ch.setEditedFlag(ch.editedFlag() & ~1u);

    // Every added channel counts, whichever slot it took.
    db.setChannelCount(channelCount + 1);
    // The slot is written at the old count and then the count grows: a list of 4 gets entry 4 and
    // a count of 5.
    list.setEntry(list.count(), int16_t(slot));
    list.setCount(uint16_t(list.count() + 1));
    UpdateCounters& k = ctx.counters;
    ++k.channelsAdded;
    // Read after setCas, which decides whether the channel counts as crypted or clear.
    const bool crypted = ch.crypted() != 0;
    if (radio) {
        ++k.radioAdded;
        ++(crypted ? k.radioCrypted : k.radioClear);
    } else {
        ++k.tvAdded;
        ++(crypted ? k.tvCrypted : k.tvClear);
    }
}

// Entries are written one by one with no rollback. When an entry is refused, those before it stay
// in the database, stoppedAt holds its index from 0, and the result lines are not logged.
MergeResult mergePage(MergeContext& ctx, const PageExtraction& page, const SatelliteTexts& sat) {
    MergeResult result;
    if (!Database::isSatSlot(ctx.sat)) {
        result.completed = false;
        result.problem = Message("There is no satellite slot %d.", {num(ctx.sat)});
        return result;
    }
    const bool channels = ctx.options.scope == UpdateScope::TpAndChannels;
    // Counts the entries written, for the log text only. The channel groups are picked with e,
    // which also advances over skipped entries and so stays in step with the page.
    int n = 0;
    bool limitMark = false;
    for (size_t e = 0; e < page.eTp.size(); ++e) {
        const TpEntry& entry = page.eTp[e];
        int t = findTransponder(ctx, entry);
        const bool add = t == kNoTransponder;
        if (add) {
            const uint32_t tpCount = ctx.db.block(ctx.sat).tpCount();
            if (tpCount >= uint32_t(kMaxTransponders)) {
                if (!limitMark) {
                    log(ctx,
                        Message("WARNING !! Number of transponder for %s is reached. (%d)",
                                {utf8(std::as_const(ctx.db).satellite(ctx.sat).name()),
                                 num(long(tpCount))}),
                        {ctx.sat}, FindingKind::Warning);
                    limitMark = true;
                }
                // The loop goes on when the satellite is full, because later entries may match
                // slots it already has and can still be updated. The mark keeps the warning to one
                // line.
                continue;
            }
            // A new transponder goes to the slot numbered by the current count, which
            // writeTransponder then raises for the next one.
            t = int(tpCount);
        }
        if (!writeTransponder(ctx, t, add, entry)) {
            result.completed = false;
            result.stoppedAt = int(e);
            result.problem =
                Message("The transponder %s-%s-%s %s of the page has no usable frequency "
                        "or symbol rate; the update of %s stopped there.",
                        {utf8(entry.frq), utf8(entry.pol), utf8(entry.rate), utf8(entry.fec),
                         utf8(sat.name)});
            return result;
        }
        // Read back from the record, so the log shows the stored values and not the page's
        // spelling.
        const TpTexts x = textsOf(ctx.db, ctx.sat, t);
        log(ctx,
            Message(add ? "Add a transponder: %05d-%s-%05d %s (%s)"
                        : "Update transponder: %05d-%s-%05d %s (%s)",
                    lineArgs(x)),
            {ctx.sat, t});
        if (channels) {
            if (!add)
                log(ctx, Message("Check existing channel for transponder #%d...", {num(n + 1)}));
            // The size check covers a page whose last transponder rows have no channel group.
            if (e < page.eList.size()) mergeChannelGroup(ctx, page.eList[e], int(e), t);
        }
        ++n;
    }

    const UpdateCounters& k = ctx.counters;
    const std::string name = utf8(sat.name), key = utf8(sat.key);
    if (k.tvLeftOut)
        log(ctx,
            Message(
                "WARNING !! The TV list is full (%d): %d channel(s) of the page were not added.",
                {num(ctx.db.tvList().capacity()), num(k.tvLeftOut)}),
            {ctx.sat}, FindingKind::Warning);
    if (k.radioLeftOut)
        log(ctx,
            Message("WARNING !! The radio list is full (%d): %d channel(s) of the page were not "
                    "added.",
                    {num(ctx.db.radioList().capacity()), num(k.radioLeftOut)}),
            {ctx.sat}, FindingKind::Warning);
    log(ctx, Message(" "));
    log(ctx, Message("Update is complete. Result for %s (%s)", {name, key}));
    log(ctx, Message("%d transponder(s) verified or updated.", {num(k.tpUpdated)}));
    log(ctx, Message("%d transponder(s) added.", {num(k.tpAdded)}));
    log(ctx, Message("%d channel(s) deplaced", {num(k.channelsMoved)}));
    log(ctx, Message("%d channel(s) duplicated or existing", {num(k.channelsExisting)}));
    log(ctx, Message("%d channel(s) updated", {num(k.channelsUpdated)}));
    log(ctx, Message("%d channel(s) corrupted ignored", {num(k.channelsCorrupted)}));
    log(ctx, Message("%d TV Channel(s) added ", {num(k.tvAdded)}));
    log(ctx, Message("%d TV Clear", {num(k.tvClear)}));
    log(ctx, Message("%d TV Crypted", {num(k.tvCrypted)}));
    log(ctx, Message("%d Radio Channel(s) added", {num(k.radioAdded)}));
    log(ctx, Message("%d Radio Clear", {num(k.radioClear)}));
    log(ctx, Message("%d Radio Crypted", {num(k.radioCrypted)}));
    log(ctx, Message("%d Total Channel(s) successfully added.", {num(k.channelsAdded)}));
    log(ctx, Message(" "));
    if (ctx.options.saveIni)
        log(ctx, Message("File %s is saved in directory SourceHD", {bonusIniFileName(sat.name)}));
    if (ctx.options.saveXml)
        log(ctx, Message("File %s is saved in directory SourceHD", {bonusXmlFileName(sat.name)}));
    // The time is taken after the merge, so together with the start line it shows how long the
    // update took.
    const QTime end = ctx.now();
    log(ctx, Message("[%02dh %02dm %02ds %03dms]  End of update %s (%s)",
                     {num(end.hour()), num(end.minute()), num(end.second()), num(end.msec()), name,
                      key}));
    log(ctx, Message(" "));
    return result;
}

void logReadingSummary(MergeContext& ctx, const PageExtraction& page) {
    const int found = int(page.eTp.size());
    // Runs before the held slots are counted. With foldContiguous its searches may empty slots,
    // and the "Old" figure then gives the number left after folding.
    const int added = countNewTransponders(ctx, page.eTp);
    const int held = heldTransponders(ctx.db, ctx.sat);
    log(ctx, Message("Transponders: Found %d - Old %d - New/Update %d. Channels: Found %d",
                     {num(found), num(held), num(added), num(page.keptChannels)}));
}

} // namespace teshhd::update
