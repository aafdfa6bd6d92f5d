/*
 * Keeps three tables, one per kind of object, that are filled through put and read through get.
 * Both throw std::logic_error with the kind and, where there is one, the name in the text, so
 * callers of the lookups need no null check.
 */
#include "shell/action_registry.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <stdexcept>

namespace teshhd::gui {

namespace {

// A null object is treated like one without a name, so it throws here and never enters a table.
template <typename T> void put(QHash<QString, QPointer<T>>& table, T* object, const char* kind) {
    const QString name = object ? object->objectName() : QString();
    if (name.isEmpty())
        throw std::logic_error(std::string("a ") + kind + " without a name cannot be registered");
    if (table.contains(name))
        throw std::logic_error(std::string("the ") + kind + " \"" + name.toStdString() +
                               "\" is registered twice");
    table.insert(name, object);
}

template <typename T>
T* get(const QHash<QString, QPointer<T>>& table, const QString& name, const char* kind) {
    T* object = table.value(name);
    // The entries are QPointers, so a registered object that has since been destroyed reads as
    // null and throws just like an unknown name.
    if (!object)
        throw std::logic_error(std::string("no ") + kind + " named \"" + name.toStdString() +
                               "\" is registered");
    return object;
}

} // namespace

void ActionRegistry::add(QAction* action) {
    put(actions_, action, "command");
}

void ActionRegistry::add(QMenu* menu) {
    put(menus_, menu, "menu");
}

void ActionRegistry::add(QActionGroup* group) {
    put(groups_, group, "command group");
}

QAction* ActionRegistry::action(const QString& name) const {
    return get(actions_, name, "command");
}

QMenu* ActionRegistry::menu(const QString& name) const {
    return get(menus_, name, "menu");
}

QActionGroup* ActionRegistry::group(const QString& name) const {
    return get(groups_, name, "command group");
}

QString ActionRegistry::caption(const QString& name) const {
    return action(name)->text().remove(QLatin1Char('&'));
}

} // namespace teshhd::gui
