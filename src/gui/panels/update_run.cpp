/*
 * Drives the update as a chain of events rather than one loop: nextSatellite picks a slot,
 * startSatellite requests its page, and loaderCompleted or tick leads to mergePage, after which
 * endSatellite queues nextSatellite again. Zero-length timers link the steps, so the window can
 * handle its messages between satellites. pass_ and waiting_ decide which late events still count,
 * and held_ postpones them while a question is open. Both the last satellite and a cancel lead to
 * finish, which active_ lets through once per run.
 */
#include "panels/update_run.h"

#include "base/findings.h"
#include "panels/page_loader.h"
#include "shell/command_runner.h"
#include "shell/feature_context.h"
#include "update/update_run.h"

#include <QTime>
#include <QUrl>
#include <climits>

namespace teshhd::gui {

using namespace teshhd::update;

namespace {

// The status line and the progress bar follow the parse and the merge at most this often.
constexpr qint64 kProgressIntervalMs = 40;

} // namespace

// The loader and the timer belong to this object and serve the satellites one after another. `ctx`
// is kept by reference and must outlive the run.
UpdateRun::UpdateRun(const FeatureContext& ctx, QObject* parent)
    : QObject(parent), ctx_(ctx), loader_(new PageLoader(this)) {
    timer_.setObjectName(QStringLiteral("timer1"));
    connect(&timer_, &QTimer::timeout, this, &UpdateRun::tick);
    connect(loader_, &PageLoader::completed, this, &UpdateRun::loaderCompleted);
}

UpdateRun::~UpdateRun() = default;

QString UpdateRun::text(const char* label) const {
    return ctx_.text(label);
}

// The hooks capture `this`, so they must not be kept longer than this object. Findings become log
// lines at once; linesDone later marks the end of a group.
PassHooks UpdateRun::logHooks() {
    PassHooks hooks;
    hooks.finding = [this](const Finding& f) { emit line(ctx_.catalogue.render(f.message)); };
    return hooks;
}

void UpdateRun::start(const QList<int>& satellites, const Settings& settings) {
    if (active_) return;
    settings_ = settings;
    satellites_ = satellites;
    next_ = 0;
    running_ = active_ = true;
    // Window messages are handled before the first satellite starts.
    QTimer::singleShot(0, this, &UpdateRun::nextSatellite);
}

void UpdateRun::nextSatellite() {
    // A call queued before a cancel may still arrive afterwards; the run has then already ended.
    if (!active_) return;
    const Database& db = ctx_.doc.db();
    while (running_ && next_ < satellites_.size()) {
        const int slot = satellites_[next_++];
        if (db.isSatUsed(slot)) {
            startSatellite(slot);
            return;
        }
    }
    finish();
}

// Resets the wait completely, since the flags and the tick count still hold the values of the
// previous satellite.
void UpdateRun::startSatellite(int slot) {
    const SatelliteTexts sat = satelliteTexts(ctx_.doc.db(), slot);
    current_ = slot;
    const int method = settings_.options.method;
    limit_ = settings_.limitSeconds ? *settings_.limitSeconds : pageTimeLimit(method);
    waiting_ = true;
    pass_ = 1;
    seconds_ = 0;
    pendingComplete_ = pendingTimeout_ = false;
    emit status(text("opd2_4"), true);
    emit satelliteStarted();
    // The date is taken once here and reused by the merge, so waiting past midnight does not
    // change it.
    runDate_ = QDate::currentDate();
    logUpdateStart(sat, QTime::currentTime(), logHooks());
    emit linesDone();
    // A page from disk needs neither loader nor timer. It still goes through the event queue, so
    // the signals above are handled in the same order as with a loaded page.
    if (settings_.savedPage) {
        QTimer::singleShot(0, this, &UpdateRun::mergePage);
        return;
    }
    timer_.start(settings_.tickMs);
    const std::string address = pageAddress(method, sat.key, settings_.host.toStdString());
    loader_->navigate(QUrl(QString::fromStdString(address)));
}

void UpdateRun::loaderCompleted() {
    // A completion counts only while the first pass is waiting and within the limit. The last test
    // also drops one that arrives while timeLimitExceeded is stopping the loader, which would
    // otherwise merge the page from there.
    if (!waiting_ || pass_ > 1 || seconds_ > limit_) return;
    if (held_) {
        pendingComplete_ = true;
        return;
    }
    mergePage();
}

void UpdateRun::tick() {
    ++seconds_;
    // With a limit of 3, ticks 1, 2 and 3 show 2, 1 and 0 seconds left, and tick 4 ends the wait.
    // The count is in ticks, so it equals seconds only at the default tickMs.
    if (seconds_ <= limit_) {
        emit status(text("msgCollecting").arg(limit_ - seconds_), true);
        return;
    }
    timer_.stop();
    if (held_) {
        pendingTimeout_ = true;
        return;
    }
    timeLimitExceeded();
}

// Running out of time does not skip the satellite: mergePage uses what the loader has, and gives
// up only if there is no document.
void UpdateRun::timeLimitExceeded() {
    timer_.stop();
    loader_->stop();
    emit status(QString(), true);
    if (settings_.options.method == 0) logScanIncomplete(logHooks());
    waiting_ = false;
    mergePage();
}

// The parse of the page and its merge, run at once (no window messages are handled meanwhile;
// the status and the progress are reported as they go).
void UpdateRun::mergePage() {
    if (!active_) return; // cancelled meanwhile
    const bool fromDisk = settings_.savedPage.has_value();
    // Why the site gave nothing usable, beside the log's own lines.
    auto logFailure = [this, fromDisk] {
        if (!fromDisk && !loader_->errorText().isEmpty())
            emit line(
                text("msgPageNotLoaded").arg(loader_->url().toString(), loader_->errorText()));
    };
    if (!fromDisk && !loader_->hasDocument()) {
        logFailure();
        logNoDocument(logHooks());
        waiting_ = false;
        endSatellite();
        return;
    }
    // Guards against a second entry for the same satellite, as the loader and the timer can both
    // lead here.
    if (pass_ > 1) return;
    logFailure();
    timer_.stop();
    emit status(text("opd2_4"), true);
    emit progress(pass_, 3);
    // From here on loaderCompleted ignores the loader for this satellite.
    ++pass_;
    emit pass(text("msgParsing"));

    SatelliteUpdate run;
    run.slot = current_;
    run.options = settings_.options;
    run.today = runDate_;
    run.bonusDir = ctx_.folders.sourceDir;
    run.startLogged = true;
    run.status = [this](const Message& m) { emit status(ctx_.catalogue.render(m), false); };
    // The question may run its own event loop, so held_ is set around it to put off news arriving
    // meanwhile.
    if (settings_.confirmPosition)
        run.confirmPosition = [this](const Message& question) {
            held_ = true;
            const bool yes = settings_.confirmPosition(question);
            held_ = false;
            return yes;
        };
    PassHooks hooks = logHooks();
    const QString parsing = text("lbwait").trimmed();
    sinceProgress_.start();
    hooks.progress = [this, parsing](long done, long total) {
        // The first and last reports pass at any time, so the bar starts and ends correctly.
        // Others need 40 ms since the last one shown: after a report at 0 ms, calls at 15 and 30
        // are dropped and one at 45 passes.
        if (done != 0 && done != total && sinceProgress_.elapsed() < kProgressIntervalMs) return;
        sinceProgress_.start();
        emit progress(done, total);
        emit status(QStringLiteral("%1 %2/%3").arg(parsing).arg(done).arg(total), true);
    };
    const QByteArray page = fromDisk ? *settings_.savedPage : loader_->document();
    // This is only a view into `page`, which must therefore stay alive until updateSatellite has
    // returned.
    const std::string_view pageText(page.constData(), size_t(page.size()));
    SatelliteUpdateResult result;
    ctx_.runner.run(QString::fromStdString(updateStepName(ctx_.doc.db(), current_)),
                    [&](Document& doc) {
                        result = updateSatellite(doc, run, pageText, hooks);
                        Refresh refresh = Refresh::MainList;
                        // The working lists are refreshed only if a merge took place and its scope
                        // included channels; the main list is refreshed in either case.
                        if (result.merged && settings_.options.scope == UpdateScope::TpAndChannels)
                            refresh |= Refresh::WorkingLists;
                        return Outcome::changed(refresh);
                    });
    if (!result.merge.problem.empty()) emit line(ctx_.catalogue.render(result.merge.problem));
    // A refusal was the user's own answer to the position question, so it is not logged as a
    // problem.
    if (!result.problem.empty() && !result.positionRefused)
        emit line(ctx_.catalogue.render(result.problem));

    emit status(QString(), true);
    pass_ = 3;
    emit handedOver();
    timer_.stop();
    loader_->stop();
    waiting_ = false;
    endSatellite();
}

void UpdateRun::endSatellite() {
    timer_.stop();
    waiting_ = false;
    emit satelliteEnded();
    emit linesDone();
    // Window messages are handled before the next satellite starts.
    QTimer::singleShot(0, this, &UpdateRun::nextSatellite);
}

void UpdateRun::finish() {
    if (!active_) return;
    // Cleared before the closing signals, so a handler of finished() can start a new run; start()
    // refuses while active_ is set.
    active_ = false;
    running_ = false;
    settings_.savedPage.reset();
    timer_.stop();
    waiting_ = false;
    // The end lines, the global list as the view and the rebuild, as one more command.
    ctx_.runner.run(ctx_.caption("menu1_3"), [this](Document& doc) {
        finishUpdateRun(doc, logHooks());
        return Outcome{};
    });
    emit linesDone();
    emit status(QString(), true);
    emit finished();
}

// The postponed news is dropped too, so a later release() cannot merge a page that is no longer
// wanted.
void UpdateRun::stopWaiting() {
    waiting_ = false;
    pendingComplete_ = pendingTimeout_ = false;
    timer_.stop();
    loader_->stop();
}

void UpdateRun::hold() {
    held_ = true;
}

void UpdateRun::release() {
    held_ = false;
    // A timeout takes precedence when both arrived during the question: it also stops the loader,
    // and mergePage is reached either way.
    if (pendingTimeout_) {
        pendingTimeout_ = pendingComplete_ = false;
        timeLimitExceeded();
    } else if (pendingComplete_) {
        pendingComplete_ = false;
        if (waiting_ && pass_ == 1) mergePage();
    }
}

// running_ is cleared first so that no further satellite is taken. Without an active run this only
// resets the wait, because finish returns at once.
void UpdateRun::cancel() {
    running_ = false;
    held_ = false;
    // The page awaited is not merged.
    stopWaiting();
    finish();
}

} // namespace teshhd::gui
