// The transponder editor (eEditTp): the drop-down panel under the transponder list, opened by
// "Edit Transponder" and "Add Transponder" (the transponder menu, Enter, Insert, a double
// click). It closes when the document changes under it.
#pragma once

#include "editing/record_stamp.h"
#include "editing/transponder_editing.h"

#include <QObject>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace teshhd::gui {

class EditorDropDown;
class ListViews;
class MainPanel;
struct FeatureContext;

class TransponderEditor : public QObject {
    Q_OBJECT
  public:
    // The panel floats over `panel` under the transponder list of `views`.
    TransponderEditor(const FeatureContext& ctx, ListViews& views, MainPanel& panel,
                      QObject* parent);

    void mnuEditTpClick();
    void mnuAddTpClick();
    // Stores the fields: only while the panel is open and the satellite and transponder it
    // was filled from are still the same records.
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
    void build(MainPanel& panel);
    void registerCommands();
    void fill(const TransponderForm& form);
    void fillSlot(int t);
    void fillCaptions();
    void open();
    void changedElsewhere();
    void step(int delta);
    // The slot of the transponder list's selected row; -1 when none.
    int selectedSlot() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QString satelliteName(int s) const;

    const FeatureContext& ctx_;
    ListViews& views_;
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
    RecordStamp stamp_; // the satellite (and the transponder shown), as they were filled
    bool addMode_ = false;
    bool changes_ = false;
};

} // namespace teshhd::gui
