// The satellite editor (eEditSat): the drop-down panel under the satellite list with the
// Tuner 1 and Tuner 2 pages, and the satellite commands of the satellite menu and keys (edit,
// add, delete, move up and down).
#pragma once

#include "editing/satellite_editing.h"

#include <QObject>
#include <array>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace teshhd::gui {

class EditorDropDown;
class MainWindow;
class Prompter;

class SatelliteEditor : public QObject {
    Q_OBJECT
  public:
    SatelliteEditor(MainWindow* window, Prompter& prompter);

    void mnuEditSatClick();
    void mnuAddSatClick();
    void mnuDelSatClick();
    void mnuupsatClick();
    void mnudownsatClick();
    void BtnValidSatClick();
    void nextClick();
    void prevClick();
    // The footer's Close: rebuilds the views when a validation changed something.
    void closeClick();

    EditorDropDown* panel() const { return panel_; }
    int currentSatellite() const { return current_; }
    bool addMode() const { return addMode_; }
    // The fields as they stand, as validation reads them.
    SatelliteForm form() const;

  private:
    struct TunerPage {
        QFormLayout* form = nullptr;
        QCheckBox* lnbActive = nullptr;
        QComboBox* installType = nullptr;
        QComboBox* controlMode = nullptr;
        QComboBox* motorMode = nullptr;
        QCheckBox* lnbPower = nullptr;
        QComboBox* toneburst = nullptr;
        QComboBox* diseqc10 = nullptr;
        QComboBox* diseqc11 = nullptr;
        QComboBox* smatv = nullptr;
        QComboBox* diseqc11Rep = nullptr;
        QComboBox* diseqc12Pos = nullptr;
    };

    void build();
    QWidget* buildTunerPage(int tuner);
    void registerCommands();
    void fill(const SatelliteForm& form);
    void applyVisibility(int tuner);
    void open();
    void move(int direction);
    bool defaultOrder() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool degreesKeyPress(QKeyEvent* event);
    QString text(const char* label) const;
    QString caption(const char* action) const;

    MainWindow* window_;
    Prompter& prompter_;
    EditorDropDown* panel_ = nullptr;
    QLineEdit* ename_ = nullptr;
    QCheckBox* cIsSatActive_ = nullptr;
    QLineEdit* edegrees_ = nullptr;
    QComboBox* ewestEastFlag_ = nullptr;
    QComboBox* cbHF_ = nullptr;
    QLineEdit* eifFreq_ = nullptr;
    QLineEdit* eifchannel_ = nullptr;
    QTabWidget* tuners_ = nullptr;
    std::array<TunerPage, 2> pages_{};
    QPushButton* BtnValidSat_ = nullptr;
    // Hidden mirrors of the stored values.
    QLineEdit* efreqLo_ = nullptr;
    QLineEdit* efreqHi_ = nullptr;
    QLineEdit* esatId_ = nullptr;
    QLineEdit* edbStaus_ = nullptr;
    QLineEdit* enameCharSet_ = nullptr;

    int current_ = -1;
    bool addMode_ = false;
    bool changes_ = false;
};

} // namespace teshhd::gui
