// The about box "About TESH HD v4.08": name, release and a picture; a click or Escape closes it.
#pragma once

#include <QDialog>

namespace teshhd::gui {

class AboutBox : public QDialog {
    Q_OBJECT
  public:
    explicit AboutBox(QWidget* parent = nullptr);
};

// The drawn picture of the about box; clicking it closes the box.
class AboutPicture : public QWidget {
    Q_OBJECT
  public:
    explicit AboutPicture(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {160, 160}; }

  signals:
    void clicked();

  protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override { emit clicked(); }
};

} // namespace teshhd::gui
