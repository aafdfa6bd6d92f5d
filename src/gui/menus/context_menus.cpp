/*
 * Builds three context menus from registered entries and mirrors each into a target menu. The
 * popups hold the real actions; the mirrored entries are copies rebuilt when the target opens, and
 * triggering one triggers its original. Preparers run before either opens, so states are set on
 * the originals first and then copied. KeepSubMenu() sets loaded_, which gates the popups and the
 * copies, while focus changes in the satellite and transponder views enable and disable the target
 * menus.
 */
#include "menus/context_menus.h"

#include "shell/action_registry.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QWidget>
#include <algorithm>

namespace teshhd::gui {

namespace {

const char* const kPopupNames[3] = {"PopupSat", "PopupTp", "PopupChan"};
// copyEntry() hides and disables the copy of an entry whose data is 97; the entry in the popup is
// not affected by it.
constexpr int kHiddenTag = 97;
const char* const kNeedProperty = "need";

} // namespace

ContextMenus::ContextMenus(QWidget* window, std::array<QMenu*, 3> targets,
                           ActionRegistry& actions)
    : QObject(window), window_(window), actions_(actions), targets_(targets) {
    for (size_t i = 0; i < 3; ++i) {
        popups_[i] = new QMenu(window);
        popups_[i]->setObjectName(QString::fromLatin1(kPopupNames[i]));
        // A greyed entry's tooltip says what it needs.
        popups_[i]->setToolTipsVisible(true);
        targets_[i]->setToolTipsVisible(true);
        actions_.add(popups_[i]);
        // Popup values serve as indexes into the arrays here, so their order must match the names
        // and the targets.
        const Popup p = Popup(i);
        connect(popups_[i], &QMenu::aboutToShow, this, [this, p] { prepare(p); });
        // The copy shows the states of the moment it opens.
        connect(targets_[i], &QMenu::aboutToShow, this, [this, p] {
            prepare(p);
            copyInto(p);
        });
    }
}

void ContextMenus::enableOrSayWhy(QAction* a, bool enabled, const QString& need) {
    const QString why = enabled ? QString() : need;
    a->setEnabled(enabled);
    // copyEntry() reads the property, not the tooltip, because QAction::toolTip() falls back on
    // the caption when none is set.
    a->setProperty(kNeedProperty, why);
    // An empty tooltip is not shown: menus show only the tooltips set on purpose.
    a->setToolTip(why);
}

QAction* ContextMenus::add(Popup p, int order, const QString& name, const QString& caption,
                           std::function<void()> handler, const QKeySequence& key) {
    QMenu* menu = popup(p);
    auto* a = new QAction(caption, menu);
    a->setObjectName(name);
    actions_.add(a);
    if (!key.isEmpty()) {
        a->setShortcut(key);
        // The shortcut works only while a widget that holds the action, or a child of it, has the
        // focus, so each attached view must be given the action.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    connect(a, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    // upper_bound puts an entry after those with the same order: adding 130 to 120, 130, 150
    // places it before 150. List and menu must stay in step, since a later insertion finds its
    // neighbour in the menu through the list.
    auto& list = entries_[size_t(p)];
    auto at =
        std::upper_bound(list.begin(), list.end(), order,
                         [](int o, const std::pair<int, QAction*>& e) { return o < e.first; });
    QAction* before = at == list.end() ? nullptr : at->second;
    menu->insertAction(before, a);
    list.insert(at, {order, a});
    // Covers views attached before this entry was added; attach() covers the opposite order.
    if (!key.isEmpty())
        for (QWidget* view : attached_[size_t(p)]) view->addAction(a);
    return a;
}

void ContextMenus::addSeparator(Popup p, int order) {
    auto* sep = new QAction(popup(p));
    sep->setSeparator(true);
    auto& list = entries_[size_t(p)];
    auto at =
        std::upper_bound(list.begin(), list.end(), order,
                         [](int o, const std::pair<int, QAction*>& e) { return o < e.first; });
    popup(p)->insertAction(at == list.end() ? nullptr : at->second, sep);
    list.insert(at, {order, sep});
}

void ContextMenus::onPrepare(Popup p, std::function<void()> prepare) {
    preparers_[size_t(p)].push_back(std::move(prepare));
}

void ContextMenus::prepare(Popup p) {
    for (const auto& f : preparers_[size_t(p)])
        f();
}

void ContextMenus::attach(Popup p, QWidget* view) {
    attached_[size_t(p)].push_back(view);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // Shortcuts of the entries work while the view has the focus.
    for (const auto& [order, a] : entries_[size_t(p)])
        if (!a->isSeparator() && !a->shortcut().isEmpty()) view->addAction(a);
    connect(view, &QWidget::customContextMenuRequested, this, [this, p, view](const QPoint& pos) {
        if (!loaded_ || entries_[size_t(p)].empty()) return;
        // A scroll area reports the position in its viewport.
        auto* area = qobject_cast<QAbstractScrollArea*>(view);
        popup(p)->popup((area ? area->viewport() : view)->mapToGlobal(pos));
    });
    // eventFilter() looks only at the satellite and transponder views, so a channel view needs no
    // filter.
    if (p != Popup::Channel) view->installEventFilter(this);
}

void ContextMenus::copyInto(Popup p) {
    QMenu* to = target(p);
    // The copies of submenus are menus of their own: they go with the entries.
    for (QMenu* sub : to->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) sub->deleteLater();
    to->clear();
    for (const auto& [order, a] : entries_[size_t(p)])
        copyEntry(a, to);
}

void ContextMenus::copyEntry(QAction* a, QMenu* to) {
    if (a->isSeparator()) {
        to->addSeparator();
        return;
    }
    QAction* copy = nullptr;
    if (QMenu* sub = a->menu()) {
        QMenu* subCopy = to->addMenu(a->text());
        copy = subCopy->menuAction();
        for (QAction* entry : sub->actions())
            copyEntry(entry, subCopy);
    } else {
        copy = to->addAction(a->text());
        // The original does the work, so its handler is connected once. With the original as
        // receiver, the connection goes when it is deleted.
        connect(copy, &QAction::triggered, a, &QAction::trigger);
    }
    copy->setObjectName(a->objectName() + QStringLiteral("_x"));
    copy->setToolTip(a->property(kNeedProperty).toString());
    copy->setCheckable(a->isCheckable());
    copy->setChecked(a->isChecked());
    const bool hidden = a->data().toInt() == kHiddenTag;
    copy->setVisible(loaded_ && !hidden && a->isVisible());
    copy->setEnabled(loaded_ && !hidden && a->isEnabled());
}

void ContextMenus::KeepSubMenu(bool loaded) {
    // Set before copying, because copyEntry() hides and disables the copied entries while it is
    // false. No preparer runs here; states are refreshed when a menu opens.
    loaded_ = loaded;
    for (size_t i = 0; i < 3; ++i) {
        copyInto(Popup(i));
        QMenu* to = targets_[i];
        const bool on = loaded && !entries_[i].empty();
        to->menuAction()->setVisible(on);
        to->menuAction()->setEnabled(on);
    }
}

void ContextMenus::focusEntered(Popup p) {
    if (p == Popup::Channel || !loaded_) return;
    target(p)->menuAction()->setEnabled(!entries_[size_t(p)].empty());
}

// The channel menu is enabled only if both others are disabled. Right after KeepSubMenu(true) with
// entries in all three, leaving a satellite view disables the satellite menu, and the channel menu
// too, since the transponder menu is still enabled.
void ContextMenus::focusLeft(Popup p) {
    if (p == Popup::Channel || !loaded_) return;
    target(p)->menuAction()->setEnabled(false);
    const bool others = target(Popup::Satellite)->menuAction()->isEnabled() ||
                        target(Popup::Transponder)->menuAction()->isEnabled();
    target(Popup::Channel)
        ->menuAction()
        ->setEnabled(!others && !entries_[size_t(Popup::Channel)].empty());
}

bool ContextMenus::eventFilter(QObject* watched, QEvent* event) {
    for (size_t i = 0; i < 2; ++i) {
        const auto& views = attached_[i];
        if (std::find(views.begin(), views.end(), watched) == views.end()) continue;
        if (event->type() == QEvent::FocusIn) focusEntered(Popup(i));
        if (event->type() == QEvent::FocusOut) {
            // Opening the context menu or the menu bar takes the focus for a moment.
            auto* fe = static_cast<QFocusEvent*>(event);
            // For these two reasons the view counts as still in use, and its target menu stays
            // enabled while the user picks from it.
            if (fe->reason() != Qt::PopupFocusReason && fe->reason() != Qt::MenuBarFocusReason)
                focusLeft(Popup(i));
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace teshhd::gui
