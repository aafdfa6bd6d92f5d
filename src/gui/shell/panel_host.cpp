/*
 * Lends a panel of the main window to a modal dialog and takes it back on every finish, so panel_
 * is set only during a loan.
 */
#include "shell/panel_host.h"

#include <QGuiApplication>
#include <QScreen>

namespace teshhd::gui {

PanelHost::PanelHost(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowStaysOnTopHint),
      mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("Form3"));
    setModal(true);
    connect(this, &QDialog::finished, this, [this] { returnPanel(); });
}

void PanelHost::showInCommon(QWidget* panel) {
    if (!panel) return;
    // A different panel still on loan goes home first; showing the same one again keeps it here.
    if (panel_ && panel_ != panel) returnPanel();
    panel_ = panel;
    panel->setParent(this);
    panel->move(0, 0);
    panel->adjustSize();
    setFixedSize(panel->size());
    panel->setEnabled(true);
    panel->show();
    if (QScreen* screen = mainWindow_ ? mainWindow_->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Subtracting the host's own centre turns the screen's centre into a top left corner.
        move(area.center() - rect().center());
    }
    open();
}

void PanelHost::closeInCommon(QWidget* panel) {
    if (panel && panel == panel_) returnPanel();
    // done() emits finished, which calls returnPanel() again; panel_ is already null then, so
    // nothing happens twice.
    if (isVisible()) done(QDialog::Accepted);
}

void PanelHost::returnPanel() {
    if (!panel_) return;
    QWidget* panel = panel_;
    panel_ = nullptr;
    panel->setParent(mainWindow_);
    panel->setEnabled(false);
    panel->hide();
}

} // namespace teshhd::gui
