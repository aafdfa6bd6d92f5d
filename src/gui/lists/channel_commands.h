// The channel commands of the window: the channel context menu (editor, list operations,
// favourite lists) with its enable rules, the keys of the channel views, the panels panMove2
// and panProv, "Delete all channels" on the satellite menu, and the favourite views.
#pragma once

#include "document/outcome.h"

#include <QObject>
#include <QString>
#include <array>

class QAction;
class QMenu;
class QKeyEvent;

namespace teshhd {
class Document;
struct ChannelSelection;
} // namespace teshhd

namespace teshhd::gui {

class ChannelEditor;
class FavouritePage;
class MainWindow;
class MoveChannelsPanel;
class ProviderPanel;
class SourceViews;

class ChannelCommands : public QObject {
    Q_OBJECT
  public:
    explicit ChannelCommands(MainWindow& window);

    SourceViews* sources() const { return sources_; }
    FavouritePage* favourites() const { return favourites_; }
    ChannelEditor* editor() const { return editor_; }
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
    void refreshed(Refresh r);
    bool tellCut(int taken, int total);
    using SendRows = Outcome (*)(Document&, const ChannelSelection&, int);
    void sendRows(const QString& step, SendRows send, int n);
    QString text(const char* label) const;
    QString caption(const char* name) const;
    bool confirm(const QString& question);

    MainWindow& window_;
    SourceViews* sources_ = nullptr;
    FavouritePage* favourites_ = nullptr;
    ChannelEditor* editor_ = nullptr;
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
