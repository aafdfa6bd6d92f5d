// The names of the history's steps (the Edit menu's "Undo ..." and "Redo ...") in the language
// in use.
#pragma once

#include "i18n/catalogue.h"

#include <QString>
#include <string>

namespace teshhd::gui {

// The catalogue's text for a step the core named, with the satellite or file a step of an
// update or an import names; a step this table does not know keeps the core's name.
QString stepCaption(const std::string& step, const i18n::Catalogue& catalogue);

} // namespace teshhd::gui
