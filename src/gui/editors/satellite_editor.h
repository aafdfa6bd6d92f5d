// The satellite editor (eEditSat): the drop-down panel under the satellite list with the
// Tuner 1 and Tuner 2 pages, opened by "Edit Satellite" and "Add Satellite" (the satellite
// menu, Enter, Insert, a double click). It closes when the document changes under it.
#pragma once

#include "editing/record_stamp.h"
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
class ListViews;
class MainPanel;
struct FeatureContext;

class SatelliteEditor : public QObject {
    Q_OBJECT
  public:
    // The panel floats over `panel` under the satellite list of `views`.
    SatelliteEditor(const FeatureContext& ctx, ListViews& views, MainPanel& panel,
                    QObject* parent);

    void mnuEditSatClick();
    void mnuAddSatClick();
    // Stores the fields into the satellite shown (or a new one): only while the panel is open
    // and the satellite it was filled from is still the same record.
    void BtnValidSatClick();
    void nextClick();
    void prevClick();
    // The footer's Close: rebuilds the views when a validation changed something.
    void closeClick();
    // Refills the lists after a validation, showing the satellite edited.
    void showChanges();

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

    void build(MainPanel& panel);
    QWidget* buildTunerPage(int tuner);
    void registerCommands();
    void fill(const SatelliteForm& form);
    void fillSlot(int s);
    void applyVisibility(int tuner);
    void open();
    // The document changed under the panel: it closes, showing what it had validated.
    void changedElsewhere();
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool degreesKeyPress(QKeyEvent* event);

    const FeatureContext& ctx_;
    ListViews& views_;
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
    RecordStamp stamp_; // the satellite shown, as it was filled
    bool addMode_ = false;
    bool changes_ = false;
};

} // namespace teshhd::gui
