// The satellite picker's entries and the satellite rows of the update and import panels.
#pragma once

#include "database/database.h"

#include <string>
#include <vector>

namespace teshhd {

// The satellite picker's order: 0 "Sort by default", 1 "Sort by A...Z", 2 "Sort by Position".
enum class SatelliteOrder { Default = 0, Name = 1, Position = 2 };

struct SatelliteEntry {
    std::string caption;   // UTF-8
    std::string secondary; // position and direction letter, "19.2°E"; empty for entry 0
    int value = 0;         // the satellite choice: 0 all satellites, k+1 slot k
};

// A row of the update and import satellite lists: "%s (%s°%s)" and its slot.
struct SatelliteRow {
    std::string caption; // UTF-8
    int slot = 0;
};

struct SatellitePicker {
    std::vector<SatelliteEntry> entries; // "<All Satellites>" (value 0) among them
    std::string header;                  // "<n> satellite(s)"
    std::vector<SatelliteRow> panelRows; // slot order
    int choice = 0;                      // the choice is reset to all satellites
};

// The satellite picker (cbsat): one entry per satellite slot of the range (a free slot reads
// "(deleted)"), sorted by caption in orders 1 and 2 (the value, not the row, decides the choice).
SatellitePicker buildSatellitePicker(const Database& db, SatelliteOrder order);

// Satellite entry texts of slot k.
std::string satellitePositionText(const Database& db, int k); // "19.2°E", UTF-8
std::string satellitePanelCaption(const Database& db,
                                  int k); // "Astra (19.2°E)" with the stored name

} // namespace teshhd
