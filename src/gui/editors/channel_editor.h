// The channel editor eEditChannel: a panel that drops down under the channel list to edit
// the channel of the source view's selected row, step through the view, or add a channel
// ("Edit Selected Channel", "Add new Channel", a double click, Enter and Insert in a channel
// view). It closes when the document changes under it.
#pragma once

#include "editing/channel_editor.h"
#include "editing/record_stamp.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace teshhd::gui {

class DropDownPanel;
class RadioGroup;
class SourceViews;
struct FeatureContext;

class ChannelEditor : public QObject {
    Q_OBJECT
  public:
    // The panel goes under the channel list in `area`; the views of `sources` open it.
    ChannelEditor(const FeatureContext& ctx, SourceViews& sources, QWidget* area, QObject* parent);

    // mnuEditChan: the channel of the source view's first selected row.
    void mnuEditChanClick();
    // mnuAddChan: a new channel on a transponder of the chosen satellite.
    void mnuAddChanClick();
    // Enter in a channel view: the panel as it was last filled.
    void showAgain();
    // Stores the fields: only while the panel is open and the channel it shows (or the
    // satellite and transponders it lists for an add) are still the same records.
    void BtnValidChanClick();
    void nextClick();
    void prevClick();
    // Close (footer): with changes made, the lists are shown again.
    void closeClick();
    // Closes without showing anything again (the document was replaced or undone).
    void closeQuietly();

    DropDownPanel* panel() const { return panel_; }
    bool isOpen() const;
    bool addMode() const { return addMode_; }
    int currentChannel() const { return current_; }
    // The fields as they would be stored.
    ChannelForm form() const;

  private:
    void build(QWidget* area);
    QWidget* buildFields();
    QWidget* buildOptions();
    void fill(int c);
    void fillLists();
    void step(int delta);
    void open(bool add);
    void showLists();
    void connectViews();
    bool eventFilter(QObject* watched, QEvent* event) override;

    const FeatureContext& ctx_;
    SourceViews& sources_;

    int current_ = -1;
    RecordStamp stamp_; // the channel shown, or the satellite and transponders listed
    int newSlot_ = -1;
    int addSatellite_ = -1; // the satellite whose transponders the add panel lists
    int source_ = -1;       // the view the panel was filled from
    bool addMode_ = false;
    bool filled_ = false;
    bool changes_ = false;

    DropDownPanel* panel_ = nullptr;
    QLabel* lbx1_ = nullptr;
    QLabel* lbx2_ = nullptr;
    QLabel* lbx3_ = nullptr;
    QLineEdit* eservicename_ = nullptr;
    QCheckBox* cbUpper_ = nullptr;
    QLineEdit* eserviceId_ = nullptr;
    QLineEdit* eserviceIdHex_ = nullptr;
    std::array<QLineEdit*, 3> pids_{};   // evideopid, eaudiopid, etxtpid
    std::array<QLineEdit*, 3> pidHex_{}; // their mirrors
    QLineEdit* epcrpid_ = nullptr;
    QLineEdit* epcrpidHex_ = nullptr;
    QLineEdit* exvalid_ = nullptr;
    QLineEdit* enameCharSet_ = nullptr;
    QComboBox* elangformat_ = nullptr;
    QComboBox* elangformat1_ = nullptr;
    QComboBox* cbProv_ = nullptr;
    QLabel* lbTp_ = nullptr;
    QComboBox* ecbTp_ = nullptr;
    QCheckBox* eminage_ = nullptr;
    QCheckBox* cbx_ = nullptr;
    QGroupBox* gbExtend_ = nullptr;
    RadioGroup* rgType_ = nullptr;
    std::array<QCheckBox*, kCasBoxes> cas_{};
    std::array<QCheckBox*, layout::kFavouriteLists> cbfav_{};
    QPushButton* BtnValidChan_ = nullptr;
};

} // namespace teshhd::gui
