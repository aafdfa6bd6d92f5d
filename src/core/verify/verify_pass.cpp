#include "verify/verify_pass.h"

#include "base/cp1252.h"
#include "editing/channel_removal.h"
#include "editing/channel_table_order.h"
#include "editing/transponder_removal.h"
#include "text/labels.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace teshhd {

using namespace layout;

namespace {

std::string utf8(std::string_view cp1252) {
    return text::cp1252ToUtf8(cp1252);
}

std::string num(long long v) {
    return std::to_string(v);
}

void log(const VerifyHooks& hooks, Message m, RecordRef r = {}) {
    hooks.pass.log(std::move(m), r);
}

// The record a channel line concerns: the channel, and its satellite and transponder when
// its references name slots.
RecordRef channelRef(const Database& db, int c) {
    RecordRef r;
    r.channel = c;
    if (std::optional<int> s = db.satelliteOf(c)) r.satellite = *s;
    if (std::optional<std::pair<int, int>> t = db.transponderOf(c)) r.transponder = t->second;
    return r;
}

// The name of the satellite a channel refers to; empty when its satId names no slot.
std::string satelliteNameOf(const Database& db, int c) {
    std::optional<int> s = db.satelliteOf(c);
    return s ? utf8(db.satellite(*s).name()) : std::string();
}

// "%05d-%s-%05d %s" of a channel's transponder (MHz, polarisation letter, symbol rate, FEC
// label; out-of-range codes show label 0). A reference outside the tables reads as a free
// transponder.
std::string duplicateTransponderText(const Database& db, int c) {
    uint32_t freq = 0, pol = 0, fec = 0;
    uint16_t symbolRate = 0;
    if (std::optional<std::pair<int, int>> t = db.transponderOf(c)) {
        const ConstTransponder tp = db.transponder(t->first, t->second);
        freq = tp.frequency();
        pol = tp.pol();
        fec = tp.fec();
        symbolRate = tp.symbolRate();
    }
    const std::string_view fecText = text::fecLabel(fec);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%05u-%c-%05u %.*s", unsigned(freq / 1000),
                  text::polLabel(pol)[0], unsigned(symbolRate), int(fecText.size()),
                  fecText.data());
    return buf;
}

// The clean-up's transponder line "%05d-%s-%05d %s (%s)", where an out-of-range polarisation,
// FEC or west/east flag reads "(null)".
std::string cleanupTransponderText(const ConstTransponder& tp) {
    const std::string null = "(null)";
    const std::string pol =
        tp.pol() < uint32_t(text::kPolLabels) ? std::string(1, text::polLabel(tp.pol())[0]) : null;
    const std::string fec =
        tp.fec() < uint32_t(text::kFecLabels) ? std::string(text::fecLabel(tp.fec())) : null;
    const std::string flag = tp.westEastFlag() < uint32_t(text::kDirectionLabels)
                                 ? std::string(1, text::directionLetter(tp.westEastFlag()))
                                 : null;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%05u-", unsigned(tp.frequency() / 1000));
    std::string out = buf;
    out += pol;
    std::snprintf(buf, sizeof buf, "-%05u ", unsigned(tp.symbolRate()));
    out += buf;
    out += fec;
    out += " (";
    out += flag;
    out += ")";
    return out;
}

// Logs the duplicate scan's lines and returns the records it removes, in scan order.
std::vector<int> logDuplicates(const Database& db, const std::vector<DuplicateEvent>& events,
                               const VerifyHooks& hooks) {
    const std::string total = num(kMaxChannels);
    const int top = int(std::min<uint32_t>(db.channelCount(), kMaxChannels - 1));
    // The bar first, so that the label's first repaint shows both.
    hooks.pass.report(top, kMaxChannels);
    hooks.setStatus(Message("Pre-Scan %d/%s", {num(top), total}));
    std::vector<int> victims;
    for (const DuplicateEvent& ev : events) {
        hooks.pass.report(ev.s, kMaxChannels);
        if (hooks.status) hooks.setStatus(Message("Pre-Scan %d/%s", {num(ev.s), total}));
        if (ev.partnerFavourite) {
            const ConstChannel s = db.channel(ev.s);
            log(hooks,
                Message("[%04d] Found channel '%s' in fav [%02d]-Pos: [/%04d] Skip deletion. (%s)",
                        {num(long(victims.size()) + 1), utf8(s.servicename()),
                         num(ev.partnerFavourite->list + 1), num(ev.partnerFavourite->position + 1),
                         satelliteNameOf(db, ev.s)}),
                channelRef(db, ev.u));
        }
        if (ev.victim < 0) continue;
        victims.push_back(ev.victim);
        log(hooks,
            Message("[%04d] Duplicate channel removed: [%s] %s (%s)",
                    {num(long(victims.size())), satelliteNameOf(db, ev.victim),
                     utf8(db.channel(ev.victim).servicename()),
                     duplicateTransponderText(db, ev.victim)}),
            channelRef(db, ev.victim));
    }
    hooks.pass.report(0, kMaxChannels);
    hooks.setStatus(Message("Pre-Scan %d/%s", {num(0), total}));
    return victims;
}

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// The survivors of the checks in the order they are taken over, and the new position of
// every old one (-1: not taken over).
struct Packing {
    std::vector<int> order;
    std::vector<int> newPos = std::vector<int>(kMaxChannels, -1);
};

