// Transponder editing: the editor's fields with the duplicate rule and their validation,
// adding a transponder, and deleting one, all or the unused transponders of a satellite.
#pragma once

#include "document/document.h"
#include "document/outcome.h"
#include "editing/record_stamp.h"

#include <optional>
#include <string>

namespace teshhd {

// The transponder editor's fields. Lists hold positions (-1: no entry shown, the stored value
// stays); the typed fields keep their text until validation reads them.
struct TransponderForm {
    std::string frequency = "0";  // MHz as typed
    std::string symbolRate = "0"; // kS/s as typed
    int fec = 0;                  // "NONE", "1/4" ... "AUTO"
    int pol = 0;                  // "HOR", "VER", "LEFT", "RIGHT"
    int westEastFlag = 0;         // "None", "West", "East"
    int modulation = 0;           // "NONE", "QPSK" ... "AUTO"
    uint32_t iffrequency = 0;     // the hidden field, written back as read
    char decimalSeparator = '.';  // the locale's
    bool operator==(const TransponderForm&) const = default;
};

// The fields filled from transponder slot t of satellite s.
TransponderForm readTransponderForm(const Database& db, int s, int t);
// "%05d-%s-%05d   %s": MHz, polarisation letter, symbol rate, FEC label (the editor's
// caption line and the channel editor's transponder list).
std::string transponderEditorLine(const Database& db, int s, int t);

// The duplicate rule: the first stored transponder of satellite s (slots 0 to tpCount-1)
// with the same whole MHz, symbol rate, FEC, polarisation and direction as the form. It is no
// duplicate when that slot is `current` (pass -1 for a new transponder: any match is one).
// Nothing when the form's numbers are unreadable.
std::optional<int> findDuplicateTransponder(const Database& db, int s, const TransponderForm& form,
                                            int current);

// Where a validation writes: the transponder shown (edit) or a new one behind the last (add).
struct TransponderTarget {
    TransponderTarget(int satellite = -1, int slot = -1, bool add = false, RecordStamp stamp = {})
        : satellite(satellite), slot(slot), add(add), stamp(std::move(stamp)) {}
    int satellite;
    int slot; // edit: the transponder shown
    bool add;
    RecordStamp stamp; // the records the editor was filled from (the satellite, the transponder)
};
struct TransponderStored {
    Outcome outcome;
    int slot = -1; // the slot written; -1 when refused
};

// What validation would refuse: no satellite, unreadable or oversized numbers, a full block
// (200 transponders), a duplicate (the trilingual warning).
std::optional<Refusal> checkTransponderForm(const Database& db, TransponderTarget target,
                                            const TransponderForm& form);
// The transponder editor's Validate after its confirmation: stores the fields (a new transponder
// takes slot tpCount and the next order position). Nothing is written when refused.
TransponderStored validateTransponder(Document& doc, TransponderTarget target,
                                      const TransponderForm& form);

// Deletes transponder slot t of satellite s with its channels (nothing when t is no slot of
// the block).
Outcome deleteTransponder(Document& doc, int s, int t);

// The silent form of deleting all transponders: removes the channels of satellite s and
// empties its block (tpCount 0, records and order entries up to the old count zeroed;
// ownerSatId kept). Nothing happens for a free slot. Returns the channels removed.
int removeAllTransponders(Database& db, int s);
// "Delete all transponders": the silent form, then the favourite views written back (so rows
// not yet written back are kept) and rebuilt.
Outcome deleteAllTransponders(Document& doc, int s);

// "Delete empty transponders": removes every transponder of satellite s in use that no channel
// refers to; the note gives their number ("2 transponder(s) was deleted... ").
Outcome deleteEmptyTransponders(Document& doc, int s);

} // namespace teshhd
