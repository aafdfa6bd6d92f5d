// The panel panGL "Move Items in Global List": the main list shown inside it, the block moves
// (buttons and the position field emove), OK (save the order) and Abandon.
#pragma once

#include <QFrame>
#include <QPointer>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace teshhd::gui {

class MovePanelList;

class MoveGlobalPanel : public QFrame {
    Q_OBJECT
  public:
    explicit MoveGlobalPanel(QWidget* parent = nullptr);

    // Takes `list` out of its place into the panel (the place is remembered), or puts it back.
    void holdList(QWidget* list);
    void returnList();
    bool holdsList() const { return list_ != nullptr; }

    void setCaption(const QString& caption);
    QLineEdit* positionField() const { return emove_; }
    QPushButton* upButton() const { return up_; }
    QPushButton* downButton() const { return down_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

  signals:
    void upClicked();   // btnMoveUp
    void downClicked(); // btnMoveDown
    // Enter in the position field, with the typed text.
    void positionEntered(const QString& text);
    void okClicked();     // BtnValidMove
    void cancelClicked(); // BtnCancelMove

  private:
    QLabel* lbmove_;
    QWidget* listArea_;
    QLineEdit* emove_;
    QPushButton* up_;
    QPushButton* down_;
    QPushButton* ok_;
    QPushButton* cancel_;
    // Where the held list came from.
    QPointer<QWidget> list_;
    QPointer<QBoxLayout> home_;
    int homeIndex_ = 0;
    int homeStretch_ = 0;
};

} // namespace teshhd::gui
