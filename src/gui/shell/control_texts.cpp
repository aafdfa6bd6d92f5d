/*
 * Reads and writes the visible text of Qt objects according to their concrete class, and pours a
 * list of language entries into an object tree by object name. The caption reader and the caption
 * writer try the same classes in the same order, so a text set through one is read back from the
 * same place by the other. Tab pages need a private helper, because their text belongs to the tab
 * widget and not to the page.
 */
#include "shell/control_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>

namespace teshhd::gui {

namespace {

// A tab page lives in the tab widget's stack: page -> QStackedWidget -> QTabWidget.
QTabWidget* tabWidgetOf(QWidget* page, int* index) {
    // A page of a plain QStackedWidget passes the first test but fails the second, as its
    // grandparent is no QTabWidget.
    QWidget* stack = page->parentWidget();
    if (!qobject_cast<QStackedWidget*>(stack)) return nullptr;
    auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget());
    if (!tabs) return nullptr;
    *index = tabs->indexOf(page);
    // indexOf gives -1 for a widget of the stack that is no page; `*index` is then -1 and the
    // caller gets null.
    return *index >= 0 ? tabs : nullptr;
}

} // namespace

QObject* findControl(QObject* root, const QString& name) {
    // Many Qt objects bear no name, so an empty one is refused instead of being matched against
    // them.
    if (!root || name.isEmpty()) return nullptr;
    if (root->objectName() == name) return root;
    return root->findChild<QObject*>(name);
}

std::optional<QString> controlCaption(QObject* control) {
    if (auto* m = qobject_cast<QMenu*>(control)) return m->title();
    if (auto* a = qobject_cast<QAction*>(control)) return a->text();
    if (auto* b = qobject_cast<QAbstractButton*>(control)) return b->text();
    if (auto* l = qobject_cast<QLabel*>(control)) return l->text();
    if (auto* g = qobject_cast<QGroupBox*>(control)) return g->title();
    // The general widget case must stay last: buttons, labels and group boxes are widgets too. A
    // group box used as a tab page therefore gives its own title, not the tab's.
    if (auto* w = qobject_cast<QWidget*>(control)) {
        int index = -1;
        if (QTabWidget* tabs = tabWidgetOf(w, &index)) return tabs->tabText(index);
    }
    return std::nullopt;
}

bool setControlCaption(QObject* control, const QString& text) {
    if (auto* m = qobject_cast<QMenu*>(control)) {
        m->setTitle(text);
        return true;
    }
    if (auto* a = qobject_cast<QAction*>(control)) {
        a->setText(text);
        return true;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(control)) {
        b->setText(text);
        return true;
    }
    if (auto* l = qobject_cast<QLabel*>(control)) {
        l->setText(text);
        return true;
    }
    if (auto* g = qobject_cast<QGroupBox*>(control)) {
        g->setTitle(text);
        return true;
    }
    if (auto* w = qobject_cast<QWidget*>(control)) {
        int index = -1;
        if (QTabWidget* tabs = tabWidgetOf(w, &index)) {
            tabs->setTabText(index, text);
            return true;
        }
    }
    return false;
}

bool setControlHint(QObject* control, const QString& text) {
    if (auto* m = qobject_cast<QMenu*>(control)) {
        // The entry shown in the menu bar or the parent menu is the menu's action, so the hint
        // goes there and not on the popup.
        m->menuAction()->setToolTip(text);
        return true;
    }
    if (auto* a = qobject_cast<QAction*>(control)) {
        a->setToolTip(text);
        return true;
    }
    // Unlike a caption, a hint is accepted by any widget: a tab page passes it to its tab, the
    // others take it themselves.
    if (auto* w = qobject_cast<QWidget*>(control)) {
        int index = -1;
        if (QTabWidget* tabs = tabWidgetOf(w, &index))
            tabs->setTabToolTip(index, text);
        else
            w->setToolTip(text);
        return true;
    }
    return false;
}

int applyLanguageEntries(QObject* root, const QList<i18n::LanguageEntry>& entries) {
    if (!root) return 0;
    // One walk over the tree, then lookups by name.
    QHash<QString, QObject*> byName;
    // The root goes in first and later objects never displace a name, so among duplicates the root
    // wins, then the first one met in the walk.
    byName.insert(root->objectName(), root);
    for (QObject* o : root->findChildren<QObject*>())
        if (!o->objectName().isEmpty() && !byName.contains(o->objectName()))
            byName.insert(o->objectName(), o);
    int applied = 0;
    for (const i18n::LanguageEntry& e : entries) {
        QObject* control = byName.value(e.control);
        // An unnamed root sits in the map under the empty key; without the second test an entry
        // with no control name would change it.
        if (!control || e.control.isEmpty()) continue;
        if (e.property == QLatin1String("Caption"))
            applied += setControlCaption(control, e.text) ? 1 : 0;
        else if (e.property == QLatin1String("Hint"))
            applied += setControlHint(control, e.text) ? 1 : 0;
    }
    return applied;
}

} // namespace teshhd::gui
