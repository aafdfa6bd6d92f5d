/*
 * Fills the transponder lists and the drop-down for one satellite choice. Choice 0 gives a single
 * "all" line in each and leaves the picker disabled; a higher choice lists the used transponders
 * of slot choice - 1 and enables it. The headers are made last because they count the finished
 * entries.
 */
#include "views/transponder_picker.h"

#include "base/cp1252.h"
#include "text/labels.h"

#include <algorithm>
#include <cstdio>

namespace teshhd {

TransponderPicker buildTransponderPicker(const Database& db, int choice) {
    TransponderPicker p;
    const int s = choice - 1;
    std::string satName;
    if (s < 0) {
        p.entries.push_back({" <All Transponders>", 0});
        p.dropDown.push_back({"All Transponders", "", "", ""});
        p.dropDownHeader = "All Transponders";
    } else {
        // A choice beyond the table has no transponders.
        const int limit = db.tpLimit(s);
        for (int t = 0; t < limit; ++t) {
            ConstTransponder tp = db.transponder(s, t);
            if (!tp.inUse()) continue;
            // The value is the transponder slot t, not the row, so it still points to the right
            // transponder after the sort.
            p.entries.push_back({text::transponderLine(tp), t});
            char mhz[16], sr[16];
            // Integer division drops the remainder and short numbers get leading zeros: a
            // frequency of 3720500 becomes "03720".
            std::snprintf(mhz, sizeof mhz, "%05u", unsigned(tp.frequency() / 1000));
            std::snprintf(sr, sizeof sr, "%05u", unsigned(tp.symbolRate()));
            p.dropDown.push_back({mhz, std::string(text::polLabel(tp.pol())), sr,
                                  std::string(text::fecLabel(tp.fec()))});
        }
        // Only entries is sorted. dropDown stays in slot order, so the same row number can mean
        // different transponders in the two lists.
        std::stable_sort(p.entries.begin(), p.entries.end(),
                         [](const TransponderEntry& a, const TransponderEntry& b) {
                             return a.caption < b.caption;
                         });
        if (Database::isSatSlot(s)) {
            satName = text::cp1252ToUtf8(db.satellite(s).name());
            p.dropDownHeader = "Found " + std::to_string(db.block(s).tpCount()) + " transponder(s)";
        } else {
            p.dropDownHeader = "Found 0 transponder(s)";
        }
        p.enabled = true;
    }
    const std::string n = std::to_string(p.entries.size());
    p.header = n + " transponder(s)";
    p.moveHeader = n + " TP(s) - Sat: " + satName;
    p.satName = satName;
    p.tpChoice = 0;
    return p;
}

} // namespace teshhd
