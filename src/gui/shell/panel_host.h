// The modal panel host: one fixed-size dialog that shows a panel of the main window at a time.
#pragma once

#include <QDialog>
#include <QPointer>

namespace teshhd::gui {

class PanelHost : public QDialog {
    Q_OBJECT
  public:
    explicit PanelHost(QWidget* mainWindow);

    // Moves `panel` into the host at its top left corner, sizes the host to it, and opens the
    // host modally over the main window. The panel goes back, hidden and disabled, whenever
    // the host closes (Escape included).
    void showInCommon(QWidget* panel);
    // Returns the panel to the main window the same way and closes the host.
    void closeInCommon(QWidget* panel);

    QWidget* currentPanel() const { return panel_; }

  private:
    void returnPanel();

    QWidget* mainWindow_;
    QPointer<QWidget> panel_;
};

} // namespace teshhd::gui
