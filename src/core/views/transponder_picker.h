// The transponder pickers of a satellite choice: the lists cbtp_, cbtp2_ and the drop-down cbtp.
#pragma once

#include "database/database.h"

#include <array>
#include <string>
#include <vector>

namespace teshhd {

struct TransponderEntry {
    std::string caption; // the transponder line, UTF-8
    int value = 0;       // transponder slot
};

struct TransponderPicker {
    std::vector<TransponderEntry> entries;            // cbtp_ and cbtp2_, sorted by caption
    std::string header;                               // cbtp_: "<n> transponder(s)"
    std::string moveHeader;                           // cbtp2_: "<n> TP(s) - Sat: <name>"
    std::string satName;                              // the chosen satellite's name, UTF-8
    std::vector<std::array<std::string, 4>> dropDown; // cbtp rows: MHz, pol, symbol rate, FEC
    std::string dropDownHeader; // "All Transponders" / "Found <n> transponder(s)"
    bool enabled = false;       // a satellite is chosen: cbtp enabled, cbtp_ shown
    int tpChoice = 0;           // the transponder choice after the change
};

// The pickers for satellite choice `choice` (0 all satellites, k+1 slot k).
TransponderPicker buildTransponderPicker(const Database& db, int choice);

} // namespace teshhd
