#include "shell/command_runner.h"

#include "shell/prompter.h"

#include <exception>

namespace teshhd::gui {

CommandRunner::CommandRunner(Document& doc, Prompter& prompter, QWidget* window,
                             const i18n::Catalogue& catalogue)
    : doc_(doc), prompter_(prompter), window_(window), catalogue_(catalogue) {}

void CommandRunner::showRefusal(const Refusal& r) {
    prompter_.warning(window_, catalogue_.render(r.title), catalogue_.render(r.message));
}

void CommandRunner::showNote(const Message& m) {
    prompter_.information(window_, QStringLiteral("Information"), catalogue_.render(m));
}

void CommandRunner::refresh(Refresh r) {
    if (refresher_ && r != Refresh::None) {
        try {
            refresher_(r);
        } catch (const std::exception& e) {
            prompter_.error(window_, QStringLiteral("Error"),
                            QStringLiteral("The lists could not be shown again:\n%1")
                                .arg(QString::fromUtf8(e.what())));
        }
    }
    if (afterRun_) afterRun_();
}

bool CommandRunner::run(const QString& name, const Command& command, const Message& notLoaded) {
    if (busy_ && busy_()) return false;
    if (!doc_.loaded) {
        if (!notLoaded.empty())
            prompter_.warning(window_, QStringLiteral("Warning"), catalogue_.render(notLoaded));
        return false;
    }
    Outcome outcome;
    QString failure;
    try {
        EditScope scope(doc_, name.toStdString());
        outcome = command(scope);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    if (!failure.isNull()) {
        prompter_.error(window_, QStringLiteral("Error"),
                        QStringLiteral("\"%1\" stopped on an unexpected error:\n%2\n\n"
                                       "What it changed before the error can be undone.")
                            .arg(name, failure));
        refresh(Refresh::All);
        return false;
    }
    if (outcome.refusal) {
        showRefusal(*outcome.refusal);
        refresh(outcome.refresh);
        return false;
    }
    for (const Message& note : outcome.notes)
        showNote(note);
    refresh(outcome.refresh);
    return true;
}

bool CommandRunner::runReading(const QString& name, const std::function<void()>& work) {
    if (busy_ && busy_()) return false;
    QString failure;
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    prompter_.error(
        window_, QStringLiteral("Error"),
        QStringLiteral("\"%1\" stopped on an unexpected error:\n%2").arg(name, failure));
    return false;
}

bool CommandRunner::undo() {
    if ((busy_ && busy_()) || !doc_.undo()) return false;
    refresh(Refresh::All);
    return true;
}

bool CommandRunner::redo() {
    if ((busy_ && busy_()) || !doc_.redo()) return false;
    refresh(Refresh::All);
    return true;
}

} // namespace teshhd::gui
