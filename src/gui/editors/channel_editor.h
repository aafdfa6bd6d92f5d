// The channel editor eEditChannel: a panel that drops down under the channel list to edit
// the channel of the source view's selected row, step through the view, or add a channel.
#pragma once

#include "editing/channel_editor.h"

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
class MainWindow;
class RadioGroup;
class SourceViews;

class ChannelEditor : public QObject {
    Q_OBJECT
  public:
    // The panel goes under the channel list in `area`. `caption` gives the current caption of
    // a command ("mnuEditChan", "mnuAddChan") for the panel's title.
    ChannelEditor(MainWindow& window, SourceViews& sources, QWidget* area,
                  std::function<QString(const char*)> caption);

    // mnuEditChan: the channel of the source view's first selected row.
    void mnuEditChanClick();
    // mnuAddChan: a new channel on a transponder of the chosen satellite.
    void mnuAddChanClick();
    // Enter in a channel view: the panel as it was last filled.
    void showAgain();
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
    QString text(const char* label) const;

    MainWindow& window_;
    SourceViews& sources_;
    std::function<QString(const char*)> caption_;

    int current_ = -1;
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