// Why the checks delete an in-use channel of satellite slot k, or nullptr when it passes.
// The failing check's side effects (a transponder's isUsed cleared) and counters are applied.
const char* failedCheck(Database& db, int k, int c, const VerifyOptions& o, VerifySummary& sum) {
    const Channel ch = db.channel(c);
    const std::string name = ch.servicename();
    const std::string_view trimmedName = text::trimmed(name);
    auto bad = [&](const char* line) {
        ++sum.badRecords;
        return line;
    };
    if (o.enabled(VerifyOptions::kNoName) && (trimmedName.empty() || trimmedName == "."))
        return bad("[%04d: Delete] No name or incorrect name: [%s]");
    if (o.enabled(VerifyOptions::kNoStream) && ch.videopid() == 0 && ch.audiopid() == 0)
        return bad("[%04d: Delete] No stream video and audio: [%s]");
    // A transponder index outside the block is a bad index: with cbv3 off the transponder
    // checks cannot judge it and leave it alone.
    const int t = ch.tpIndex();
    const bool inBlock = Database::isTpSlot(t);
    if (o.enabled(VerifyOptions::kBadTpIndex) && !inBlock)
        return bad("[%04d: Delete] Bad transponder index: [%s]");
    if (inBlock) {
        const Transponder tp = db.transponder(k, t);
        auto badTp = [&](const char* line) {
            tp.setIsUsed(0);
            return bad(line);
        };
        if (o.enabled(VerifyOptions::kBadTpTuning) && tp.frequency() == 0)
            return badTp("[%04d: Delete] Frequency of transponder is incorrect: [%s]");
        if (o.enabled(VerifyOptions::kBadTpTuning) && tp.symbolRate() == 0)
            return badTp("[%04d: Delete] Symbol Rate transponder is incorrect: [%s]");
        if (o.enabled(VerifyOptions::kUnusedTp) && tp.isUsed() == 0)
            return bad("[%04d: Delete] Transponder unused: [%s]");
        if (o.enabled(VerifyOptions::kBadTpCodes) && tp.fec() >= uint32_t(text::kFecLabels))
            return badTp("[%04d: Delete] FEC incorrect: [%s]");
        if (o.enabled(VerifyOptions::kBadTpCodes) && tp.pol() >= uint32_t(text::kPolLabels))
            return badTp("[%04d: Delete] Polarization incorrect: [%s]");
        if (o.enabled(VerifyOptions::kBadTpCodes) &&
            tp.westEastFlag() >= uint32_t(text::kDirectionLabels))
            return badTp("[%04d: Delete] Flag West/East incorrect: [%s]");
    }
    const std::string lower = lowerAscii(trimmedName);
    if (o.enabled(VerifyOptions::kTestNames) && lower.starts_with("test")) {
        ++sum.testChannels;
        return "[%04d: Delete] channel [%s]";
    }
    if (o.enabled(VerifyOptions::kNonameNames) && lower.find("noname") != std::string::npos) {
        ++sum.nonameChannels;
        return "[%04d: Delete] channel [%s]";
    }
    // The clean-up removes every transponder slot below tpCount whose isUsed is 0. A channel
    // that survived the checks on such a slot (cbv5 off) would end up on the transponder that
    // moves into it; it goes here, before the packing, with check 5's line.
    if (inBlock && t < db.tpLimit(k) && db.transponder(k, t).isUsed() == 0)
        return bad("[%04d: Delete] Transponder unused: [%s]");
    return nullptr;
}

