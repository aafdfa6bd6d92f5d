/*
 * Builds the texts that name a satellite slot in the log, in the page address and on the bonus
 * files; it only reads the database.
 */
#include "update/satellite_texts.h"

#include "base/cp1252.h"
#include "text/labels.h"
#include "text/site_address.h"

namespace teshhd::update {

namespace {
std::string bonusBaseName(std::string_view nameText) {
    std::string out;
    for (char c : nameText) {
        // The filter works on Windows-1252 bytes, where 0xB0 is the degree sign, so it runs before
        // the conversion: "A/B 19.2°E" gives "AB_19.2E".
        if (c == '/' || uint8_t(c) == 0xB0) continue;
        out.push_back(c == ' ' ? '_' : c);
    }
    return text::cp1252ToUtf8(out);
}
} // namespace

SatelliteTexts satelliteTexts(const Database& db, int k) {
    if (!Database::isSatSlot(k)) return {};
    ConstSatellite sat = db.satellite(k);
    SatelliteTexts t;
    t.name = sat.dbStaus() == 0 ? std::string("(deleted)") : sat.name();
    t.key = text::positionKey(sat.degrees(), sat.westEastFlag());
    return t;
}

std::string pageAddress(int method, std::string_view key, std::string_view host) {
    // A method other than 1 gets the frequency list page, just as pageTimeLimit gives it 26
    // seconds.
    return text::satellitePageAddress(
        host, key, method == 1 ? text::PageMethod::PositionPage : text::PageMethod::FrequencyList);
}

int pageTimeLimit(int method) {
    return method == 1 ? 13 : 26;
}

std::string bonusXmlFileName(std::string_view nameText) {
    return bonusBaseName(nameText) + ".xml";
}
std::string bonusIniFileName(std::string_view nameText) {
    return bonusBaseName(nameText) + ".ini";
}

} // namespace teshhd::update
