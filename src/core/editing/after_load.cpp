#include "editing/after_load.h"

namespace teshhd {

void refreshAfterLoad(Document& doc) {
    doc.view.displayMode = 100;
    doc.view.satChoice = 0;
    doc.view.tpChoice = 0;
    FillFav(doc.db, doc.favViews);
    SaveFav(doc.db, doc.favViews, false);
}

} // namespace teshhd
