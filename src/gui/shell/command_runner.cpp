/*
 * Runs commands on the document and turns their exceptions, refusals, notes and reports into
 * message boxes. Commands may nest: running_ counts the depth, and while it is above zero document
 * changes collect in pending_ and refresh requests in extra_. When the outermost command ends,
 * execute first announces the changes, then shows the boxes and last refreshes the views. The
 * entry points differ in what they check beforehand and in whether they refresh afterwards.
 */
#include "shell/command_runner.h"

#include "shell/program_names.h"
#include "shell/prompter.h"

#include <exception>

namespace teshhd::gui {

namespace {

// The kind of box a refusal gets, by the title the core gave it: "Information", an error
// ("Error file", "File Error", "Unknown error"), or a warning.
BoxKind boxFor(const Message& title) {
    // The key is compared, not the rendered title, so the kind of box does not depend on the
    // language.
    const QString key = QString::fromStdString(title.key);
    if (key == QLatin1String("Information")) return BoxKind::Information;
    if (key.contains(QLatin1String("error"), Qt::CaseInsensitive)) return BoxKind::Error;
    return BoxKind::Warning;
}

// The plain box titles the core names, and their labels.
constexpr std::pair<const char*, const char*> kBoxTitles[] = {
    {"Warning", "boxWarning"},
    {"Information", "boxInformation"},
    {"Error", "boxError"},
};

// Runs `work` and returns the text of what it threw. Success is a null string, and callers must
// test isNull rather than isEmpty: an exception with an empty text gives an empty string that is
// not null and still counts as a failure.
template <typename F> QString failureOf(F&& work, const i18n::Catalogue& catalogue) {
    try {
        work();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return catalogue.text(QStringLiteral("msgUnknownError"));
    }
    return {};
}

} // namespace

CommandRunner::CommandRunner(Document& doc, Prompter& prompter, QWidget* window,
                             const i18n::Catalogue& catalogue, QObject* parent)
    : QObject(parent), doc_(doc), prompter_(prompter), window_(window), catalogue_(catalogue) {
    doc_.setListener([this](DocumentChange change) { heard(change); });
}

CommandRunner::~CommandRunner() {
    // The listener holds a pointer to this runner, so it has to go before the runner does. The
    // document must still exist at this point.
    doc_.setListener({});
}

QString CommandRunner::text(const char* label) const {
    return catalogue_.text(QString::fromLatin1(label));
}

QString CommandRunner::boxTitle(const Message& title) const {
    // Only a bare title is looked up in the table; one with arguments or text around it is
    // rendered whole.
    if (title.args.empty() && title.lead.empty() && title.trail.empty())
        for (const auto& [key, label] : kBoxTitles)
            if (title.key == key) return text(label);
    return catalogue_.render(title);
}

void CommandRunner::showRefusal(const Refusal& r) {
    prompter_.message(window_, boxFor(r.title), boxTitle(r.title), catalogue_.render(r.message));
}

void CommandRunner::showNote(const Message& m) {
    prompter_.information(window_, text("boxInformation"), catalogue_.render(m));
}

void CommandRunner::showReport(const Message& m) {
    prompter_.message(window_, BoxKind::Plain, QString::fromLatin1(kApplicationTitle),
                      catalogue_.render(m));
}

void CommandRunner::heard(DocumentChange change) {
    // During a command the holders hear of it once the command is over: a change inside a
    // command must not close or refill panels while the command still runs.
    if (running_ > 0) {
        pending_.push_back(change);
        return;
    }
    emit documentChanged(change, nullptr);
}

void CommandRunner::announce() {
    std::vector<DocumentChange> changes;
    // The queue is emptied before the signals go out, so a change heard meanwhile cannot alter the
    // list being walked.
    changes.swap(pending_);
    QObject* origin = origin_;
    for (DocumentChange c : changes)
        emit documentChanged(c, origin);
}

// A refresher that throws is reported, but refreshed is still emitted and afterRun_ still runs.
// afterRun_ is called even when there is nothing to refresh.
void CommandRunner::showViews(Refresh r) {
    if (refresher_ && r != Refresh::None) {
        const QString failure = failureOf([&] { refresher_(r); }, catalogue_);
        if (!failure.isNull())
            prompter_.error(window_, text("boxError"),
                            text("msgListsFailed") + QLatin1Char('\n') + failure);
    }
    if (r != Refresh::None) emit refreshed(r);
    if (afterRun_) afterRun_();
}

void CommandRunner::refresh(Refresh r) {
    if (running_ > 0) {
        // Merged into the one refresh at the end of the outermost command.
        extra_ |= r;
        return;
    }
    showViews(r);
}

void CommandRunner::reportError(const QString& what, const QString& failure, bool undoable) {
    QString message = text("msgStopped").arg(what) + QLatin1Char('\n') + failure;
    if (undoable) message += QStringLiteral("\n\n") + text("msgCanUndo");
    prompter_.error(window_, text("boxError"), message);
}

bool CommandRunner::execute(const QString& what, const Command& command, const Options& options) {
    // Only the outermost command sets the origin and clears the collected refresh; a nested one
    // must not wipe what the outer one has gathered.
    if (running_ == 0) {
        origin_ = options.origin;
        extra_ = Refresh::None;
    }
    ++running_;
    Outcome outcome;
    // failureOf lets no exception through, so the count is always lowered again. If the command
    // throws, `outcome` keeps its default state.
    const QString failure = failureOf([&] { outcome = command(doc_); }, catalogue_);
    --running_;
    if (running_ > 0) {
        // A command inside a command: the outer one reports and refreshes.
        extra_ |= outcome.refresh;
        if (!failure.isNull()) reportError(what, failure, true);
        else if (outcome.refusal) showRefusal(*outcome.refusal);
        return failure.isNull() && !outcome.refusal;
    }
    Refresh refresh = outcome.refresh | extra_;
    ++running_; // what the holders do on hearing of the change joins this refresh
    // Done after a failure or refusal too, since the command may have changed the document before
    // it stopped. It comes before any box, so the holders are up to date while the user reads.
    announce();
    --running_;
    refresh |= extra_;
    extra_ = Refresh::None;
    origin_ = nullptr;
    if (!failure.isNull()) {
        reportError(what, failure, true);
        // How far a failed command got is not known, so everything is refreshed instead of the
        // parts it would have named.
        showViews(Refresh::All);
        return false;
    }
    if (outcome.refusal) {
        showRefusal(*outcome.refusal);
        showViews(refresh);
        return false;
    }
    for (const Message& note : outcome.notes)
        showNote(note);
    for (const Message& report : outcome.reports)
        showReport(report);
    showViews(refresh);
    return true;
}

// A busy program refuses silently. Without a loaded document the user gets a warning only if the
// options bring a text for it.
bool CommandRunner::run(const QString& what, const Command& command, const Options& options) {
    if (busy_ && busy_()) return false;
    if (!doc_.loaded()) {
        if (!options.notLoaded.empty())
            prompter_.warning(window_, text("boxWarning"), catalogue_.render(options.notLoaded));
        return false;
    }
    return execute(what, command, options);
}

// Leaves out the check for a loaded document, so it also works when none is open.
bool CommandRunner::runFile(const QString& what, const Command& command) {
    if (busy_ && busy_()) return false;
    return execute(what, command, {});
}

// Neither asks busy_ nor refreshes the views, and does not raise running_: outside a command, the
// changes it makes are announced at once. Its error box does not offer undo.
bool CommandRunner::fixUp(const QString& what, const std::function<void(Document&)>& fix) {
    if (!doc_.loaded()) return false;
    const QString failure = failureOf([&] { fix(doc_); }, catalogue_);
    if (failure.isNull()) return true;
    reportError(what, failure, false);
    return false;
}

// The work is not handed the document, so success brings no refresh and a failure does not mention
// undo.
bool CommandRunner::runReading(const QString& what, const std::function<void()>& work) {
    if (busy_ && busy_()) return false;
    const QString failure = failureOf(work, catalogue_);
    if (failure.isNull()) return true;
    reportError(what, failure, false);
    return false;
}

bool CommandRunner::undo() {
    if (busy_ && busy_()) return false;
    bool done = false;
    const QString failure = failureOf([&] { done = doc_.undo(); }, catalogue_);
    if (!failure.isNull()) reportError(text("mnuUndo"), failure, false);
    // With nothing to undo the views are left alone. After a failure they are refreshed even so,
    // because the step may have been undone in part.
    if (!done && failure.isNull()) return false;
    showViews(Refresh::All);
    return done;
}

// Follows the same pattern as undo: no refresh when there was nothing to redo, a full one after
// success or failure.
bool CommandRunner::redo() {
    if (busy_ && busy_()) return false;
    bool done = false;
    const QString failure = failureOf([&] { done = doc_.redo(); }, catalogue_);
    if (!failure.isNull()) reportError(text("mnuRedo"), failure, false);
    if (!done && failure.isNull()) return false;
    showViews(Refresh::All);
    return done;
}

void CommandRunner::unexpected(const QString& failure) {
    prompter_.error(window_, text("boxError"), text("msgUnexpected") + QLatin1Char('\n') + failure);
    // Inside a command the refresh is left to the outermost execute.
    if (running_ == 0 && doc_.loaded()) showViews(Refresh::All);
}

} // namespace teshhd::gui
