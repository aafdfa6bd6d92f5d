// The channel commands of the window: the channel context menu's list operations and favourite
// lists with their enable rules, the keys of the channel views, the panels panMove2 and panProv,
// and "Delete all channels" on the satellite menu.
#pragma once

#include "document/outcome.h"

#include <QObject>
#include <QString>
#include <array>

class QAction;
class QKeyEvent;

namespace teshhd {
class Document;
struct ChannelSelection;
} // namespace teshhd

namespace teshhd::gui {

class FavouritePage;
class ListViews;
class MoveChannelsPanel;
class ProviderPanel;
class SourceViews;
struct FeatureContext;

class ChannelCommands : public QObject {
    Q_OBJECT
  public:
    ChannelCommands(const FeatureContext& ctx, ListViews& views, SourceViews& sources,
                    FavouritePage& favourites, QObject* parent);

    MoveChannelsPanel* movePanel() const { return move_; }
    ProviderPanel* providerPanel() const { return provider_; }

    // The channel context menu's entries follow the source view and the display mode.
    void prepareChannelMenu();
    // Whether copy, move or swap to list n is offered now (Ctrl+Fn, Shift+Fn, Ctrl+Shift+Fn
    // act only then).
    bool copyEnabled(int n) const;
    bool moveEnabled(int n) const;
    bool swapEnabled(int n) const;

    void mnuDelChanClick();
    void mnuLockClick(bool lock);
    void mnuMove2Click();
    void btnValidMove2Click();
    void mnuProvClick();
    void BtnValidProvClick();
    void copyTo(int n);   // cpyfav<n>
    void moveTo(int n);   // movfav<n>
    void swapWith(int n); // swpfav<n>
    void mnuDeleteAllClick();

  private:
    void addEntries();
    void connectViews();
    bool keyPressed(int source, QKeyEvent* e);
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool tellCut(int taken, int total);
    using SendRows = Outcome (*)(Document&, const ChannelSelection&, int);
    void sendRows(const char* action, SendRows send, int n);
    bool confirm(const QString& question);

    const FeatureContext& ctx_;
    ListViews& views_;
    SourceViews& sources_;
    FavouritePage& favourites_;
    MoveChannelsPanel* move_ = nullptr;
    ProviderPanel* provider_ = nullptr;
    QAction* mnuCopy_ = nullptr; // mnuCopy, mnuMove, mnuSwap hold the submenus
    QAction* mnuMove_ = nullptr;
    QAction* mnuSwap_ = nullptr;
    QAction* mnuMove2_ = nullptr;
    QAction* mnuProv_ = nullptr;
    QAction* deleteAll_ = nullptr;
    std::array<QAction*, 10> cpyfav_{}, movfav_{}, swpfav_{};
};

} // namespace teshhd::gui
