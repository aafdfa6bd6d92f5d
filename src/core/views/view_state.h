// What the main list shows: the display mode, the picker choices, the page and the search.
#pragma once

#include <optional>
#include <string>

namespace teshhd {

// The main list's display modes; the values are the modes' own numbers (the tags of the
// Display menu and the mode buttons).
enum class DisplayMode {
    Global = 100,
    BySatellite = 0,
    ByTransponder = 3,
    ByServiceType = 4,
    ByProvider = 5,
    ByCas = 6,
    ByFreeToAir = 7,
    ByLocked = 8,
    ByLanguage = 9,
    ByLetter = 10,
    ByPolarisation = 11,
    QuickSearch = 12,
    ByFavourites = 14,
    MultiChoice = 15,
};

// The mode of a number, when the main list knows it.
std::optional<DisplayMode> displayModeOf(int number);
inline int modeNumber(DisplayMode m) {
    return int(m);
}

// Channel pages above the main list.
enum class ChannelPage { All = 0, Tv = 1, Radio = 2 };

struct ViewState {
    DisplayMode displayMode = DisplayMode::Global;
    int satChoice = 0; // 0 = all satellites, k+1 = slot k
    int tpChoice = 0;  // a transponder slot of the chosen satellite
    ChannelPage page = ChannelPage::All;
    std::string searchText; // Windows-1252, upper case as the search box forces it
    int searchRule = 0;     // 0 whole words, 1 related words, 2 exclude
    bool decimal = false;
};

} // namespace teshhd
