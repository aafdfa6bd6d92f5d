// The about box "About TESH HD v4.08": name, release, a picture and the links to the maker's
// forum and mail that the settings file names; a click on the picture or Escape closes it.
#pragma once

#include <QDialog>
#include <QUrl>

class QLabel;

namespace teshhd::gui {

struct AppSettings;

class AboutBox : public QDialog {
    Q_OBJECT
  public:
    // The links come from [About] Forum and [About] Mail; a link without an address is not
    // shown.
    explicit AboutBox(const AppSettings& settings, QWidget* parent = nullptr);

    const QUrl& forum() const { return forum_; }
    const QUrl& mail() const { return mail_; }

    // A click on `label` (the main window's date line) opens the forum page; while no forum
    // address is set the label stays a plain label.
    void openForumOnClick(QLabel* label);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLabel* link(const char* name, const QUrl& url, const QString& text, const QString& hintLabel);

    QUrl forum_;
    QUrl mail_;
    QLabel* dateLine_ = nullptr;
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
