// What a successful load does to the views: global list, name fix-up, favourite views.
#pragma once

#include "editing/document.h"

namespace teshhd {

// Resets the view state to the global list of all satellites, fills it (which names the
// channels without a name) and builds and writes back the favourite views.
void refreshAfterLoad(Document& doc);

} // namespace teshhd
