// The satellite, transponder and channel context menus, their copies in the menu bar
// (Satellite, Transponder, Channel) and the focus rules that enable those copies.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace teshhd::gui {

class ActionRegistry;

enum class Popup { Satellite = 0, Transponder = 1, Channel = 2 };

class ContextMenus : public QObject {
    Q_OBJECT
  public:
    // `targets` are the menu-bar menus menu03, menu04 and menu05 that receive the copies. The
    // popups and every entry added are registered in `actions`.
    ContextMenus(QWidget* window, std::array<QMenu*, 3> targets, ActionRegistry& actions);

    // Enables `a`, or greys it with `need` (what it needs) as the tooltip, in the popup and in
    // its menu-bar copy.
    static void enableOrSayWhy(QAction* a, bool enabled, const QString& need);

    QMenu* popup(Popup p) const { return popups_[size_t(p)]; }
    QMenu* target(Popup p) const { return targets_[size_t(p)]; }

    // Adds an entry to a context menu. Entries stand in the order of `order` (equal orders in
    // the order added); `handler` runs when the entry or its copy is chosen.
    QAction* add(Popup p, int order, const QString& name, const QString& caption,
                 std::function<void()> handler, const QKeySequence& key = {});
    void addSeparator(Popup p, int order);
    // Runs before the context menu or its copy opens: captions and enabled states follow the
    // current state there.
    void onPrepare(Popup p, std::function<void()> prepare);

    // Shows the context menu of `view` on a right click (several views may share a menu).
    void attach(Popup p, QWidget* view);

    // KeepSubMenu: copies each context menu into its menu-bar menu (same caption and handler,
    // name + "_x", same check mark, visible and enabled state while a file is loaded; entries
    // tagged 97 stay hidden; submenus are copied with their entries). A menu without entries
    // is not offered.
    void KeepSubMenu(bool loaded);

    // Focus rules: entering the satellite or transponder list enables its menu, leaving it
    // disables it; the Channel menu is enabled when neither of the two is.
    void focusEntered(Popup p);
    void focusLeft(Popup p);

  private:
    void prepare(Popup p);
    void copyInto(Popup p);
    void copyEntry(QAction* a, QMenu* to);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget* window_;
    ActionRegistry& actions_;
    std::array<QMenu*, 3> popups_{};
    std::array<QMenu*, 3> targets_{};
    std::array<std::vector<std::pair<int, QAction*>>, 3> entries_; // (order, action)
    std::array<std::vector<std::function<void()>>, 3> preparers_;
    std::array<std::vector<QWidget*>, 3> attached_; // the views showing each menu
    bool loaded_ = false;
};

} // namespace teshhd::gui
