// The channel list views of the main panel: satellite and transponder lists, display modes,
// pages, quick search, the grouped channel list and the multi-choice panel.
#pragma once

#include "document/document.h"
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
class PanelHost;
class Prompter;
class RadioGroup;

class ListViews : public QObject {
    Q_OBJECT
  public:
    // `text` gives the current caption of a message label; `window` holds the Display menu.
    ListViews(Document& doc, MainPanel* panel, QWidget* window, Prompter& prompter,
              PanelHost* host, std::function<QString(const char*)> text);

    // After a load: pickers filled, global list of all satellites, first entries selected.
    void afterLoad();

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
    void showList(MainList list);
    void setCollapseCaption(bool collapsed);
    void checkSortItem(int tag);
    void pressModeButton(int mode);
    void selectSatelliteEntry(int value);
    void UpdateMultiList();
    void multiHostClosed();

    Document& doc_;
    MainPanel* panel_;
    QWidget* window_;
    Prompter& prompter_;
    PanelHost* host_;
    std::function<QString(const char*)> text_;

    bool multiRequested_ = false;
    SatelliteOrder order_ = SatelliteOrder::Default;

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
