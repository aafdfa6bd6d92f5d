/*
 * Builds the satellite picker's entries and the satellite rows of other panels from the slots of
 * the database. Texts stay in Windows-1252 while they are put together and sorted, and become
 * UTF-8 on the way out. Each entry carries its slot in its value, so sorting does not break the
 * link to the satellite.
 */
#include "views/satellite_picker.h"

#include "base/cp1252.h"
#include "text/labels.h"
#include "views/working_lists.h"

#include <algorithm>

namespace teshhd {

namespace {

// Position and letter in Windows-1252 ("°" is one byte there, so captions sort as text).
std::string positionCp1252(const ConstSatellite& sat) {
    return text::positionText(sat.degrees()) + "\xB0" + text::directionLetter(sat.westEastFlag());
}

} // namespace

std::string satellitePositionText(const Database& db, int k) {
    if (!Database::isSatSlot(k)) return {};
    return text::cp1252ToUtf8(positionCp1252(db.satellite(k)));
}

std::string satellitePanelCaption(const Database& db, int k) {
    if (!Database::isSatSlot(k)) return {};
    ConstSatellite sat = db.satellite(k);
    return text::cp1252ToUtf8(sat.name() + " (" + positionCp1252(sat) + ")");
}

SatellitePicker buildSatellitePicker(const Database& db, SatelliteOrder order) {
    SatellitePicker picker;
    // An entry before conversion; the sort below compares Windows-1252 bytes, so UTF-8 captions
    // would not suit it.
    struct Raw {
        std::string caption; // Windows-1252
        std::string secondary;
        int value;
    };
    std::vector<Raw> raw{{"<All Satellites>", "", 0}};
    db.scanSatelliteRange([&](int k, bool used) {
        ConstSatellite sat = db.satellite(k);
        const std::string name = used ? sat.name() : std::string("(deleted)");
        const std::string pos = positionCp1252(sat);
        std::string caption =
            order == SatelliteOrder::Position ? "(" + pos + ") " + name : name + " (" + pos + ")";
        // Slot 4 gets value 5, because 0 is taken by "<All Satellites>".
        raw.push_back({std::move(caption), pos, k + 1});
        // Panel rows use the stored name even for a slot whose entry reads "(deleted)", and they
        // are not sorted.
        picker.panelRows.push_back({satellitePanelCaption(db, k), k});
    });
    // The first raw entry is "<All Satellites>", hence the minus one.
    picker.header = std::to_string(raw.size() - 1) + " satellite(s)";
    if (order != SatelliteOrder::Default) {
        std::stable_sort(raw.begin(), raw.end(), [](const Raw& a, const Raw& b) {
            return text::compareNoCaseCp1252(a.caption, b.caption) < 0;
        });
    }
    for (Raw& r : raw)
        picker.entries.push_back(
            {text::cp1252ToUtf8(r.caption), text::cp1252ToUtf8(r.secondary), r.value});
    return picker;
}

} // namespace teshhd
