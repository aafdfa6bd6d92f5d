// What the update fuzz targets share: the small database they merge pages into, and the
// invariants of a page's extraction and of the database after its merge.
#pragma once

#include "update/satellite_update.h"

namespace teshhd::fuzz {

// Satellite 0 at 28.2 East with four transponders (two of them 1 MHz apart) and channels on
// them, rebuilt so that its lists and counters are consistent.
Database makeUpdateBase();

// One group per entry, ordinals counting entries and kept rows, whole frequencies, kept rows
// TV or radio, PIDs of at most four characters, the reading's limits, positions named once,
// the frames of both bonus texts.
void checkPageExtraction(const update::PageExtraction& x);

// After a merge into satellite 0 of the base: tpCount and tpOrder within the block, channels
// on the satellite below tpCount, channelCount counting the in-use channels, the TV and radio
// lists grown by the channels added and naming them once, the counters adding up.
void checkMergedDatabase(const Database& db, int tvBefore, int radioBefore,
                         const update::UpdateCounters& k);

// Puts back what a merge into satellite 0 may have written (the satellite record, block 0, the
// channel slots below channelCount, the counts and order lists); every 256th call checks that
// the whole database equals the base again.
void restoreUpdateBase(Database& db, const Database& base);

} // namespace teshhd::fuzz
