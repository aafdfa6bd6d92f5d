/*
 * Turns the coded numbers of transponders, channels and conditional-access ids into the short
 * texts shown for them. The four plain label functions index fixed tables through one helper that
 * falls back to the first entry, while service types and CAS systems are found by a linear search
 * because their values are sparse. The line and identifier formatters build on these lookups. The
 * tables are constant and no function keeps state, so calls may come in any order.
 */
#include "text/labels.h"

#include <algorithm>
#include <cstdio>

namespace teshhd::text {

namespace {

// The position in each of these tables is the stored value, so entries must not be reordered. The
// sizes come from the header, and a forgotten entry would still compile, as an empty label.
constexpr std::array<std::string_view, kFecLabels> kFec = {
    "NONE", "1/4", "1/3", "1/2", "3/5", "2/3", "3/4", "4/5", "5/6", "7/8", "8/9", "9/10", "AUTO"};
constexpr std::array<std::string_view, kPolLabels> kPol = {"HOR", "VER", "LEFT", "RIGHT"};
constexpr std::array<std::string_view, kDirectionLabels> kDirection = {"None", "West", "East"};
constexpr std::array<std::string_view, kModulationLabels> kModulation = {
    "NONE", "QPSK", "QPSK S2", "8PSK", "QAM 16", "QAM 32", "QAM 64", "QAM 128", "QAM 256", "AUTO"};

// v is unsigned, so one comparison covers the whole range: polarisation 3 gives "RIGHT", while 4
// and above give "HOR".
template <size_t N> std::string_view pick(const std::array<std::string_view, N>& table, uint32_t v) {
    return v < N ? table[v] : table[0];
}

struct CasSystem {
    uint8_t highByte;
    std::string_view name;
};
constexpr std::array<CasSystem, 11> kCasSystems = {{{0x01, "Seca/MediaGuard"},
                                                     {0x05, "Viaccess"},
                                                     {0x06, "Irdeto"},
                                                     {0x09, "NDS/VideoGuard"},
                                                     {0x0B, "Conax"},
                                                     {0x0D, "Cryptoworks"},
                                                     {0x0E, "PowerVu"},
                                                     {0x17, "BetaCrypt"},
                                                     {0x18, "Nagravision"},
                                                     {0x26, "Biss"},
                                                     {0x4A, "Generic"}}};

} // namespace

std::string_view fecLabel(uint32_t fec) { return pick(kFec, fec); }
std::string_view polLabel(uint32_t pol) { return pick(kPol, pol); }
std::string_view directionLabel(uint32_t flag) { return pick(kDirection, flag); }
std::string_view modulationLabel(uint32_t modulation) { return pick(kModulation, modulation); }
// Taking the first character needs a non-empty label, so no entry of kDirection may be empty.
char directionLetter(uint32_t flag) { return directionLabel(flag)[0]; }

// The index is the group number that serviceTypeGroup returns, which is why the values are not in
// numeric order. The extern declaration in the header gives this const table external linkage.
const std::array<ServiceTypeLabel, 8> kServiceTypes = {{{1, "DIGITAL TV"},
                                                        {22, "DIGITAL TV ADVANCED"},
                                                        {17, "DIGITAL TV HD"},
                                                        {25, "DIGITAL TV HD ADVANCED"},
                                                        {2, "DIGITAL RADIO"},
                                                        {10, "DIGITAL RADIO ADVANCED"},
                                                        {12, "DATA BROADCAST"},
                                                        {16, "MHP"}}};

// Value 17 gives 2; an unnamed value such as 3 gives 8, one past the table, which must not be used
// as an index.
int serviceTypeGroup(uint8_t serviceType) {
    for (size_t i = 0; i < kServiceTypes.size(); ++i)
        if (kServiceTypes[i].value == serviceType) return int(i);
    return int(kServiceTypes.size());
}

std::string_view serviceTypeLabel(uint8_t serviceType) {
    int g = serviceTypeGroup(serviceType);
    return g < int(kServiceTypes.size()) ? kServiceTypes[size_t(g)].label : std::string_view("UNKNOWN");
}

std::string_view casSystemName(uint16_t casId) {
    // Only the high byte selects the system: 1280 is 0x0500, so it and every id up to 0x05FF name
    // Viaccess.
    const uint8_t high = uint8_t(casId >> 8);
    for (const CasSystem& s : kCasSystems)
        if (s.highByte == high) return s.name;
    return "Undefined";
}

// Repeated ids hold positions of their own; dropping one would shift the match with
// kUpdateCasNames.
const std::array<uint16_t, 12> kDefaultCasIds = {256,  256,  1280, 1536, 2304, 2304,
                                                 2816, 3328, 5888, 6144, 9728, 18944};

const std::array<std::string_view, 14> kUpdateCasNames = {
    "Seca", "Mediaguard", "Viaccess",    "Irdeto", "2304",    "2304",    "Conax",
    "Cryptoworks", "BetaCrypt", "Nagravision", "Biss",  "Generic", "PowerVu", "Undetermined"};

const std::array<std::string_view, 135> kLanguageCodes = {
    "AAR", "ABK", "AFR", "ALB", "AMH", "ARA", "ARM", "ASM", "AYM", "AZE", "BAK", "BAQ", "BEL", "BEN",
    "BHH", "BIS", "BOD", "BRE", "BUL", "BUR", "CAN", "CAT", "CHI", "COS", "CZE", "DAN", "DUT", "ENG",
    "EPO", "EST", "FAO", "FIJ", "FIN", "FRE", "FRY", "GEO", "GER", "GLA", "GLE", "GLG", "GRE", "GRN",
    "GUJ", "HAU", "HEB", "HIN", "HUN", "ICE", "ILE", "INA", "IND", "IPK", "ITA", "JAV", "JPN", "KAL",
    "KAS", "KAZ", "KHM", "KIN", "KIR", "KOR", "KUR", "LAO", "LAT", "LAV", "LIN", "LIT", "MAC", "MAL",
    "MAO", "MAR", "MAY", "MLG", "MLT", "MOL", "MON", "NAU", "NEP", "NOR", "OCI", "ORI", "ORM", "PAN",
    "PER", "POL", "POR", "PUS", "QAA", "QUE", "ROH", "RUM", "RUN", "RUS", "SAG", "SAN", "SCC", "SCR",
    "SIN", "SLO", "SMO", "SNA", "SND", "SOM", "SOT", "SPA", "SSW", "SUN", "SWA", "SWE", "TAM", "TAT",
    "TEL", "TGK", "TGL", "THA", "TIR", "TON", "TSN", "TSO", "TUK", "TUR", "TWI", "UKR", "UND", "URD",
    "UZB", "VIE", "VOL", "WEL", "WOL", "XHO", "YID", "YOR", "ZUL"};

// The binary search needs kLanguageCodes in ascending order. The comparison is exact, so "GER" is
// found and "ger" is not.
bool isListedLanguage(std::string_view code) {
    return std::binary_search(kLanguageCodes.begin(), kLanguageCodes.end(), code);
}

std::string languageOrUnd(std::string code) { return isListedLanguage(code) ? code : std::string("UND"); }

std::string transponderLine(uint32_t frequencyKHz, uint32_t pol, uint16_t symbolRate, uint32_t fec,
                            uint32_t westEastFlag) {
    char buf[64];
    const std::string_view fecText = fecLabel(fec);
    // The division drops the fraction of a MHz, and the FEC text is passed with its length because
    // a string_view promises no terminator. The values 10743750, 0, 22000, 8 and 2 give
    // "10743-H-22000 5/6 (E)".
    std::snprintf(buf, sizeof buf, "%05u-%c-%05u %.*s (%c)", unsigned(frequencyKHz / 1000), polLabel(pol)[0],
                  unsigned(symbolRate), int(fecText.size()), fecText.data(), directionLetter(westEastFlag));
    return buf;
}

std::string positionText(uint16_t degrees) {
    std::string s = std::to_string(degrees / 10);
    // A whole degree shows no decimal; 8 tenths become "0.8".
    if (degrees % 10 != 0) {
        s.push_back('.');
        s.push_back(char('0' + degrees % 10));
    }
    return s;
}

std::string serviceIdText(uint16_t serviceId, bool decimal) {
    char buf[8];
    std::snprintf(buf, sizeof buf, decimal ? "%05u" : "%04X", unsigned(serviceId));
    return buf;
}

std::string pidText(uint16_t pid, bool decimal) {
    char buf[8];
    // Four is a minimum width: 81 gives "0081", and 10000 keeps its five digits.
    std::snprintf(buf, sizeof buf, decimal ? "%04u" : "%04X", unsigned(pid));
    return buf;
}

} // namespace teshhd::text
