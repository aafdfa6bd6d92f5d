/*
 * Reads one transponder into form text, checks typed values against the satellite's block and
 * stores them, and removes transponders singly, in full or when unused. Typed numbers go through
 * readNumbers, which the check, the duplicate search and the store share, so they agree on how a
 * text is read. A block's transponders fill the slots below its tpCount and have order entries
 * beside them; an add extends both by one. removeAllTransponders does the bulk deletion and also
 * serves deleteSatellite inside that function's own edit.
 */
#include "editing/transponder_editing.h"

#include "editing/channel_removal.h"
#include "editing/transponder_removal.h"
#include "editing/typed_numbers.h"
#include "text/labels.h"

#include <cstdio>
#include <vector>

namespace teshhd {

using namespace layout;

namespace {

const char* const kDuplicate = "This transponder already exist... \n Ce transpondeur existe "
                               "d\xC3\xA9j\xC3\xA0...\n Esta transpondedor ya est\xC3\xA0 en la "
                               "lista...";
const char* const kBadFrequency =
    "Frequency: \"%s\" is not a frequency in MHz (a number from 0 to 4294967).";
const char* const kBadSymbolRate =
    "Symbol Rate: \"%s\" is not a symbol rate in kS/s (a whole number from 0 to 65535).";
const char* const kGone = "The transponder shown is no longer in the list of this satellite.";

// A list position shown for a stored value, -1 when the list has no such entry.
int position(uint32_t value, int entries) {
    return value < uint32_t(entries) ? int(value) : -1;
}

// The value a list position stores: the position, or the stored value when none is shown.
uint32_t chosen(int position, uint32_t stored) {
    return position >= 0 ? uint32_t(position) : stored;
}

// The duplicate rule compares codes outside their list as 0.
uint32_t normalised(uint32_t code, int entries) {
    return code < uint32_t(entries) ? code : 0;
}

struct ReadNumbers {
    uint64_t kHz = 0; // MHz x 1000, cut toward zero
    uint64_t mhz = 0; // whole MHz
    uint64_t symbolRate = 0;
};

// The typed MHz are scaled by three decimals: "11778.5" gives kHz 11778500 and mhz 11778. Limiting
// kHz to UINT32_MAX makes 4294967 the largest whole frequency accepted. why may be null when the
// caller needs no message.
std::optional<ReadNumbers> readNumbers(const TransponderForm& f, std::optional<Refusal>* why) {
    ReadNumbers n;
    const auto kHz = readScaled(f.frequency, f.decimalSeparator, 3, UINT32_MAX);
    if (!kHz) {
        if (why) *why = Refusal{Message(kBadFrequency, {f.frequency}), "Warning"};
        return std::nullopt;
    }
    // Read with room above 16 bits, so that too large a rate is refused rather than cut.
    const auto rate = readScaled(f.symbolRate, f.decimalSeparator, 0, UINT32_MAX);
    if (!rate || *rate > 0xFFFF) {
        if (why) *why = Refusal{Message(kBadSymbolRate, {f.symbolRate}), "Warning"};
        return std::nullopt;
    }
    n.kHz = *kHz;
    n.mhz = *kHz / 1000;
    n.symbolRate = *rate;
    return n;
}

std::optional<int> duplicateOf(const Database& db, int s, const TransponderForm& f,
                               const ReadNumbers& n, int current) {
    const int count = db.tpLimit(s);
    for (int t = 0; t < count; ++t) {
        ConstTransponder tp = db.transponder(s, t);
        // A form position of -1 takes the stored transponder's own code, so that field then
        // matches whichever transponder it is compared with. The same holds for pol and flag
        // below.
        const uint32_t fec = normalised(chosen(f.fec, tp.fec()), text::kFecLabels);
        const uint32_t pol = normalised(chosen(f.pol, tp.pol()), text::kPolLabels);
        const uint32_t flag =
            normalised(chosen(f.westEastFlag, tp.westEastFlag()), text::kDirectionLabels);
        // The part below one MHz is left out of the comparison: a stored 11778500 equals a typed
        // 11778.
        if (tp.frequency() / 1000 == n.mhz && tp.symbolRate() == n.symbolRate &&
            normalised(tp.fec(), text::kFecLabels) == fec &&
            normalised(tp.pol(), text::kPolLabels) == pol &&
            normalised(tp.westEastFlag(), text::kDirectionLabels) == flag)
            return t == current ? std::nullopt : std::optional<int>(t);
    }
    return std::nullopt;
}

} // namespace

TransponderForm readTransponderForm(const Database& db, int s, int t) {
    TransponderForm f;
    if (!Database::isSatSlot(s) || !Database::isTpSlot(t)) return f;
    ConstTransponder tp = db.transponder(s, t);
    f.frequency = std::to_string(tp.frequency() / 1000);
    f.symbolRate = std::to_string(tp.symbolRate());
    f.fec = position(tp.fec(), text::kFecLabels);
    f.pol = position(tp.pol(), text::kPolLabels);
    f.westEastFlag = position(tp.westEastFlag(), text::kDirectionLabels);
    f.modulation = position(tp.modulation(), text::kModulationLabels);
    f.iffrequency = tp.iffrequency();
    return f;
}

std::string transponderEditorLine(const Database& db, int s, int t) {
    if (!Database::isSatSlot(s) || !Database::isTpSlot(t)) return {};
    ConstTransponder tp = db.transponder(s, t);
    char buf[64];
    // A vertical transponder at 3900000 with symbol rate 27500 and FEC 3/4 gives "03900-V-27500
    // 3/4". The polarisation label must not be empty, because its first character is taken.
    // snprintf cuts the line at 63 characters. The temporary string holding the FEC label lives
    // until the call has finished.
    std::snprintf(buf, sizeof buf, "%05u-%c-%05u   %s", unsigned(tp.frequency() / 1000),
                  text::polLabel(tp.pol())[0], unsigned(tp.symbolRate()),
                  std::string(text::fecLabel(tp.fec())).c_str());
    return buf;
}

std::optional<int> findDuplicateTransponder(const Database& db, int s, const TransponderForm& form,
                                            int current) {
    if (!Database::isSatSlot(s)) return std::nullopt;
    const std::optional<ReadNumbers> n = readNumbers(form, nullptr);
    // Unreadable numbers count as no duplicate here; checkTransponderForm reports them itself
    // before it searches.
    if (!n) return std::nullopt;
    return duplicateOf(db, s, form, *n, current);
}

std::optional<Refusal> checkTransponderForm(const Database& db, TransponderTarget target,
                                            const TransponderForm& form) {
    const int s = target.satellite;
    if (!target.stamp.matches(db)) return staleRecordRefusal().refusal;
    // The steps below index the tables by s, so a satellite that is not in use has to be turned
    // away first.
    if (!db.isSatUsed(s)) return Refusal{"opd1_9", "Information"};
    if (!target.add && (target.slot < 0 || target.slot >= db.tpLimit(s)))
        return Refusal{kGone, "Warning"};
    std::optional<Refusal> why;
    const std::optional<ReadNumbers> n = readNumbers(form, &why);
    if (!n) return why;
    // validateTransponder uses tpCount as the new slot number, so this limit is what keeps that
    // slot inside the block, at 199 or below.
    if (target.add && db.block(s).tpCount() >= uint32_t(kMaxTransponders))
        return Refusal{"opd1_17", "Warning"};
    // An edited transponder may match its own slot; an add passes -1, which equals no slot.
    if (duplicateOf(db, s, form, *n, target.add ? -1 : target.slot))
        return Refusal{kDuplicate, "Warning"};
    return std::nullopt;
}

TransponderStored validateTransponder(Document& doc, TransponderTarget target,
                                      const TransponderForm& form) {
    if (std::optional<Refusal> refused = checkTransponderForm(doc.db(), target, form)) {
        TransponderStored out;
        out.outcome.refusal = std::move(*refused);
        return out;
    }
    // Has a value because checkTransponderForm has just read the same form.
    const ReadNumbers n = *readNumbers(form, nullptr);
    EditScope scope(doc, target.add ? "Add transponder" : "Edit transponder");
    Database& db = scope.db();
    const int s = target.satellite;
    Block block = db.block(s);
    int t = target.slot;
    if (target.add) {
        // With tpCount 3 the new transponder takes slot 3, order entry 3 holds 3, and tpCount
        // becomes 4.
        t = int(block.tpCount());
        db.transponder(s, t).setIsUsed(1);
        const uint32_t owner = block.ownerSatId();
        // The satellite is named in the low 16 bits and the upper half is kept. For a satellite
        // added by validateSatellite this replaces 0xFFFF when its first transponder arrives.
        block.setOwnerSatId((owner & 0xFFFF0000u) | (db.satellite(s).satId() & 0xFFFFu));
        block.setOrder(t, int16_t(t));
        block.setTpCount(uint32_t(t + 1));
    }
    Transponder tp = db.transponder(s, t);
    tp.setIsUsed(1);
    tp.setFrequency(uint32_t(n.kHz));
    tp.setIffrequency(form.iffrequency);
    tp.setSymbolRate(uint16_t(n.symbolRate));
    tp.setFec(chosen(form.fec, tp.fec()));
    tp.setPol(chosen(form.pol, tp.pol()));
    tp.setWestEastFlag(chosen(form.westEastFlag, tp.westEastFlag()));
    tp.setModulation(chosen(form.modulation, tp.modulation()));
    block.data()[8] = 0;
    return {Outcome::changed(Refresh::None), t};
}

Outcome deleteTransponder(Document& doc, int s, int t) {
    if (!doc.db().isSatUsed(s) || t < 0 || t >= doc.db().tpLimit(s)) return {};
    EditScope scope(doc, "Delete transponder");
    removeTransponder(scope.db(), s, t, true);
    SaveFav(scope.db(), scope.favViews(), true);
    return Outcome::changed(Refresh::Transponders | Refresh::MainList | Refresh::Favourites |
                            Refresh::WorkingLists);
}

// Opens no EditScope and leaves the favourite views alone; deleteSatellite and
// deleteAllTransponders do both around this call.
int removeAllTransponders(Database& db, int s) {
    if (!db.isSatUsed(s)) return 0;
    // The channels are listed first and freed afterwards, so the scan does not run over a table
    // that is changing.
    std::vector<int> tuned;
    db.scanChannels([&](int c) {
        if (isChannelOfSatellite(db, c, s)) tuned.push_back(c);
    });
    const int removed = freeChannels(db, tuned);
    Block block = db.block(s);
    // The old count must be read before tpCount is set to 0, since it tells how many records and
    // order entries to clear.
    const int n = db.tpLimit(s);
    for (int t = 0; t < n; ++t) {
        db.transponder(s, t).clear();
        block.setOrder(t, 0);
    }
    block.setTpCount(0);
    return removed;
}

Outcome deleteAllTransponders(Document& doc, int s) {
    if (!doc.db().isSatUsed(s)) return {};
    EditScope scope(doc, "Delete all transponders");
    removeAllTransponders(scope.db(), s);
    // Rows copied into a view and not yet written back survive the rebuild of the views.
    SaveFav(scope.db(), scope.favViews(), true);
    return Outcome::changed(Refresh::All);
}

Outcome deleteEmptyTransponders(Document& doc, int s) {
    if (!doc.db().isSatUsed(s)) return {};
    EditScope scope(doc, "Delete empty transponders");
    Database& db = scope.db();
    int removed = 0;
    // The limit is read again on each turn because removeTransponder shortens the block. With
    // three transponders of which 0 and 1 have no channels, slot 0 is removed twice, t then steps
    // past the one left, and removed ends at 2. A turn either shortens the block or raises t, so
    // the loop ends.
    for (int t = 0; t < db.tpLimit(s);) {
        if (db.transponder(s, t).isUsed() != 0 && !transponderHasChannels(db, s, t)) {
            removeTransponder(db, s, t, false);
            ++removed; // slot t now holds the next transponder: examine it again
        } else {
            ++t;
        }
    }
    Outcome out = Outcome::changed(Refresh::Satellites | Refresh::MainList);
    out.reports.push_back(Message("%s transponder(s) was deleted... ", {std::to_string(removed)}));
    return out;
}

} // namespace teshhd
