// Runs every change of the document: the guard, the core command (which opens its own edit
// scope and names its history step), then the refusal, notes or error shown and the views
// refreshed. It tells the window's holders of slots, rows and panels when the document was
// replaced or a step applied, undone or redone.
#pragma once

#include "document/document.h"
#include "document/outcome.h"
#include "i18n/catalogue.h"

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace teshhd::gui {

class Prompter;

// How a command runs beside its name and work.
struct RunOptions {
    // The panel whose command it is: it is not told of the change it made.
    QObject* origin = nullptr;
    // Shown as a warning when no file is loaded (nothing is shown when empty).
    Message notLoaded;
};

class CommandRunner : public QObject {
    Q_OBJECT
  public:
    using Command = std::function<Outcome(Document&)>;
    using Refresher = std::function<void(Refresh)>;

    using Options = RunOptions;

    CommandRunner(Document& doc, Prompter& prompter, QWidget* window,
                  const i18n::Catalogue& catalogue, QObject* parent = nullptr);
    ~CommandRunner() override;

    // What rebuilds the views a command names, and what tells whether a long pass runs
    // (commands are refused silently meanwhile).
    void setRefresher(Refresher r) { refresher_ = std::move(r); }
    void setBusy(std::function<bool()> busy) { busy_ = std::move(busy); }
    // Called after every command that ran, changed or not (title, undo menu).
    void setAfterRun(std::function<void()> f) { afterRun_ = std::move(f); }

    // Runs a command of the open document; `what` names it in an error box. Nothing runs
    // while no file is loaded or while a long pass runs. An exception from the core is caught
    // here: an error box names the command, whatever it changed stays as one step that can be
    // undone, and the views are rebuilt. True when the command ran to its end without refusal.
    bool run(const QString& what, const Command& command, const RunOptions& options = {});
    // Open, new file and save: the same without the file-loaded guard.
    bool runFile(const QString& what, const Command& command);
    // A fix-up of the current state (names a list gives to unnamed channels, favourite views
    // written back before the lists are read): no step, no refresh, an exception reported.
    bool fixUp(const QString& what, const std::function<void(Document&)>& fix);
    // Runs a command that only reads the document (an export): no refresh; refused silently
    // while a long pass runs; an exception shows the same error box.
    bool runReading(const QString& what, const std::function<void()>& work);

    // Undo and redo one step of the history, with the views rebuilt.
    bool undo();
    bool redo();

    // Shows the views named again, as after a command; during a command it joins the
    // command's own refresh.
    void refresh(Refresh r);
    // The last net for an exception that escaped a slot: its message through the prompter,
    // then every view rebuilt.
    void unexpected(const QString& failure);

    // Shows a refusal or a note as the window does: the box kind follows the title
    // ("Information", a title naming an error, or a warning).
    void showRefusal(const Refusal& r);
    void showNote(const Message& m);
    // A count or a report: a plain box titled with the application's title.
    void showReport(const Message& m);
    // The message catalogue the runner's boxes speak from.
    const i18n::Catalogue& catalogue() const { return catalogue_; }

  signals:
    // The document was replaced, or a step applied, undone or redone. `origin` is the panel
    // whose command made it (null otherwise); every other holder of slots, rows or panels of
    // the document lets go of them.
    void documentChanged(teshhd::DocumentChange change, QObject* origin);
    // The views named were shown again (after a command, an undo, a load or a save).
    void refreshed(teshhd::Refresh r);

  private:
    bool execute(const QString& what, const Command& command, const Options& options);
    void heard(DocumentChange change);
    void announce();
    void showViews(Refresh r);
    void reportError(const QString& what, const QString& failure, bool undoable);
    QString text(const char* label) const;
    // A refusal's title: the plain titles in the language in use, any other as the core gave it.
    QString boxTitle(const Message& title) const;

    Document& doc_;
    Prompter& prompter_;
    QWidget* window_;
    const i18n::Catalogue& catalogue_;
    Refresher refresher_;
    std::function<bool()> busy_;
    std::function<void()> afterRun_;

    int running_ = 0;                     // commands inside run() (nested ones included)
    QObject* origin_ = nullptr;           // the outermost command's panel
    std::vector<DocumentChange> pending_; // changes heard during a command, told after it
    Refresh extra_ = Refresh::None;       // refreshes asked for during a command
};

} // namespace teshhd::gui
