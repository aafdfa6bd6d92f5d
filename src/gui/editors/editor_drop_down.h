// The drop-down edit panel of the satellite and transponder editors: a drop-down panel that
// floats over the main window below the list it edits, with Next and Prev in its header and
// Close in its footer.
#pragma once

#include "document/outcome.h"
#include "widgets/drop_down_panel.h"

class QPushButton;

namespace teshhd::gui {

class EditorDropDown : public DropDownPanel {
    Q_OBJECT
  public:
    // `name` is the control's name (eEditSat, eEditTp); its buttons are "header0" (Next),
    // "header1" (Prev) and "footer0" (Close).
    EditorDropDown(const QString& name, const QString& next, const QString& prev, QWidget* parent);

    QPushButton* nextButton() const { return headerButton(0); }
    QPushButton* prevButton() const { return headerButton(1); }
    QPushButton* closeButton() const { return footerButton(0); }

    // Shows the panel over its parent, its top left corner at the anchor's, moved left and up
    // as far as needed to fit inside the parent.
    void dropDown(QWidget* anchor);
    bool isDropped() const { return isDroppedDown(); }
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
};

class CommandRunner;

// Shows what an editor validated while it was open (`changes`, cleared here) once it closes:
// its own list (`list`: satellites or transponders) with the main list, the favourites and the
// working lists. With `writeBack` the favourite views are written back and built again first,
// as the footer's Close does.
void showEditorChanges(CommandRunner& runner, bool& changes, Refresh list, bool writeBack);

} // namespace teshhd::gui
