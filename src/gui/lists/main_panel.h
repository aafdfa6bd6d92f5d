// The main panel panMain: satellite/favourite pages on the left, mode buttons, channel pages.
#pragma once

#include <QButtonGroup>
#include <QWidget>

class QFrame;
class QSplitter;
class QTabWidget;
class QVBoxLayout;

namespace teshhd::gui {

class MainPanel : public QWidget {
    Q_OBJECT
  public:
    explicit MainPanel(QWidget* parent = nullptr);

    QTabWidget* satFavPages() const { return pgSatFav_; }
    QWidget* satellitePage() const { return pageSat_; }
    QWidget* favouritesPage() const { return pageFav_; }
    QTabWidget* channelPages() const { return pgChan_; }
    // The display-mode buttons spd100, spd0, spd3 ... spd15, tag = mode number.
    QButtonGroup* modeButtons() { return &modes_; }
    // Where the channel list goes; it travels with the channel page shown above it.
    QFrame* listArea() const { return listArea_; }
    // Between the satellite/favourite pages and the channel pages.
    QSplitter* splitter() const { return splitter_; }

    // Puts the mode button of `mode` down without running anything.
    void setModeButton(int mode);
    // Widens the side pages, never narrows them, so that `list` (a list on the satellite page)
    // can be `listWidth` wide, up to a maximum that leaves the channel list its room.
    void widenSidePagesFor(const QWidget* list, int listWidth);

  private:
    void buildLeft(QWidget* host, QVBoxLayout* layout);
    QWidget* buildModeBar();
    void followChannelPage(int index);

    QTabWidget* pgSatFav_ = nullptr;
    QWidget* pageSat_ = nullptr;
    QWidget* pageFav_ = nullptr;
    QTabWidget* pgChan_ = nullptr;
    QFrame* listArea_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QButtonGroup modes_;
};

} // namespace teshhd::gui
