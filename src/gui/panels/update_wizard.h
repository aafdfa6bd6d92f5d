// The update wizard panUpdate: the Options, Satellites and Log pages, and the run that loads
// the page of each checked satellite from the listing site, merges it and ends with the channel
// table rebuild and the global list. Pages load asynchronously: the window stays responsive
// and the run goes on from the loader's and the one-second timer's signals.
#pragma once

#include "panels/connection_check.h"
#include "update/update_data.h"
#include "widgets/log_memo.h"
#include "widgets/satellite_check_list.h"

#include <QByteArray>
#include <QDate>
#include <QElapsedTimer>
#include <QFrame>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace teshhd {
struct PassHooks;
}

namespace teshhd::gui {

class ListViews;
class PageLoader;
class RadioGroup;
struct FeatureContext;

class UpdateWizard : public QFrame {
    Q_OBJECT
  public:
    // Adds mnuUpdateSat to the satellite menu and answers File > menu1_3; at the end of a
    // run the lists of `views` show the global list.
    UpdateWizard(const FeatureContext& ctx, ListViews& views);
    ~UpdateWizard() override;

    void mnuUpdateSatClick(); // opens the wizard
    void BtnNextUpdClick();
    void BtnPrevUpdClick();
    void BtnStartUpdClick();
    void BtnCancelUpdClick();
    void BtnSaveLogClick();
    // Beyond the web site: the checked satellite updated from a page saved to disk.
    void BtnPageUpdClick();
    void cbUpperNameClick();

    // The checked satellites are being processed.
    bool running() const { return running_; }
    // The options as the Options page shows them.
    update::UpdateOptions options() const;
    // The lines of the log memoupd.
    QStringList logLines() const;
    // The listing site's host: the settings file's [Web] Host, or the default one.
    QString host() const;

    // Test hooks: a shorter tick and time limit than the product's one second and 26/13
    // seconds, and a connection state instead of the system's.
    void setTimingForTests(int tickMs, int limitSeconds);
    void setConnectionQueryForTests(std::function<ConnectionState()> query);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildOptionsPage(QWidget* page);
    void buildSatellitesPage(QWidget* page);
    void buildLogPage(QWidget* page);
    QString text(const char* label) const;
    void warning(const QString& message);
    void fillList();
    void uncheckAll();
    bool anyChecked() const;
    QList<int> checkedSlots() const;
    void setStartVisible(bool on);
    void setOptionPagesEnabled(bool on);

    void appendLog(const QString& line);
    void flushLog();
    void clearLog();
    PassHooks logHooks();
    void showStatus(const QString& text, bool force);

    void beginRun();
    void nextSatellite();
    void startSatellite(int slot);
    void loaderCompleted();
    void timer1Timer();
    void timeLimitExceeded();
    void BtnFullClick();
    void endSatellite();
    void finishRun();
    void stopWaiting();
    void resumeAfterQuestion();
    void hostClosed();

    const FeatureContext& ctx_;
    ListViews& views_;
    PageLoader* loader_;
    QTimer timer1_;

    QTabWidget* updpg_ = nullptr;
    QWidget* tbupd0_ = nullptr;
    QWidget* tbupd1_ = nullptr;
    QWidget* tbupd2_ = nullptr;
    RadioGroup* rgTypeU_ = nullptr;
    RadioGroup* rgUpd_ = nullptr;
    RadioGroup* rgMet_ = nullptr;
    QCheckBox* saveAsXML_ = nullptr;
    QCheckBox* saveAsINI_ = nullptr;
    QCheckBox* cbKeepOldName_ = nullptr;
    QCheckBox* cbUpperName_ = nullptr;
    RadioGroup* rgUpperName_ = nullptr;
    QCheckBox* cbContiguous_ = nullptr;
    QLabel* lbupd_ = nullptr;
    SatelliteCheckList* updlist_ = nullptr;
    QLabel* lbTest_ = nullptr;
    QWidget* gbProg_ = nullptr;
    QLabel* lb1_ = nullptr;
    QProgressBar* pb1_ = nullptr;
    LogMemo* memoupd_ = nullptr;
    QLabel* sb1_ = nullptr;
    QPushButton* BtnPageUpd_ = nullptr;
    QPushButton* BtnPrevUpd_ = nullptr;
    QPushButton* BtnSaveLog_ = nullptr;
    QPushButton* BtnCancelUpd_ = nullptr;
    QPushButton* BtnNextUpd_ = nullptr;
    QPushButton* BtnStartUpd_ = nullptr;

    // The run over the checked satellites.
    bool running_ = false;   // the Part's running flag: satellites are being processed
    bool runActive_ = false; // begun and its end steps not yet run
    int next_ = 0;           // next entry of updlist to consider
    update::UpdateOptions runOptions_;
    std::optional<QByteArray> savedPage_; // the page read from disk instead of the site

    // One satellite.
    int current_ = -1;     // satellite slot being updated
    bool waiting_ = false; // the wait flag: the page is awaited
    int pass_ = 0;         // 1 requested, 2 being parsed, 3 handed over to the merge
    int seconds_ = 0;      // ticks since the page was requested
    int limit_ = 26;       // time limit in seconds
    int method_ = 0;
    QDate runDate_;

    // A question is open: the loader's and the timer's news wait for its answer.
    bool asking_ = false;
    bool pendingComplete_ = false;
    bool pendingTimeout_ = false;

    bool shown_ = false;        // the panel is in the modal host
    bool lbTestHidden_ = false; // hidden by the first hand-over, for the rest of the run
    QElapsedTimer statusClock_;

    int tickMs_ = 1000;
    std::optional<int> testLimit_;
    std::function<ConnectionState()> connectionQuery_;
};

} // namespace teshhd::gui
