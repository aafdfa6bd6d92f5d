// Runs every command that changes the document: guard, one edit scope, the core call, then
// the refusal, notes or error shown and the views refreshed.
#pragma once

#include "document/document.h"
#include "document/outcome.h"
#include "i18n/catalogue.h"

#include <QString>
#include <functional>

class QWidget;

namespace teshhd::gui {

class Prompter;

class CommandRunner {
  public:
    using Command = std::function<Outcome(EditScope&)>;
    using Refresher = std::function<void(Refresh)>;

    CommandRunner(Document& doc, Prompter& prompter, QWidget* window,
                  const i18n::Catalogue& catalogue);

    // What rebuilds the views a command names, and what tells whether a long pass runs
    // (commands are refused silently meanwhile).
    void setRefresher(Refresher r) { refresher_ = std::move(r); }
    void setBusy(std::function<bool()> busy) { busy_ = std::move(busy); }
    // Called after every command that ran, changed or not (title, undo menu).
    void setAfterRun(std::function<void()> f) { afterRun_ = std::move(f); }

    // Runs `command` in one edit scope named `name` (the name of its history step). Nothing
    // runs while no file is loaded (`notLoaded`, when given, is shown as a warning then) or
    // while a long pass runs. An exception from the core is caught here: an error box names
    // the command, whatever the command changed stays as one step that can be undone, and
    // the views are rebuilt. Returns whether the command ran to its end without refusal.
    bool run(const QString& name, const Command& command, const Message& notLoaded = {});
    // Runs a command that only reads the document (an export): no edit scope, no refresh;
    // refused silently while a long pass runs; an exception shows the same error box.
    bool runReading(const QString& name, const std::function<void()>& work);

    // Undo and redo one step of the history, with the views rebuilt.
    bool undo();
    bool redo();

    // Shows a refusal or a note as the window does.
    void showRefusal(const Refusal& r);
    void showNote(const Message& m);

  private:
    void refresh(Refresh r);

    Document& doc_;
    Prompter& prompter_;
    QWidget* window_;
    const i18n::Catalogue& catalogue_;
    Refresher refresher_;
    std::function<bool()> busy_;
    std::function<void()> afterRun_;
};

} // namespace teshhd::gui
