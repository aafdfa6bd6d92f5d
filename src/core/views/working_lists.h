// The working lists of providers, languages and CAS systems that group and filter the views.
#pragma once

#include "database/database.h"

#include <string>
#include <vector>

namespace teshhd {

// Stable sort of Windows-1252 texts compared without regard to case.
void sortNoCase(std::vector<std::string>& texts);

// FillProv: providers of the used channels, one per spelling without regard to case (the
// spelling met first in slot order), sorted. Windows-1252 texts.
struct ProviderLists {
    std::vector<std::string> grouping; // the main list's groups: "UNKNOWN" in its sorted place
    std::vector<std::string> choices;  // the channel editor's choices, without "UNKNOWN"
};
ProviderLists FillProv(const Database& db);

// FillLang: "<ALL>" followed by the 135 language codes.
std::vector<std::string> FillLang();

// FillCAS: the system names of the CAS ids below 0x8000 met in the used channels, sorted.
std::vector<std::string> FillCAS(const Database& db);

} // namespace teshhd
