// The texts that name a satellite in the Internet update: name text, position key, page
// addresses and bonus file names.
#pragma once

#include "database/database.h"

#include <string>
#include <string_view>

namespace teshhd::update {

struct SatelliteTexts {
    std::string name; // the stored name, "(deleted)" for a free slot (Windows-1252)
    std::string key;  // position key: "19.2E", "13E", "0.8W", "0N"
};

// The texts of satellite slot k (empty texts for a slot out of range).
SatelliteTexts satelliteTexts(const Database& db, int k);

// The page of the satellite listing web site for method 0 ("#1 (by default)") or 1 ("#2
// (powerful PC)"), and the seconds the page may take to load.
std::string pageAddress(int method, std::string_view key, std::string_view host);
int pageTimeLimit(int method);

// The bonus file names: the name text without "/" and "°", spaces as "_" (UTF-8).
std::string bonusXmlFileName(std::string_view nameText);
std::string bonusIniFileName(std::string_view nameText);

} // namespace teshhd::update
