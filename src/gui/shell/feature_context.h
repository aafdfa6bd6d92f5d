// What every window feature is given by the composition root: the document, the command runner,
// the prompter, the message catalogue, the registered commands, the context menus, the panel
// host and the window to parent boxes and panels. Features reach each other through it (and the
// peers their constructors name), never through the main window.
#pragma once

#include "document/document.h"
#include "i18n/catalogue.h"
#include "shell/action_registry.h"
#include "shell/app_settings.h"
#include "shell/program_folders.h"

#include <QString>

class QWidget;

namespace teshhd::gui {

class CommandRunner;
class ContextMenus;
class PanelHost;
class Prompter;

struct FeatureContext {
    Document& doc;
    CommandRunner& runner;
    Prompter& prompter;
    const i18n::Catalogue& catalogue;
    ActionRegistry& actions;
    ContextMenus& menus;
    PanelHost& host;
    QWidget* window; // parent of boxes, dialogs and panels
    const AppSettings& settings;
    const ProgramFolders& folders;

    // The current text of a message label (opd1_17, ...).
    QString text(const char* label) const { return catalogue.text(QString::fromLatin1(label)); }
    // The current caption of a registered command, without '&'.
    QString caption(const char* action) const {
        return actions.caption(QString::fromLatin1(action));
    }
};

} // namespace teshhd::gui
