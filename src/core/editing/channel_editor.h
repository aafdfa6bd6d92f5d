// The channel editor's rules: filling its fields from a channel, the texts of its entries
// and hex mirrors, and storing the fields into an existing or a new channel.
#pragma once

#include "document/document.h"
#include "document/outcome.h"
#include "editing/record_stamp.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace teshhd {

constexpr int kCasBoxes = 12; // cas0 .. cas11

// The channel editor's fields as the window holds them.
struct ChannelForm {
    std::string name;                       // Windows-1252, as typed
    std::string serviceId;                  // decimal entry
    std::string videoPid, audioPid, txtPid; // decimal entries
    std::string language1, language2;       // chosen entries ("ENG", "<ALL>"); empty: none
    std::string provider;                   // chosen entry (Windows-1252); empty: none
    bool locked = false;
    int type = -1; // position in kChannelTypes; -1: no choice, the stored type stays
    std::array<bool, kCasBoxes> cas{};
    std::array<bool, layout::kFavouriteLists> favourites{};
    bool operator==(const ChannelForm&) const = default;
};

// Service types of the Type choices, in their order.
extern const std::array<uint8_t, 7> kChannelTypes;
extern const std::array<const char*, 7> kChannelTypeCaptions;
// The choice showing a service type; -1 for a type without one.
int channelTypeIndex(uint8_t serviceType);

// The box a CAS id ticks: by its high byte 0..10, 11 ("Undetermined") for any other non-zero
// id, -1 for 0.
int casBoxOf(uint16_t id);
// The ids stored for the ticked boxes, in their fixed order (Seca and NDS twice), at most 8.
std::vector<uint16_t> casIdsOfBoxes(const std::array<bool, kCasBoxes>& boxes);

// Entry texts. A PID entry with fewer than four characters gets "0"s in front.
std::string padPid(std::string_view decimal);
// "%04X" of a decimal PID entry; empty for a blank entry or one that is not a number.
std::string pidHexMirror(std::string_view decimal);
// The PID stored for an entry: its hex mirror read back, low 13 bits; 0 when there is none.
uint16_t storedPid(std::string_view decimal);
// The service id stored for a decimal entry: its low 16 bits; 0 when it is not a number.
uint16_t storedServiceId(std::string_view decimal);
// The service id's mirror: "%4X" once filled, "%X" while typing; empty for a blank entry.
std::string serviceIdHexMirror(std::string_view decimal, bool typing);
// The language code stored for a chosen entry: its first three letters in lower case; none
// (stored as 0xFF) for no entry and for "<ALL>", which names no language.
std::string storedLanguage(std::string_view entry);

// "%05d-%s-%05d   %s": MHz, polarisation (its first letter or the whole label), symbol rate,
// FEC label; the channel editor's transponder lines.
std::string editorTransponderLine(const ConstTransponder& tp, bool polLetter);

// What the editor shows for channel c.
struct ChannelFill {
    ChannelForm form;
    // Per box, the id that ticked it (its hint shows the id in decimal).
    std::array<std::optional<uint16_t>, kCasBoxes> casHints;
    std::string pcrPid, pcrPidHex; // "%04d", "%04X"
    std::string xvalid;            // as a number
    std::string nameCharSet;       // "%X"
    std::string satelliteName;     // UTF-8
    std::string transponder;       // "%05d-%s-%05d   %s" with the polarisation label; empty
                                   // when the channel's transponder names no slot
};
// Favourite membership follows the views as they would be written back, so that the boxes
// show what the favourite views show.
ChannelFill fillChannelForm(const Document& doc, int c);

// The slot an add fills: the first free slot below channelCount, else channelCount; -1 when
// that is 10,000 or more.
int newChannelSlot(const Database& db);

// Stores the form into channel c. The favourite views are written back first; then c joins
// the ticked lists it is not in (at their end) and leaves the cleared ones it is in (every
// entry), and the changed views are rebuilt (`favouritesChanged`). Refused, nothing stored:
// an empty name (opd2_8), a channel no longer in use, a list of 500 to join, a `stamp` of the
// channel that no longer matches.
Outcome validateChannel(Document& doc, int c, const ChannelForm& form,
                        bool* favouritesChanged = nullptr, const RecordStamp& stamp = {});

// Stores the form as a new channel on transponder slot `tp` of satellite slot `sat` in the
// lowest free slot (`added`), marked new, with its satellite activated, then runs the channel
// table rebuild. Refused, nothing stored: no satellite (opd1_6), no such transponder, no free
// slot, an empty name, a list of 500 to join, a `stamp` of the satellite and the transponders
// the panel listed that no longer matches.
Outcome addChannel(Document& doc, int sat, int tp, const ChannelForm& form, int* added = nullptr,
                   const RecordStamp& stamp = {});

} // namespace teshhd
