// One run of the Internet update over the checked satellites, without a window: for each
// satellite it asks the page loader for the satellite's page (or takes a page read from disk),
// waits on the loader and a one-second timer within the time limit, then merges the page as one
// command of the runner; after the last satellite, or a cancel, it runs the end of the run. The
// wizard keeps the form and the log and shows what the run reports.
#pragma once

#include "update/update_data.h"

#include <QByteArray>
#include <QDate>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

namespace teshhd {
struct Message;
struct PassHooks;
} // namespace teshhd

namespace teshhd::gui {

class PageLoader;
struct FeatureContext;

class UpdateRun : public QObject {
    Q_OBJECT
  public:
    struct Settings {
        update::UpdateOptions options;
        QString host;                        // the listing site's host
        std::optional<QByteArray> savedPage; // a page read from disk instead of the site's
        int tickMs = 1000;                   // the timer's tick
        std::optional<int> limitSeconds;     // a time limit instead of the method's
        // Asked when the page lists other positions than the satellite's; no answer merges.
        std::function<bool(const Message& question)> confirmPosition;
    };

    UpdateRun(const FeatureContext& ctx, QObject* parent);
    ~UpdateRun() override;

    // Starts a run over `satellites` (slots) in their order (a slot no longer in use is skipped). Nothing
    // happens while a run is active.
    void start(const QList<int>& satellites, const Settings& settings);
    // Satellites are being processed.
    bool running() const { return running_; }
    // Begun, and its end not yet run.
    bool active() const { return active_; }
    // While a question is open the loader's and the timer's news wait for its answer.
    void hold();
    void release();
    // No further satellite and the page awaited is not merged; the end of the run follows
    // (once).
    void cancel();

  signals:
    void line(const QString& text); // a log line
    void linesDone();               // the end of a step: the lines reach the log
    void status(const QString& text, bool force);
    void pass(const QString& caption);
    void progress(long done, long total);
    void satelliteStarted();
    // The page went to the merge: the connection notice stays hidden for the rest of the run.
    void handedOver();
    void satelliteEnded();
    // The end of the run has run: the global list is the view.
    void finished();

  private:
    void nextSatellite();
    void startSatellite(int slot);
    void loaderCompleted();
    void tick();
    void timeLimitExceeded();
    void mergePage();
    void endSatellite();
    void finish();
    void stopWaiting();
    PassHooks logHooks();
    QString text(const char* label) const;

    const FeatureContext& ctx_;
    PageLoader* loader_;
    QTimer timer_;
    Settings settings_;
    QList<int> satellites_;
    int next_ = 0;

    bool running_ = false; // satellites are being processed
    bool active_ = false;  // begun and its end not yet run

    // The satellite being updated.
    int current_ = -1;
    bool waiting_ = false; // the page is awaited
    int pass_ = 0;         // 1 requested, 2 being parsed, 3 handed over to the merge
    int seconds_ = 0;      // ticks since the page was requested
    int limit_ = 26;       // time limit in seconds
    QDate runDate_;
    QElapsedTimer sinceProgress_;

    // A question is open: what the loader and the timer report waits for its answer.
    bool held_ = false;
    bool pendingComplete_ = false;
    bool pendingTimeout_ = false;
};

} // namespace teshhd::gui
