// The two built-in template containers and the database steps of the new-file command.
#pragma once

#include "database/database.h"

#include <vector>

namespace teshhd {

// The complete container file (header with CRC and three sections) of template
// 0 ("_empty.zcl", older satellite names) or 1 ("_empty2.zcl", updated names).
std::vector<uint8_t> templateContainer(int which);

// Frees every satellite slot below satCount with its transponders; satCount becomes 0.
void emptySatelliteTable(Database& db);

// Empties the transponder tables of the used satellites (the terrestrial plan stays).
void DeleteAllNewTp(Database& db);

} // namespace teshhd
