// A button of a panel in the modal host: named, and never the default button, so that Enter
// stays with the field that has the focus.
#pragma once

#include <QPushButton>

namespace teshhd::gui {

inline QPushButton* panelButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace teshhd::gui
