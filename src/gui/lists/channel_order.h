// Channel order in the window: block moves in the main list (Ctrl+Up/Down, the channel menu
// entries, the buttons and the position field of panGL), the panel panGL, the redirect
// question and "Save the global list with current sort" (mnufix).
#pragma once

#include "editing/channel_order.h"

#include <QObject>
#include <functional>

class QAction;

namespace teshhd::gui {

class MainWindow;
class MoveGlobalPanel;
class Prompter;

class ChannelOrder : public QObject {
    Q_OBJECT
  public:
    static constexpr int kMainList = 99;

    ChannelOrder(MainWindow* window, Prompter& prompter);

    // The view the channel commands act on: 99 the main list, 1..10 a favourite view, -1 none.
    // Until the favourite views are there the main list is the only one.
    void setSourceView(std::function<int()> source) { source_ = std::move(source); }
    // Moves a block in favourite view n (1..10); called for up and down with such a source.
    void setFavouriteMove(std::function<void(int view, RowMove move)> move) {
        favouriteMove_ = std::move(move);
    }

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
    QString text(const char* label) const;
    QString caption(const char* action) const;
    int source() const { return source_ ? source_() : kMainList; }

    MainWindow* window_;
    Prompter& prompter_;
    MoveGlobalPanel* panel_ = nullptr;
    std::function<int()> source_;
    std::function<void(int, RowMove)> favouriteMove_;
    bool panelOpen_ = false;
    bool accepted_ = false;
};

} // namespace teshhd::gui
