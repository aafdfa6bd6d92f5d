// Whether a page of the satellite listing web site lists the satellite being updated.
#pragma once

#include "base/message.h"
#include "database/database.h"
#include "update/page_extraction.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace teshhd::update {

// A position as the page writes it ("28.2°E", "13.0°E", "0.8° W") or as a position key
// ("28.2E", "13E"): tenths of a degree and the direction letter ('E', 'W', 'N').
struct SkyPosition {
    int tenths = 0;
    char direction = 'N';
    bool operator==(const SkyPosition&) const = default;
};
std::optional<SkyPosition> parseSkyPosition(std::string_view text);

// The question to ask before merging a page into satellite `slot` when the page's transponder
// rows name positions and none of them is the satellite's position key: "This page lists
// 28.2°E; the satellite is at 64.6°W. Update it from this page anyway?" (UTF-8). Nothing when
// the page names the satellite's position, or no position at all.
std::optional<Message> positionQuestion(const std::vector<std::string>& pagePositions,
                                        std::string_view satelliteKey);
std::optional<Message> positionQuestion(const PageExtraction& page, const Database& db, int slot);

} // namespace teshhd::update
