// What a command returns: a refusal, or what it changed that the views must show again.
#pragma once

#include "base/message.h"

#include <optional>
#include <vector>

namespace teshhd {

// The parts of the window a command asks to rebuild.
enum class Refresh : unsigned {
    None = 0,
    MainList = 1u << 0,     // the main list in its current mode
    Satellites = 1u << 1,   // the satellite picker (and the transponder picker under it)
    Transponders = 1u << 2, // the transponder picker of the chosen satellite
    Favourites = 1u << 3,   // the favourite views
    WorkingLists = 1u << 4, // providers, languages and CAS systems
    All = (1u << 5) - 1,
};
constexpr Refresh operator|(Refresh a, Refresh b) {
    return Refresh(unsigned(a) | unsigned(b));
}
constexpr Refresh& operator|=(Refresh& a, Refresh b) {
    return a = a | b;
}
constexpr bool has(Refresh set, Refresh part) {
    return (unsigned(set) & unsigned(part)) != 0;
}

struct Outcome {
    // Set when the command refused: nothing was changed.
    std::optional<Refusal> refusal;
    Refresh refresh = Refresh::None;
    // Texts the command tells in an information box when it is done (a cut selection, a
    // satellite with nothing to delete).
    std::vector<Message> notes;
    // Counts and reports shown in a plain box, without an icon (deleted transponders, the
    // report of "Delete all channels").
    std::vector<Message> reports;

    static Outcome refused(Message message, Message title = "Warning") {
        Outcome o;
        o.refusal = Refusal{std::move(message), std::move(title)};
        return o;
    }
    static Outcome changed(Refresh r) {
        Outcome o;
        o.refresh = r;
        return o;
    }
    bool ok() const { return !refusal; }
};

} // namespace teshhd
