// Satellite editing: the editor's fields and their validation, adding a satellite into the
// first free slot, deleting a satellite with everything that hangs from it, and exchanging two
// satellites of the table.
#pragma once

#include "document/document.h"
#include "document/outcome.h"
#include "editing/record_stamp.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace teshhd {

// The port lists of one tuner page, as list positions. -1 stands for a list showing no entry
// (a stored value outside the list): validating then keeps the stored value.
struct TunerPorts {
    bool lnbActive = false; // "Activate Port LNB"
    int toneburst = 0;      // "1", "2"
    int diseqc10 = 0;       // "1" ... "4"
    int diseqc11 = 0;       // "1" ... "64"
    int smatv = 0;          // "1", "2"
    int diseqc11Rep = 1;    // "No repeat", "On repeat (default)", "Two repeats"
    int diseqc12Pos = 0;    // "Store", "Go to..."
    bool operator==(const TunerPorts&) const = default;
};

// The satellite editor's fields. Lists hold positions (-1: no entry shown, the stored value
// stays); the typed fields keep their text until validation reads them.
struct SatelliteForm {
    std::string name; // Windows-1252, as typed (validation trims it)
    bool active = false;
    std::string degrees = "0"; // tenths shown with `decimalSeparator`: "19.2", "13"
    int westEastFlag = 0;      // "None", "West", "East"
    int highBand = 0;          // "10600 (recommended)", "10610 "
    std::array<TunerPorts, 2> tuners{};
    // Settings kept once for the whole table.
    int installType = 2;                  // "LOOPTHROUGH", "SAMESAT", "INDEPENDENT"
    std::array<int, 2> controlMode{1, 1}; // "NONE", "CLASSIC", ... "USALS/GOTO X"
    std::array<int, 2> motorMode{0, 0};   // "NONE", "MOTOR", "GOTOX"
    std::array<bool, 2> lnbPower{};
    std::string ifFreq = "0";    // whole number (0..65535)
    std::string ifChannel = "0"; // whole number (0..255)
    char decimalSeparator = '.'; // the locale's
    bool operator==(const SatelliteForm&) const = default;
};

// Control-mode positions and the fields each shows on its tuner page.
enum ControlModePosition {
    kModeNone = 0,
    kModeClassic = 1,
    kModeToneburst = 2,
    kModeDiseqc10 = 3,
    kModeDiseqc11Dth = 4,
    kModeDiseqc11Smatv = 5,
    kModeDiseqc12 = 6,
    kModeUsals = 7,
};
struct TunerFieldsShown {
    bool toneburst = false, diseqc10 = false, diseqc11 = false, smatv = false, diseqc11Rep = false,
         diseqc12Pos = false,
         ifFields = false; // IF Frequency and IF Channel (tuner-1 page only)
    bool operator==(const TunerFieldsShown&) const = default;
};
TunerFieldsShown fieldsShown(int controlModePosition, int tuner);

// Tenths of a degree as the Degrees field shows them: 192 -> "19.2", 130 -> "13".
std::string degreesText(uint16_t tenths, char separator);
// The Degrees field's key filter: returns the character to insert for `typed` ('\b' is
// Backspace), or nothing when the key is dropped. A typed '.' becomes the separator; keys
// typed with Ctrl pass unchanged; digits and Backspace pass; the separator passes only while
// `current` holds none.
std::optional<char> degreesKey(char typed, bool ctrl, std::string_view current, char separator);

// The fields filled from satellite slot s and the table-wide settings.
SatelliteForm readSatelliteForm(const Database& db, int s, char separator);
// The fields offered for a new satellite: defaults, with the LNB power and IF values of the
// table.
SatelliteForm newSatelliteForm(const Database& db, char separator);

// The slot an add fills: the first free slot below satCount, else satCount. 80 or more when
// the table is full.
int newSatelliteSlot(const Database& db);
// Next and Prev of the editor: the nearest satellite in use after or before slot s within
// the satellite range.
std::optional<int> nextSatellite(const Database& db, int s);
std::optional<int> previousSatellite(const Database& db, int s);
// The end of the satellite range: one past the last slot the satellite list shows.
int satelliteRangeEnd(const Database& db);

// Where a validation writes: the satellite shown (edit), or a new satellite (add).
struct SatelliteTarget {
    SatelliteTarget(int slot = -1, bool add = false, RecordStamp stamp = {})
        : slot(slot), add(add), stamp(std::move(stamp)) {}
    int slot; // edit: the satellite shown
    bool add;
    RecordStamp stamp; // the records the editor was filled from (edit: the satellite)
};
struct SatelliteStored {
    Outcome outcome;
    int slot = -1; // the slot written; -1 when refused
};

// What validation would refuse (empty name, unreadable numbers, full table, no satellite).
std::optional<Refusal> checkSatelliteForm(const Database& db, SatelliteTarget target,
                                          const SatelliteForm& form);
// The satellite editor's Validate: stores the fields into the target slot and the table-wide
// settings, or into a new satellite in the first free slot (its transponder block emptied first).
// Nothing is written when a field is refused.
SatelliteStored validateSatellite(Document& doc, SatelliteTarget target, const SatelliteForm& form);

// Deletes satellite d: its channels and transponders, then the satellites above it move down
// one slot with their transponder blocks and channel references; the last slot is freed.
// Refused for a free slot.
Outcome deleteSatellite(Document& doc, int d);

// Exchanges satellite slots a and b with their transponder blocks and channel references;
// each record keeps the satId of its slot, each block the ownerSatId of its slot (blocks that
// hold transponders then name their satellite).
Outcome moveSatellite(Document& doc, int a, int b);

} // namespace teshhd
