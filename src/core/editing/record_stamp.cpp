/*
 * Copies the raw bytes of chosen table records and later compares them with the database, so a
 * caller can tell whether those records changed in between. The static functions build a stamp
 * from parts (section, offset, bytes), and matches() reads the same places again. A slot outside
 * the tables marks the stamp invalid, and an invalid stamp matches nothing. checkSatelliteForm and
 * checkTransponderForm call matches() before their other tests and return staleRecordRefusal()
 * when it fails.
 */
#include "editing/record_stamp.h"

#include <algorithm>

namespace teshhd {

using namespace layout;

namespace {

const std::vector<uint8_t>& section(const Database& db, int s) {
    return s == 0 ? db.satSection() : s == 1 ? db.tpSection() : db.chSection();
}

// Blocks lie one after another, one per satellite slot: slot 3 starts at kBlocksOffset + 3 *
// kBlockSize. The caller has to check s first.
size_t blockOffset(int s) {
    return kBlocksOffset + size_t(s) * kBlockSize;
}

} // namespace

void RecordStamp::add(const Database& db, int sectionIndex, size_t offset, size_t size) {
    const std::vector<uint8_t>& bytes = section(db, sectionIndex);
    parts_.push_back({sectionIndex, offset,
                      std::vector<uint8_t>(bytes.begin() + long(offset),
                                           bytes.begin() + long(offset + size))});
}

RecordStamp RecordStamp::satellite(const Database& db, int s) {
    RecordStamp stamp;
    if (!Database::isSatSlot(s)) {
        stamp.invalid_ = true;
        return stamp;
    }
    stamp.add(db, 0, kSatRecordsOffset + size_t(s) * kSatRecordSize, kSatRecordSize);
    return stamp;
}

// Starts from the satellite's stamp, so a change to either record makes the match fail. A bad t
// leaves the satellite part in place, but invalid_ overrides it.
RecordStamp RecordStamp::transponder(const Database& db, int s, int t) {
    RecordStamp stamp = satellite(db, s);
    if (stamp.invalid_ || !Database::isTpSlot(t)) {
        stamp.invalid_ = true;
        return stamp;
    }
    stamp.add(db, 1, blockOffset(s) + kTpRecordsOffset + size_t(t) * kTpRecordSize,
              kTpRecordSize);
    return stamp;
}

RecordStamp RecordStamp::transponders(const Database& db, int s) {
    RecordStamp stamp = satellite(db, s);
    if (!stamp.invalid_) stamp.add(db, 1, blockOffset(s), kBlockSize);
    return stamp;
}

RecordStamp RecordStamp::channel(const Database& db, int c) {
    RecordStamp stamp;
    if (!Database::isChannelSlot(c)) {
        stamp.invalid_ = true;
        return stamp;
    }
    stamp.add(db, 2, kChRecordsOffset + size_t(c) * kChRecordSize, kChRecordSize);
    return stamp;
}

bool RecordStamp::matches(const Database& db) const {
    if (invalid_) return false;
    return std::all_of(parts_.begin(), parts_.end(), [&](const Part& p) {
        const std::vector<uint8_t>& bytes = section(db, p.section);
        return std::equal(p.bytes.begin(), p.bytes.end(), bytes.begin() + long(p.offset));
    });
}

Outcome staleRecordRefusal() {
    return Outcome::refused("The record this editor shows was changed by another command since "
                            "the editor was filled; nothing was stored. Open the editor again.");
}

} // namespace teshhd
