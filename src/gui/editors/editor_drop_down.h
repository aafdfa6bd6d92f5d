// The drop-down edit panel of the satellite and transponder editors: a framed panel that
// drops down over the main window below the list it edits, with a title, two header buttons
// (Next, Prev), the editor's fields and a footer button (Close).
#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace teshhd::gui {

class EditorDropDown : public QFrame {
    Q_OBJECT
  public:
    // `name` is the control's name (eEditSat, eEditTp); its buttons are the children
    // "header0" (Next), "header1" (Prev) and "footer0" (Close).
    EditorDropDown(const QString& name, const QString& next, const QString& prev, QWidget* parent);

    QWidget* body() const { return body_; }
    QPushButton* nextButton() const { return next_; }
    QPushButton* prevButton() const { return prev_; }
    QPushButton* closeButton() const { return close_; }
    void setTitle(const QString& title);
    QString title() const;

    // Shows the panel over its parent, its top left corner at the anchor's, moved left and up
    // as far as needed to fit inside the parent.
    void dropDown(QWidget* anchor);
    bool isDropped() const { return isVisible(); }
    // Grows the open panel when its fields need more room (fields shown); it never shrinks
    // while open, so that it does not jump.
    void fitContents();

  signals:
    void nextClicked();
    void prevClicked();
    // The footer button or Escape.
    void closeClicked();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QSize settledSizeHint();

    QLabel* title_;
    QWidget* body_;
    QPushButton* next_;
    QPushButton* prev_;
    QPushButton* close_;
};

// Closes every editor drop-down of the window that is open, with its close behaviour: done
// before a command renumbers the satellites or transponders an editor shows.
void closeEditorDropDowns(QWidget* window);

} // namespace teshhd::gui
