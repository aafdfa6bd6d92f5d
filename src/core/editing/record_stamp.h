// The records an editor was filled from, kept as their bytes: a validation writes only while
// they still hold the same bytes, so an editor never writes into a record that another command
// has moved, replaced or removed since.
#pragma once

#include "database/database.h"
#include "document/outcome.h"

#include <cstdint>
#include <vector>

namespace teshhd {

class RecordStamp {
  public:
    // No records: nothing is checked (callers that fill and validate in one go).
    RecordStamp() = default;
    static RecordStamp satellite(const Database& db, int s);
    // Satellite s and its transponder t.
    static RecordStamp transponder(const Database& db, int s, int t);
    // Satellite s and its whole transponder block: the transponders an add panel lists.
    static RecordStamp transponders(const Database& db, int s);
    static RecordStamp channel(const Database& db, int c);

    bool empty() const { return parts_.empty() && !invalid_; }
    // The stamped records hold the same bytes (always true for an empty stamp; never for a
    // stamp of a slot outside the tables).
    bool matches(const Database& db) const;

  private:
    struct Part {
        int section = 0; // 0 satellites, 1 transponders, 2 channels
        size_t offset = 0;
        std::vector<uint8_t> bytes;
    };
    void add(const Database& db, int section, size_t offset, size_t size);

    std::vector<Part> parts_;
    bool invalid_ = false;
};

// The refusal of a validation whose records changed since the editor was filled.
Outcome staleRecordRefusal();

} // namespace teshhd
