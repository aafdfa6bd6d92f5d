// The transponder editor (eEditTp): the drop-down panel under the transponder list, and the
// transponder commands of the transponder and satellite menus and the transponder list's keys
// (edit, add, delete one, delete all, delete the empty ones).
#pragma once

#include "editing/transponder_editing.h"

#include <QObject>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace teshhd::gui {

class EditorDropDown;
class MainWindow;
class Prompter;

class TransponderEditor : public QObject {
    Q_OBJECT
  public:
    TransponderEditor(MainWindow* window, Prompter& prompter);

    void mnuEditTpClick();
    void mnuAddTpClick();
    void mnuDelTpClick();
    void mnuDelAllTpClick();
    void mnuDelEmptyTpClick();
    void BtnValidTpClick();
    void nextClick();
    void prevClick();
    void closeClick();

    EditorDropDown* panel() const { return panel_; }
    int currentSatellite() const { return satellite_; }
    int currentTransponder() const { return current_; }
    bool addMode() const { return addMode_; }
    TransponderForm form() const;

  private:
    void build();
    void registerCommands();
    void fill(const TransponderForm& form);
    void fillCaptions();
    void open();
    // The slot of the transponder list's selected row; -1 when none.
    int selectedSlot() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QString text(const char* label) const;
    QString caption(const char* action) const;
    QString satelliteName(int s) const;

    MainWindow* window_;
    Prompter& prompter_;
    EditorDropDown* panel_ = nullptr;
    QLabel* lbx4_ = nullptr;
    QLabel* lbx5_ = nullptr;
    QLineEdit* e1frequency_ = nullptr;
    QLineEdit* e1symbolRate_ = nullptr;
    QComboBox* cbfec_ = nullptr;
    QComboBox* cbpol_ = nullptr;
    QComboBox* cbwestEastFlag_ = nullptr;
    QComboBox* cbmodulation_ = nullptr;
    QPushButton* BtnValidTp_ = nullptr;
    // Hidden fields: the IF frequency is written back as read, the others only shown.
    QLineEdit* e1iffrequency_ = nullptr;
    QLineEdit* etptsId_ = nullptr;
    QLineEdit* etponId_ = nullptr;
    QLineEdit* esigQuality_ = nullptr;
    QLineEdit* etpname_ = nullptr;
    QLineEdit* etpnameCharSet_ = nullptr;

    int satellite_ = -1;
    int current_ = -1;
    bool addMode_ = false;
    bool changes_ = false;
};

} // namespace teshhd::gui
