#include "document/after_load.h"

#include "document/fixups.h"

namespace teshhd {

void refreshAfterLoad(EditScope& scope) {
    Document& doc = scope.doc();
    doc.view.displayMode = DisplayMode::Global;
    doc.view.satChoice = 0;
    doc.view.tpChoice = 0;
    // The global list names the channels that have no name; the window builds its own copy
    // of the list afterwards.
    storeChannelNames(scope.db(), globalListRenames(doc.db(), doc.view.page));
    FillFav(doc.db(), scope.favViews());
    SaveFav(scope.db(), scope.favViews(), false);
}

} // namespace teshhd
