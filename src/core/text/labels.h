// Label tables of the coded fields and the short text forms shown for records and identifiers.
#pragma once

#include "database/records.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace teshhd::text {

// Labels by stored value; a value outside a table shows the label of value 0.
std::string_view fecLabel(uint32_t fec);                 // "NONE", "1/4" ... "AUTO"
std::string_view polLabel(uint32_t pol);                 // "HOR", "VER", "LEFT", "RIGHT"
std::string_view directionLabel(uint32_t westEastFlag);  // "None", "West", "East"
std::string_view modulationLabel(uint32_t modulation);   // "NONE", "QPSK" ... "AUTO"
// The first character of the direction label: 'N', 'W' or 'E'.
char directionLetter(uint32_t westEastFlag);

inline constexpr int kFecLabels = 13;
inline constexpr int kPolLabels = 4;
inline constexpr int kDirectionLabels = 3;
inline constexpr int kModulationLabels = 10;

// Service types: the eight named values in the order of the by-service-type groups.
struct ServiceTypeLabel {
    uint8_t value;
    std::string_view label;
};
extern const std::array<ServiceTypeLabel, 8> kServiceTypes;
// "UNKNOWN" for any value that is not named.
std::string_view serviceTypeLabel(uint8_t serviceType);
// Position of the value in kServiceTypes, 8 ("UNKNOWN") when not named.
int serviceTypeGroup(uint8_t serviceType);

// Conditional-access system named by the high byte of an id; "Undefined" when none is.
std::string_view casSystemName(uint16_t casId);
// Ids of 0x8000 and above stay out of the CAS groups and the CAS list.
inline bool isGroupedCasId(uint16_t casId) { return casId != 0 && casId < 0x8000; }
// Ids set when a system is ticked by hand, in the order of the editor's check boxes.
extern const std::array<uint16_t, 12> kDefaultCasIds;
// System names as update data spells them, parallel to kDefaultCasIds, then two more.
extern const std::array<std::string_view, 14> kUpdateCasNames;

// The 135 language codes, sorted; "UND" stands for any code not among them.
extern const std::array<std::string_view, 135> kLanguageCodes;
bool isListedLanguage(std::string_view code);
// The first audio language of a channel as the views group it: its code, or "UND".
std::string languageOrUnd(std::string code);
template <typename B> std::string firstLanguage(const ChannelT<B>& ch) { return languageOrUnd(ch.languageCode(1)); }

// "%05d-%s-%05d %s (%s)": MHz, pol letter, symbol rate, FEC label, direction letter.
std::string transponderLine(uint32_t frequencyKHz, uint32_t pol, uint16_t symbolRate, uint32_t fec,
                            uint32_t westEastFlag);
template <typename B> std::string transponderLine(const TransponderT<B>& tp) {
    return transponderLine(tp.frequency(), tp.pol(), tp.symbolRate(), tp.fec(), tp.westEastFlag());
}
// Tenths of a degree as shown: 192 -> "19.2", 130 -> "13".
std::string positionText(uint16_t degrees);

// Identifier columns: "%04X", or "%05d" (service id) and "%04d" (PIDs) in decimal mode.
std::string serviceIdText(uint16_t serviceId, bool decimal);
std::string pidText(uint16_t pid, bool decimal);

} // namespace teshhd::text
