// The channel list views of the main panel: satellite and transponder lists, display modes,
// pages, quick search, the grouped channel list and the multi-choice panel.
#pragma once

#include "i18n/catalogue.h"

#include "document/document.h"
#include "document/outcome.h"
#include "views/main_list.h"
#include "views/satellite_picker.h"

#include <QObject>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QToolButton;
class QTreeView;

namespace teshhd::gui {

class ChannelListModel;
class MainPanel;
class MultiPanel;
class RadioGroup;
struct FeatureContext;

class ListViews : public QObject {
    Q_OBJECT
  public:
    // The lists go into `panel`; the Display menu's commands come from the context's registry.
    ListViews(const FeatureContext& ctx, MainPanel* panel);

    // After a load: pickers filled, global list of all satellites, first entries selected.
    void afterLoad();
    // Shows again what a command changed: the satellite picker (and what follows it), the
    // transponder picker (and the main list), or the main list alone.
    void refresh(Refresh r);

    // The main list shows every channel in one group: the global list (mode 100) of all
    // satellites on the combined page tbc1.
    bool globalListShown() const;
    // Display mode 100 with its button and sort item, the satellite lists on their first row
    // with the transponder lists rebuilt for it, and, with `combinedPage`, the page tbc1 shown.
    void showGlobalList(bool combinedPage);
    // Puts the mode button and the sort item of `mode` down without running anything.
    void markMode(int mode);
    // The satellites listed in slot order ("Sort by default"), where they can be moved.
    bool defaultOrder() const { return order_ == SatelliteOrder::Default; }

    // Mode buttons spd*, sort menu items usort*, the multi-choice command.
    void sOptionsClick(int mode);
    void usortClick(QAction* item);
    void spd12Click();
    // Rebuilds the main list in `mode` from the document.
    void UpdateMainList(int mode);
    // Satellite and transponder choices.
    void cbsat_ItemSelected(int value);
    void cbsatChange(int choice);
    // Refills the satellite picker after a change of the satellites, keeping the chosen
    // satellite while it is in use, then the transponder picker and the main list.
    void refillSatellites();
    void cbtp_ItemSelected(int value);
    void cbSortChange(int order);
    void BtnCollClick();
    // The multi-choice panel's buttons.
    void BtnOkMultiClick();
    void BtnCancelMultiClick();

    ChannelListModel* model() const { return model_; }
    QTreeView* list() const { return listChan_; }
    MultiPanel* multiPanel() const { return multi_; }
    QListWidget* satelliteList() const { return cbsat_; }
    QListWidget* transponderList() const { return cbtp_; }

  private:
    void buildSatellitePage();
    void buildCentre();
    void connectMenus();
    void Fillcbsat();
    // Widens the side pages so the longest satellite name shows whole, up to their maximum.
    void fitSatelliteList();
    void showList(MainList list);
    void setCollapseCaption(bool collapsed);
    void checkSortItem(int tag);
    void pressModeButton(int mode);
    void selectSatelliteEntry(int value);
    void UpdateMultiList();
    void multiHostClosed();
    // The pickers' headers and their "all" entries in the language in use.
    void showPickerTexts(const i18n::Catalogue& c);

    const FeatureContext& ctx_;
    Document& doc_;
    MainPanel* panel_;

    bool multiRequested_ = false;
    SatelliteOrder order_ = SatelliteOrder::Default;

    int satCount_ = -1;  // the satellite picker's satellites; -1 before a fill
    int tpCount_ = -1;   // the transponder picker's entries; -1 before a fill
    bool tpAll_ = false; // the transponder picker shows the one entry of all satellites
    QComboBox* cbSort_ = nullptr;
    QLabel* satHeader_ = nullptr;
    QListWidget* cbsat_ = nullptr;
    QComboBox* cbsat_hidden_ = nullptr;
    QComboBox* cbsat3120_ = nullptr;
    QWidget* tpPanel_ = nullptr;
    QLabel* tpHeader_ = nullptr;
    QListWidget* cbtp_ = nullptr;
    QComboBox* cbtp_hidden_ = nullptr;
    QWidget* searchBar_ = nullptr;
    QLineEdit* equick_ = nullptr;
    RadioGroup* rgSearch_ = nullptr;
    QToolButton* BtnColl_ = nullptr;
    QTreeView* listChan_ = nullptr;
    ChannelListModel* model_ = nullptr;
    MultiPanel* multi_ = nullptr;
};

} // namespace teshhd::gui
