// The global-list condition of the channel order commands, and the switch to it.
#pragma once

namespace teshhd::gui {

class MainWindow;

// The main list shows every channel in one group: the global list (mode 100) of all
// satellites on the combined page tbc1.
bool globalListCondition(MainWindow& window);

// Display mode 100 with its button and sort item, the satellite lists on their first row with
// the transponder lists rebuilt for it, and, with `combinedPage`, the page tbc1 shown; the
// main list is rebuilt.
void switchToGlobalList(MainWindow& window, bool combinedPage);

} // namespace teshhd::gui
