/*
 * Fills the satellite editor's form from the database tables, checks it and stores it, and adds,
 * deletes and swaps satellite slots. List codes pass through position() on the way into the form
 * and through chosen() on the way back, so a stored code outside its list survives an edit.
 * validateSatellite runs checkSatelliteForm before it opens an EditScope, hence a refused form
 * writes nothing. A slot number ties together a satellite's record, its transponder block and the
 * satId of its channels, so delete and move must update the three together.
 */
#include "editing/satellite_editing.h"

#include "database/char_sets.h"
#include "editing/transponder_editing.h"
#include "editing/typed_numbers.h"

#include <algorithm>
#include <cstring>

namespace teshhd {

using namespace layout;

namespace {

constexpr uint32_t kFreqLo = 9750000;
constexpr uint32_t kFreqHiBands[2] = {10600000, 10610000};

const char* const kBadDegrees =
    "Degrees: \"%s\" is not an orbital position in degrees (for example 19%s2, at most 6553%s5).";
const char* const kBadIfFreq = "IF Frequency: \"%s\" is not a whole number from 0 to 65535.";
const char* const kBadIfChannel = "IF Channel: \"%s\" is not a whole number from 0 to 255.";

// A negative code converted to uint32_t becomes very large and so falls outside as well. With 3
// entries, 0 to 2 stay as they are and 3 gives -1.
int position(uint32_t value, int entries) {
    return value < uint32_t(entries) ? int(value) : -1;
}

template <typename T> T chosen(int position, T stored) {
    return position >= 0 ? T(position) : stored;
}

std::string trimmedName(const std::string& s) {
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

TunerPorts readPorts(const ConstSatellite& sat, int tuner) {
    TunerPorts p;
    if (tuner == 0) {
        p.lnbActive = sat.isLnbCfgActive() != 0;
        p.toneburst = position(sat.toneburstId(), 2);
        p.diseqc10 = position(sat.diseqc10Id(), 4);
        p.diseqc11 = position(sat.diseqc11Id(), 64);
        p.smatv = position(sat.SMATV(), 2);
        p.diseqc11Rep = position(sat.diseqc11Rep(), 3);
        p.diseqc12Pos = position(sat.diseqc12Pos(), 2);
    } else {
        p.lnbActive = sat.isLnbCfgActive2() != 0;
        p.toneburst = position(sat.toneburstId2(), 2);
        p.diseqc10 = position(sat.diseqc10Id2(), 4);
        p.diseqc11 = position(sat.diseqc11Id2(), 64);
        p.smatv = position(sat.SMATV2(), 2);
        p.diseqc11Rep = position(sat.diseqc11Rep2(), 3);
        p.diseqc12Pos = position(sat.diseqc12Pos2(), 2);
    }
    return p;
}

// Satellite is passed by value, but its setters write into the database record, so nothing has to
// be copied back. Positions are not checked against the list sizes here; they must keep to the
// ranges readPorts uses.
void storePorts(Satellite sat, int tuner, const TunerPorts& p) {
    if (tuner == 0) {
        sat.setIsLnbCfgActive(p.lnbActive ? 1 : 0);
        sat.setToneburstId(chosen(p.toneburst, sat.toneburstId()));
        sat.setDiseqc10Id(chosen(p.diseqc10, sat.diseqc10Id()));
        sat.setDiseqc11Id(chosen(p.diseqc11, sat.diseqc11Id()));
        sat.setSMATV(chosen(p.smatv, sat.SMATV()));
        sat.setDiseqc11Rep(chosen(p.diseqc11Rep, sat.diseqc11Rep()));
        sat.setDiseqc12Pos(chosen(p.diseqc12Pos, sat.diseqc12Pos()));
    } else {
        sat.setIsLnbCfgActive2(p.lnbActive ? 1 : 0);
        sat.setToneburstId2(chosen(p.toneburst, sat.toneburstId2()));
        sat.setDiseqc10Id2(chosen(p.diseqc10, sat.diseqc10Id2()));
        sat.setDiseqc11Id2(chosen(p.diseqc11, sat.diseqc11Id2()));
        sat.setSMATV2(chosen(p.smatv, sat.SMATV2()));
        sat.setDiseqc11Rep2(chosen(p.diseqc11Rep, sat.diseqc11Rep2()));
        sat.setDiseqc12Pos2(chosen(p.diseqc12Pos, sat.diseqc12Pos2()));
    }
}

// The block's ownerSatId names satellite k in its low 16 bits; the upper 16 bits stay.
void setOwner(Block block, uint32_t satId) {
    // An owner of 0x00010004 given satId 7 becomes 0x00010007.
    block.setOwnerSatId((block.ownerSatId() & 0xFFFF0000u) | (satId & 0xFFFFu));
}

// Copies block `from` over block `to` whole, except the ownerSatId, which stays with its slot.
void copyBlockContents(Database& db, int from, int to) {
    const uint8_t* src = db.block(from).data();
    uint8_t* dst = db.block(to).data();
    // ownerSatId fills bytes 4 to 7, so the copy runs in two pieces around it. memcpy does not
    // allow overlap: from and to must be different blocks.
    std::memcpy(dst, src, 4);
    std::memcpy(dst + 8, src + 8, kBlockSize - 8);
}

void swapBlockContents(Database& db, int a, int b) {
    uint8_t* p = db.block(a).data();
    uint8_t* q = db.block(b).data();
    std::swap_ranges(p, p + 4, q);
    std::swap_ranges(p + 8, p + kBlockSize, q + 8);
}

// After a move or delete: a rewritten block that holds transponders names its satellite.
void nameOwner(Database& db, int k) {
    // An empty block keeps the owner it has, such as the 0xFFFF that validateSatellite gives a new
    // satellite. The satellite's satId must be set before this call, since that is the value
    // copied.
    if (db.block(k).tpCount() > 0) setOwner(db.block(k), db.satellite(k).satId());
}

} // namespace

// Modes 0, 1 and 7 show none of these fields. Mode 5 shows smatv and diseqc11Rep on both tuner
// pages, but the IF fields on tuner 0 alone.
TunerFieldsShown fieldsShown(int mode, int tuner) {
    TunerFieldsShown f;
    f.toneburst = mode == kModeToneburst;
    f.diseqc10 = mode == kModeDiseqc10;
    f.diseqc11 = mode == kModeDiseqc11Dth;
    f.smatv = mode == kModeDiseqc11Smatv;
    f.diseqc11Rep = mode == kModeDiseqc11Dth || mode == kModeDiseqc11Smatv;
    f.diseqc12Pos = mode == kModeDiseqc12;
    f.ifFields = tuner == 0 && mode == kModeDiseqc11Smatv;
    return f;
}

std::string degreesText(uint16_t tenths, char separator) {
    std::string s = std::to_string(tenths / 10);
    if (tenths % 10 != 0) {
        s += separator;
        s += char('0' + tenths % 10);
    }
    return s;
}

std::optional<char> degreesKey(char typed, bool ctrl, std::string_view current, char separator) {
    if (typed == '.') typed = separator;
    if (ctrl) return typed;
    if ((typed >= '0' && typed <= '9') || typed == '\b') return typed;
    // A second separator is dropped: with ',' as separator and "19,2" in the field, a typed '.'
    // turns into ',' and is ignored.
    if (typed == separator && current.find(separator) == std::string_view::npos) return typed;
    return std::nullopt;
}

SatelliteForm readSatelliteForm(const Database& db, int s, char separator) {
    SatelliteForm f;
    f.decimalSeparator = separator;
    if (!Database::isSatSlot(s)) return f;
    ConstSatellite sat = db.satellite(s);
    f.name = sat.name();
    f.active = sat.isSatActive() != 0;
    f.degrees = degreesText(sat.degrees(), separator);
    f.westEastFlag = position(sat.westEastFlag(), 3);
    // The last three digits are ignored: 10600000 to 10600999 show entry 0. Other values show
    // entry 1, which validating stores as 10610000.
    f.highBand = sat.freqHi() / 1000 == 10600 ? 0 : 1;
    for (int tuner = 0; tuner < 2; ++tuner) {
        f.tuners[size_t(tuner)] = readPorts(sat, tuner);
        // Modes are stored one below their list position: -1 shows entry 0, 6 shows entry 7, and 7
        // falls outside the eight entries. The sum is made in 64 bits so that a value at the top
        // of the 32-bit range cannot overflow.
        f.controlMode[size_t(tuner)] = position(uint32_t(int64_t(db.controlMode(tuner)) + 1), 8);
        f.motorMode[size_t(tuner)] = position(db.motorMode(tuner), 3);
        f.lnbPower[size_t(tuner)] = db.lnbPwr(tuner) != 0;
    }
    f.installType = position(db.installType(), 3);
    f.ifFreq = std::to_string(db.ifFreq());
    f.ifChannel = std::to_string(db.ifchannel());
    return f;
}

// An add stores the LNB power and IF values into the table-wide settings too, so a form left at
// the defaults would reset them to off and 0.
SatelliteForm newSatelliteForm(const Database& db, char separator) {
    SatelliteForm f;
    f.decimalSeparator = separator;
    for (int tuner = 0; tuner < 2; ++tuner)
        f.lnbPower[size_t(tuner)] = db.lnbPwr(tuner) != 0;
    f.ifFreq = std::to_string(db.ifFreq());
    f.ifChannel = std::to_string(db.ifchannel());
    return f;
}

// With a limit of 5 and slot 2 free the result is 2; with none free it is 5. It can reach
// kMaxSatellites, which is no valid slot, so compare it before use as checkSatelliteForm does.
int newSatelliteSlot(const Database& db) {
    const int count = db.satLimit();
    for (int k = 0; k < count; ++k)
        if (db.satellite(k).dbStaus() == 0) return k;
    return count;
}

int satelliteRangeEnd(const Database& db) {
    int end = 0;
    db.scanSatelliteRange([&](int k, bool) { end = k + 1; });
    return end;
}

std::optional<int> nextSatellite(const Database& db, int s) {
    const int end = satelliteRangeEnd(db);
    // Clamped at 0 so that a negative s starts the search at the first slot.
    for (int k = std::max(s + 1, 0); k < end; ++k)
        if (db.satellite(k).dbStaus() != 0) return k;
    return std::nullopt;
}

std::optional<int> previousSatellite(const Database& db, int s) {
    for (int k = std::min(s, kMaxSatellites) - 1; k >= 0; --k)
        if (db.satellite(k).dbStaus() != 0) return k;
    return std::nullopt;
}

std::optional<Refusal> checkSatelliteForm(const Database& db, SatelliteTarget target,
                                          const SatelliteForm& form) {
    if (!target.stamp.matches(db)) return staleRecordRefusal().refusal;
    if (trimmedName(form.name).empty()) return Refusal{"opd1_7", "Warning"};
    if (target.add) {
        if (newSatelliteSlot(db) >= kMaxSatellites) return Refusal{"opd1_8", "Warning"};
    } else if (!db.isSatUsed(target.slot)) {
        // A free slot is no satellite to edit: filling it is the add's work.
        return Refusal{"opd1_6", "Information"};
    }
    const std::string sep(1, form.decimalSeparator);
    // One decimal is kept and the result counts tenths: "19.2" reads as 192, and the limit 65535
    // stands for 6553.5 degrees.
    if (!readScaled(form.degrees, form.decimalSeparator, 1, 0xFFFF))
        return Refusal{Message(kBadDegrees, {form.degrees, sep, sep}), "Warning"};
    if (!readWhole(form.ifFreq, 0xFFFF))
        return Refusal{Message(kBadIfFreq, {form.ifFreq}), "Warning"};
    if (!readWhole(form.ifChannel, 0xFF))
        return Refusal{Message(kBadIfChannel, {form.ifChannel}), "Warning"};
    return std::nullopt;
}

SatelliteStored validateSatellite(Document& doc, SatelliteTarget target,
                                  const SatelliteForm& form) {
    if (std::optional<Refusal> refused = checkSatelliteForm(doc.db(), target, form)) {
        SatelliteStored out;
        out.outcome.refusal = std::move(*refused);
        return out;
    }
    EditScope scope(doc, target.add ? "Add satellite" : "Edit satellite");
    Database& db = scope.db();
    const int s = target.add ? newSatelliteSlot(db) : target.slot;
    Satellite sat = db.satellite(s);
    if (target.add) {
        // satCount counts the slots in use: filling a free slot adds one, wherever it lies.
        db.setSatCount(int16_t(db.satLimit() + 1));
        Block block = db.block(s);
        block.setTpCount(0);
        for (int t = 0; t < kMaxTransponders; ++t) {
            Transponder tp = db.transponder(s, t);
            tp.setIsUsed(0);
            tp.setTptsId(0xFFFF);
        }
        // The low half stays 0xFFFF until validateTransponder adds the first transponder and
        // writes the satId there.
        setOwner(block, 0xFFFF);
    }
    sat.setFreqLo(kFreqLo);
    sat.setFreqHi(kFreqHiBands[form.highBand == 1 ? 1 : 0]);
    sat.setSatId(uint32_t(s));
    sat.setName(trimmedName(form.name));
    sat.setIsSatActive(form.active ? 1 : 0);
    for (int tuner = 0; tuner < 2; ++tuner) {
        storePorts(sat, tuner, form.tuners[size_t(tuner)]);
        const int mode = form.controlMode[size_t(tuner)];
        // Reverses the shift made in readSatelliteForm; a position of -1 leaves the stored mode
        // alone.
        if (mode >= 0) db.setControlMode(tuner, mode - 1);
        db.setMotorMode(tuner, chosen(form.motorMode[size_t(tuner)], db.motorMode(tuner)));
        db.setLnbPwr(tuner, form.lnbPower[size_t(tuner)] ? 1 : 0);
    }
    // This dereference, like those of the IF values below, relies on checkSatelliteForm having
    // accepted the same text with the same limits. Change the limits in both places together,
    // because dereferencing an empty optional is undefined.
    sat.setDegrees(uint16_t(*readScaled(form.degrees, form.decimalSeparator, 1, 0xFFFF)));
    sat.setWestEastFlag(chosen(form.westEastFlag, sat.westEastFlag()));
    db.setInstallType(chosen(form.installType, db.installType()));
    db.setIfchannel(uint8_t(*readWhole(form.ifChannel, 0xFF)));
    db.setIfFreq(uint16_t(*readWhole(form.ifFreq, 0xFFFF)));
    // A nonzero dbStaus marks the slot as taken; without it a later add could pick this slot
    // again.
    sat.setDbStaus(1);
    sat.setNameCharSet(charset::kNormal);
    return {Outcome::changed(Refresh::None), s};
}

Outcome deleteSatellite(Document& doc, int d) {
    if (!doc.db().isSatUsed(d)) return Outcome::refused("opd1_9", "Information");
    EditScope scope(doc, "Delete satellite");
    Database& db = scope.db();
    // Must come before the shift: it looks up channels by slot d, which afterwards belongs to the
    // next satellite, and it does nothing unless d is still in use.
    removeAllTransponders(db, d);

    // Slots d+1 .. end-1 move down one; slots from `end` on (behind free slots inside the
    // range) keep their place, and so do the channels that refer to them.
    const int end = std::max(db.satLimit(), d + 1);
    // Runs upwards so that each slot is read before it is overwritten. copyFrom brings the
    // neighbour's satId along, which is why it is set to k again.
    for (int k = d; k + 1 < end; ++k) {
        db.satellite(k).copyFrom(db.satellite(k + 1));
        db.satellite(k).setSatId(uint32_t(k));
        copyBlockContents(db, k + 1, k);
    }
    const int last = end - 1;
    db.satellite(last).clear();
    Block freed = db.block(last);
    for (int i = 0; i < kMaxTransponders; ++i) {
        db.transponder(last, i).clear();
        freed.setOrder(i, 0);
    }
    freed.setTpCount(0);
    // The copies left ownerSatId in place, so a block that was empty before may now hold
    // transponders while its owner still reads 0xFFFF.
    for (int k = d; k < last; ++k)
        nameOwner(db, k);
    db.setSatCount(int16_t(std::max(db.satLimit() - 1, 0)));

    db.scanChannels([&](int c) {
        Channel ch = db.channel(c);
        // In the case above, channels with satId 2 and 3 now carry 1 and 2.
        if (ch.satId() > d && ch.satId() < end) ch.setSatId(int16_t(ch.satId() - 1));
    });
    SaveFav(db, scope.favViews(), true);
    return Outcome::changed(Refresh::Satellites | Refresh::MainList | Refresh::Favourites |
                            Refresh::WorkingLists);
}

Outcome moveSatellite(Document& doc, int a, int b) {
    if (!Database::isSatSlot(a) || !Database::isSatSlot(b) || a == b) return {};
    EditScope scope(doc, "Move satellite");
    Database& db = scope.db();
    swapBlockContents(db, a, b);
    db.scanChannels([&](int c) {
        Channel ch = db.channel(c);
        // Both directions are handled in one pass: changing a to b first and then b to a in a
        // second pass would send the first group back.
        if (ch.satId() == a)
            ch.setSatId(int16_t(b));
        else if (ch.satId() == b)
            ch.setSatId(int16_t(a));
    });
    uint8_t* p = db.satellite(a).data();
    std::swap_ranges(p, p + kSatRecordSize, db.satellite(b).data());
    // The swap exchanged the satIds as well; they must match their slots again before nameOwner
    // copies them into the blocks.
    db.satellite(a).setSatId(uint32_t(a));
    db.satellite(b).setSatId(uint32_t(b));
    nameOwner(db, a);
    nameOwner(db, b);
    return Outcome::changed(Refresh::Satellites | Refresh::MainList);
}

} // namespace teshhd