// The checks of every satellite slot 0..satCount-1 and the packing order of the survivors.
Packing checkAndPack(Database& db, const VerifyOptions& o, const VerifyHooks& hooks,
                     VerifySummary& sum) {
    Packing p;
    p.order.reserve(kMaxChannels);
    const uint32_t count = db.channelCount();

    // One pass sorts the records: those whose satId is 80 or more (reported in the run of
    // every active satellite), and the others by the 16 bits a satellite's satId is compared
    // with, each group in position order.
    std::vector<int> badSatId;
    std::vector<std::pair<uint16_t, int>> bySatId;
    bySatId.reserve(kMaxChannels);
    for (int c = 0; c < kMaxChannels; ++c) {
        const int16_t satId = db.channel(c).satId();
        if (satId >= kMaxSatellites)
            badSatId.push_back(c);
        else
            bySatId.emplace_back(uint16_t(satId), c);
    }
    std::sort(bySatId.begin(), bySatId.end());

    int handled = 0;
    const int sats = db.satLimit();
    for (int k = 0; k < sats; ++k) {
        const std::string satName = utf8(db.satellite(k).name());
        const RecordRef satRef{k, -1, -1};
        log(hooks, " ", satRef);
        log(hooks, Message("Starting analysis and optimization elements of %s", {satName}), satRef);
        if (db.satellite(k).dbStaus() == 0) {
            log(hooks, Message("Inactif satellite (%s) ", {satName}), satRef);
            log(hooks, Message("Analysis of %s satellite, complete.", {satName}), satRef);
            continue;
        }
        const uint16_t key = uint16_t(db.satellite(k).satId());
        auto own = std::lower_bound(bySatId.begin(), bySatId.end(), std::make_pair(key, 0));
        auto bad = badSatId.begin();
        // Both lists in position order, merged: the records of the satellite and those with a
        // bad satId, as a walk over all positions meets them.
        while (true) {
            const bool ownLeft = own != bySatId.end() && own->first == key;
            const bool badLeft = bad != badSatId.end();
            if (!ownLeft && !badLeft) break;
            if (badLeft && (!ownLeft || *bad < own->second)) {
                const int c = *bad++;
                ++sum.badRecords;
                log(hooks,
                    Message("[%04d: Delete] Bad or no index satellite (%s) attached: [%s]",
                            {num(++sum.deletions), satName, utf8(db.channel(c).servicename())}),
                    RecordRef{k, -1, c});
                continue;
            }
            const int c = (own++)->second;
            // A satellite slot sharing its satId with an earlier one finds these records
            // taken over already; they are not copied twice.
            if (p.newPos[size_t(c)] >= 0) continue;
            if (!db.channel(c).inUse()) {
                ++sum.emptyRecords;
                continue;
            }
            ++handled;
            hooks.pass.report(std::min<long>(handled, long(count)), long(count));
            if (hooks.status)
                hooks.setStatus(Message("Scan channel %d/%d",
                                        {num(c), num(count + uint32_t(sum.emptyRecords))}));
            if (const char* line = failedCheck(db, k, c, o, sum)) {
                log(hooks, Message(line, {num(++sum.deletions), utf8(db.channel(c).servicename())}),
                    channelRef(db, c));
                continue;
            }
            p.newPos[size_t(c)] = int(p.order.size());
            p.order.push_back(c);
        }
        log(hooks, Message("Analysis of %s satellite, complete.", {satName}), satRef);
    }
    return p;
}

void logSummary(const Database& db, const ChannelTableState& table, const VerifySummary& s,
                const VerifyHooks& hooks) {
    const int tv = db.tvList().count();
    const int radio = db.radioList().count();
    const std::vector<Message> lines = {
        " ",
        "Optimization and verification completed.",
        Message("%d empty records moved.", {num(s.emptyRecords)}),
        Message("%d blank records cleaned.", {num(kMaxChannels - long(s.countAfter))}),
        Message("%d  bad records deleted", {num(s.badRecords)}),
        Message("%d  duplicate channels deleted", {num(s.duplicates)}),
        Message("%d  channels 'Test' deleted", {num(s.testChannels)}),
        Message("%d  channels 'Noname SID...' deleted", {num(s.nonameChannels)}),
        Message("Global List before:  %d", {num(s.countBefore)}),
        Message("Global List after :  %d", {num(s.countAfter)}),
        Message("Channels TV       :  %d  - Clear: %d  - Crypted: %d",
                {num(tv), num(table.tvClear), num(table.tvScrambled)}),
        Message("Channels Radio    :  %d  - Clear: %d  - Crypted: %d",
                {num(radio), num(table.radioClear), num(table.radioScrambled)}),
        Message("Total Channels    :  %d", {num(tv + radio)}),
        "opd3_16",
        " ",
    };
    for (const Message& m : lines)
        log(hooks, m);
}

} // namespace

