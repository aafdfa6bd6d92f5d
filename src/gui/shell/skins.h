// The three built-in themes ("TESH HD Skin #1" to "#3"): a palette and a style sheet each.
#pragma once

#include <QString>

namespace teshhd::gui {

// "TESH HD Skin #n"; skins are numbered 1 to 3.
QString skinName(int skin);
// Applies the theme to the whole application; any number outside 1..3 changes nothing.
bool applySkin(int skin);

} // namespace teshhd::gui
