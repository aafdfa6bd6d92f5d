// Page addresses of a satellite on the satellite listing web site.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace teshhd::text {

// The English-language host of the listing site, used unless the caller names another.
inline constexpr std::string_view kDefaultSiteHost = "en.kingofsat.net";

// Which page of a satellite the site is asked for (the update method of the wizard).
enum class PageMethod {
    FrequencyList = 0, // "#1 (by default)": the frequency list page
    PositionPage = 1,  // "#2  (powerful PC)": the page of the orbital position
};

// "19.2E": the position text (192 -> 19.2, 130 -> 13) followed by the direction letter.
std::string positionKey(uint16_t degrees, uint32_t westEastFlag);
// "http://" + host + the page of `key` for the method.
std::string satellitePageAddress(std::string_view host, std::string_view key, PageMethod method);

} // namespace teshhd::text