int GoDelBadTp(Database& db, const VerifyHooks& hooks) {
    log(hooks, " ");
    int removed = 0;
    const int sats = db.satLimit();
    for (int s = 0; s < sats; ++s) {
        log(hooks, Message("Starting analysis transponders of %s", {utf8(db.satellite(s).name())}),
            RecordRef{s, -1, -1});
        for (int b = 0; b < db.tpLimit(s);) {
            const ConstTransponder tp = std::as_const(db).transponder(s, b);
            if (tp.isUsed() != 0) {
                ++b;
                continue;
            }
            log(hooks,
                Message("[%d : Delete] Transponder %s",
                        {num(++removed), cleanupTransponderText(tp)}),
                RecordRef{s, b, -1});
            // The slot that moves down into b is examined next.
            removeTransponder(db, s, b, true);
        }
    }
    return removed;
}

VerifySummary verifyPass(VerifyTarget target, const VerifyOptions& options,
                         const VerifyHooks& hooks, DuplicateFinder finder) {
    Database& db = target.db;
    VerifySummary sum;
    sum.countBefore = db.channelCount();
    SaveFav(db, target.favViews, false);
    try {
        if (options.enabled(VerifyOptions::kDuplicates)) {
            // In this pass a duplicate only loses isUsed; the packing leaves it behind.
            const std::vector<int> victims = logDuplicates(db, finder(db, -1), hooks);
            for (int c : victims)
                db.channel(c).setIsUsed(0);
            sum.duplicates = int(victims.size());
            log(hooks, " ");
        }
        const Packing packing = checkAndPack(db, options, hooks, sum);
        reorderChannelTable(db, packing.order);
        sum.transpondersRemoved = GoDelBadTp(db, hooks);
    } catch (...) {
        FillFav(db, target.favViews);
        throw;
    }
    FillFav(db, target.favViews);
    VerifyIntegrity(db, target.table);
    SaveFav(db, target.favViews, false);
    FillFav(db, target.favViews);
    sum.countAfter = db.channelCount();
    logSummary(db, target.table, sum, hooks);
    return sum;
}

int duplicatesPass(VerifyTarget target, int satellite, const VerifyHooks& hooks,
                   DuplicateFinder finder) {
    Database& db = target.db;
    SaveFav(db, target.favViews, false);
    std::vector<int> victims;
    try {
        // A free slot has no channels: none take part.
        if (db.isSatUsed(satellite)) victims = logDuplicates(db, finder(db, satellite), hooks);
        log(hooks, " ");
        if (!victims.empty()) {
            // DeleteItemFromGlobal for each: the same result as one by one.
            freeChannels(db, victims);
            FillFav(db, target.favViews);
        }
    } catch (...) {
        FillFav(db, target.favViews);
        throw;
    }
    log(hooks, Message("%d  duplicate channels deleted", {num(long(victims.size()))}));
    log(hooks, " ");
    return int(victims.size());
}

Outcome optimizeAndVerify(Document& doc, const VerifyOptions& options, const VerifyHooks& hooks,
                          VerifySummary* summary) {
    if (!doc.loaded()) return Outcome::refused("opd1_5");
    EditScope scope(doc, "Optimize and Verify");
    const VerifySummary s =
        verifyPass({scope.db(), scope.favViews(), scope.table()}, options, hooks);
    if (summary) *summary = s;
    return Outcome::changed(Refresh::All);
}

VerifySummary previewOptimizeAndVerify(const Document& doc, const VerifyOptions& options,
                                       const VerifyHooks& hooks) {
    if (!doc.loaded()) return {};
    Database db = doc.db();
    FavouriteViews views = doc.favViews();
    ChannelTableState table = doc.table();
    return verifyPass({db, views, table}, options, hooks);
}

Outcome deleteDuplicateChannels(Document& doc, int satChoice, const VerifyHooks& hooks) {
    if (!doc.loaded()) return Outcome::refused("opd1_5");
    if (!Database::isSatSlot(satChoice - 1)) return Outcome::refused("opd1_6", "Information");
    EditScope scope(doc, "Remove duplicate channels");
    const int removed =
        duplicatesPass({scope.db(), scope.favViews(), scope.table()}, satChoice - 1, hooks);
    return Outcome::changed(
        removed ? Refresh::MainList | Refresh::WorkingLists | Refresh::Favourites : Refresh::None);
}

} // namespace teshhd
