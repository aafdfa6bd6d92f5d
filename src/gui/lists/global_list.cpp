#include "lists/global_list.h"

#include "lists/list_views.h"
#include "lists/main_panel.h"
#include "shell/main_window.h"

#include <QAction>
#include <QTabWidget>

namespace teshhd::gui {

bool globalListCondition(MainWindow& window) {
    const ViewState& view = window.document().view;
    return view.displayMode == DisplayMode::Global && view.satChoice == 0 &&
           window.mainPanel()->channelPages()->currentIndex() == 0;
}

void switchToGlobalList(MainWindow& window, bool combinedPage) {
    if (combinedPage) window.mainPanel()->channelPages()->setCurrentIndex(0);
    window.mainPanel()->setModeButton(100);
    // The sort item of the mode and the satellite lists' first row; the main list follows.
    window.listViews()->sOptionsClick(100);
    window.listViews()->cbsatChange(0);
}

} // namespace teshhd::gui
