// A panel that drops down under a list: a title bar with header buttons, the fields, and a
// footer with buttons (the editors of satellites, transponders and channels, the titles of
// the favourite lists).
#pragma once

#include <QFrame>
#include <QList>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace teshhd::gui {

class DropDownPanel : public QFrame {
    Q_OBJECT
  public:
    // Header buttons are named "header0", "header1", ... and footer buttons "footer0", ...
    // (language files reach them through the panel's name).
    DropDownPanel(const QString& name, const QStringList& headerButtons,
                  const QStringList& footerButtons, QWidget* parent = nullptr);

    QWidget* body() const { return body_; }
    QPushButton* headerButton(int i) const { return header_.value(i); }
    QPushButton* footerButton(int i) const { return footer_.value(i); }
    QString title() const;
    void setTitle(const QString& title);
    // Adds a widget to the footer, just left of its buttons.
    void addToFooter(QWidget* w);

    // Shows the panel (the list above it shrinks) / hides it.
    void dropDown();
    void closeUp();
    bool isDroppedDown() const { return isVisible(); }

  private:
    QLabel* title_;
    QWidget* body_;
    QList<QPushButton*> header_;
    QList<QPushButton*> footer_;
    QHBoxLayout* footerLayout_;
};

} // namespace teshhd::gui
