/*
 * Picks a box's parent: the visible active modal dialog, unless the requested widget is that
 * dialog or inside it.
 */
#include "shell/prompter.h"

#include <QApplication>
#include <QWidget>

namespace teshhd::gui {

QWidget* Prompter::boxParent(QWidget* requested) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal == requested) return requested;
    if (requested && modal->isAncestorOf(requested)) return requested;
    return modal;
}

} // namespace teshhd::gui
