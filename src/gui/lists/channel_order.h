// Channel order in the window: block moves in the main list (Ctrl+Up/Down, the channel menu
// entries, the buttons and the position field of panGL), the panel panGL, the redirect
// question and "Save the global list with current sort" (mnufix).
#pragma once

#include "editing/channel_order.h"

#include <QObject>
#include <functional>

class QAction;

namespace teshhd::gui {

class ListViews;
class MainPanel;
class MoveGlobalPanel;
class SourceViews;
struct FeatureContext;

class ChannelOrder : public QObject {
    Q_OBJECT
  public:
    static constexpr int kMainList = 99;

    // `sources` are the views the channel commands act on (the source view: 99 the main list,
    // 1..10 a favourite view); Ctrl+Up/Down in a favourite view moves its selected block.
    ChannelOrder(const FeatureContext& ctx, ListViews& views, MainPanel& panel,
                 SourceViews& sources, QObject* parent);

    void mnuMoveUpClick();
    void mnuMoveDownClick();
    void mnumovelistClick();
    void mnufixClick();
    // Moves the block of selected main-list rows; false when nothing moved.
    bool moveMainList(RowMove move);
    // The position field's Enter: a number from 1 to the main list's rows moves the block there.
    void emoveEntered(const QString& text);
    void BtnValidMoveClick();
    void BtnCancelMoveClick();

    MoveGlobalPanel* panel() const { return panel_; }
    // The main list's channel slots in view order.
    std::vector<int> mainListChannels() const;

  private:
    void upDown(int view, RowMove move);
    // The redirect question; Yes switches to the global-list condition.
    bool redirect(bool fix, bool trailingBreak);
    void openPanel();
    void hostClosed();
    void saveOrder();
    bool eventFilter(QObject* watched, QEvent* event) override;
    int source() const;
    void moveFavourites(int n, RowMove move);

    const FeatureContext& ctx_;
    ListViews& views_;
    MainPanel& main_;
    SourceViews& sources_;
    MoveGlobalPanel* panel_ = nullptr;
    bool panelOpen_ = false;
    bool accepted_ = false;
};

} // namespace teshhd::gui
