// The program's own names, as its boxes and windows show them.
#pragma once

namespace teshhd::gui {

// The application's title: the title of plain boxes and of the program's own error boxes.
inline constexpr const char* kApplicationTitle = "DRAV Vantor HD v4.07";

} // namespace teshhd::gui
