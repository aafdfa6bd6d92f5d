// The window's menus, commands and command groups by name, for the features that act on or
// follow each other's commands. A name nobody registered is a programming error and throws at
// once, so renaming a command can never silently disconnect a feature.
#pragma once

#include <QHash>
#include <QPointer>
#include <QString>

class QAction;
class QActionGroup;
class QMenu;

namespace teshhd::gui {

class ActionRegistry {
  public:
    // Registers under the object's name; an empty name or one already taken throws.
    void add(QAction* action);
    void add(QMenu* menu);
    void add(QActionGroup* group);

    // The registered object; an unknown name throws std::logic_error naming it.
    QAction* action(const QString& name) const;
    QMenu* menu(const QString& name) const;
    QActionGroup* group(const QString& name) const;
    bool hasAction(const QString& name) const { return actions_.contains(name); }
    // The caption of a command without its '&' marks.
    QString caption(const QString& name) const;

  private:
    QHash<QString, QPointer<QAction>> actions_;
    QHash<QString, QPointer<QMenu>> menus_;
    QHash<QString, QPointer<QActionGroup>> groups_;
};

} // namespace teshhd::gui
