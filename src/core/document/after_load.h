// What a successful load does to the views: global list, name fix-up, favourite views.
#pragma once

#include "document/document.h"

namespace teshhd {

// Resets the view state to the global list of all satellites, gives the channels without a
// name the names that list shows, and builds and writes back the favourite views.
void refreshAfterLoad(EditScope& scope);

} // namespace teshhd
