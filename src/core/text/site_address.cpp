/*
 * Builds the page address of a satellite from a host, a position key and the chosen page kind.
 */
#include "text/site_address.h"

#include "text/labels.h"

namespace teshhd::text {

std::string positionKey(uint16_t degrees, uint32_t westEastFlag) {
    return positionText(degrees) + directionLetter(westEastFlag);
}

std::string satellitePageAddress(std::string_view host, std::string_view key, PageMethod method) {
    // The host comes without scheme or closing slash, since both are added here; the key is
    // inserted unchanged.
    std::string address = "http://";
    address += host;
    if (method == PageMethod::PositionPage) {
        address += "/pos-";
        address += key;
        address += ".php";
    } else {
        address += "/freqs.php?&pos=";
        address += key;
        address += "&standard=Digital&ordre=freq&filtre=no&aff=list";
    }
    return address;
}

} // namespace teshhd::text
