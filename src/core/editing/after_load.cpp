#include "editing/after_load.h"

#include "views/main_list.h"

namespace teshhd {

void refreshAfterLoad(Document& doc) {
    doc.view.displayMode = 100;
    doc.view.satChoice = 0;
    doc.view.tpChoice = 0;
    // Filling the global list names the channels that have no name; the window rebuilds
    // its own copy of the list afterwards.
    UpdateMainList(doc, doc.view.displayMode);
    FillFav(doc.db, doc.favViews);
    SaveFav(doc.db, doc.favViews, false);
}

} // namespace teshhd
