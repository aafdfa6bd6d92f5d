/*
 * Collects the provider, language and CAS names that the views group and filter by. The provider
 * and CAS lists come from a scan of the channels with duplicates dropped, the language list from a
 * fixed table. All of them are ordered by sortNoCase.
 */
#include "views/working_lists.h"

#include "base/cp1252.h"
#include "text/labels.h"

#include <algorithm>
#include <unordered_set>

namespace teshhd {

void sortNoCase(std::vector<std::string>& texts) {
    std::stable_sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) {
        return text::compareNoCaseCp1252(a, b) < 0;
    });
}

ProviderLists FillProv(const Database& db) {
    ProviderLists out;
    std::unordered_set<std::string> seen; // upper-cased spellings
    db.scanChannels([&](int c) {
        std::string provider = db.channel(c).provider();
        if (provider.empty()) return;
        // The upper-cased form is the key and the spelling as met is kept: "Alpha" followed by
        // "ALPHA" leaves only "Alpha".
        if (seen.insert(text::upperCp1252(provider)).second) out.choices.push_back(provider);
    });
    sortNoCase(out.choices);
    out.grouping = out.choices;
    // Added to the copy only, then sorted again so that it takes its alphabetical place.
    out.grouping.push_back("UNKNOWN");
    sortNoCase(out.grouping);
    return out;
}

std::vector<std::string> FillLang() {
    std::vector<std::string> out;
    out.reserve(text::kLanguageCodes.size() + 1);
    out.push_back("<ALL>");
    for (std::string_view code : text::kLanguageCodes) out.emplace_back(code);
    sortNoCase(out);
    return out;
}

std::vector<std::string> FillCAS(const Database& db) {
    std::vector<std::string> out;
    db.scanChannels([&](int c) {
        ConstChannel ch = db.channel(c);
        for (int i = 0; i < ConstChannel::kCasSlots; ++i) {
            uint16_t id = ch.casId(i);
            if (!text::isGroupedCasId(id)) continue;
            std::string name(text::casSystemName(id));
            // Compared by name, not by id, so two ids with the same system name give one entry.
            if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
        }
    });
    sortNoCase(out);
    return out;
}

} // namespace teshhd
