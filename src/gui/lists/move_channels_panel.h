// The panel panMove2: the transponders of the chosen satellite, to move channels to one.
#pragma once

#include "i18n/catalogue.h"

#include "views/transponder_picker.h"

#include <QFrame>

class QLabel;
class QListWidget;
class QPushButton;

namespace teshhd::gui {

class MoveChannelsPanel : public QFrame {
    Q_OBJECT
  public:
    explicit MoveChannelsPanel(QWidget* parent = nullptr);

    // Fills cbtp2 with the picker's entries (sorted by their text) and selects the first.
    void fill(const TransponderPicker& picker, const i18n::Catalogue& texts);
    // The transponder slot of the selected entry; -1 when there is none.
    int target() const;
    QListWidget* list() const { return cbtp2_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

  signals:
    void okClicked();     // btnValidMove2Click
    void cancelClicked(); // btnCancelMove2Click

  private:
    QLabel* header_;
    int tpCount_ = -1; // the transponders listed; -1 before a fill
    QString satName_;
    QListWidget* cbtp2_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace teshhd::gui
