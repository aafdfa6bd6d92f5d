// The update wizard panUpdate: the Options, Satellites and Log pages, the buttons, and the log
// of the run (UpdateRun) that loads the page of each checked satellite from the listing site,
// merges it and ends with the channel table rebuild and the global list. Pages load
// asynchronously: the window stays responsive while the run waits.
#pragma once

#include "panels/connection_check.h"
#include "text/site_address.h"
#include "update/update_data.h"
#include "widgets/log_memo.h"
#include "widgets/satellite_check_list.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QStringList>
#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace teshhd::gui {

class ListViews;
class RadioGroup;
class UpdateRun;
struct FeatureContext;

class UpdateWizard : public QFrame {
    Q_OBJECT
  public:
    // Adds mnuUpdateSat to the satellite menu and answers File > menu1_3; at the end of a
    // run the lists of `views` show the global list.
    UpdateWizard(const FeatureContext& ctx, ListViews& views);
    ~UpdateWizard() override;

    void mnuUpdateSatClick(); // opens the wizard
    // Opens the wizard; `online` checks the connection first, otherwise only saved pages run.
    void open(bool online);
    void BtnNextUpdClick();
    void BtnPrevUpdClick();
    void BtnStartUpdClick();
    void BtnCancelUpdClick();
    void BtnSaveLogClick();
    // Beyond the web site: the checked satellite updated from a page saved to disk.
    void BtnPageUpdClick();
    void cbUpperNameClick();

    // The checked satellites are being processed.
    bool running() const;
    // The options as the Options page shows them.
    update::UpdateOptions options() const;
    // The lines of the log memoupd.
    QStringList logLines() const;
    // The listing site's host: the settings file's [Web] Host, or the default one.
    QString host() const;
    // The page method chosen in rgMet; it stays chosen while the program runs.
    text::PageMethod pageMethod() const;

    // Test hooks: a shorter tick and time limit than the product's one second and 26/13
    // seconds, and a connection state instead of the system's.
    void setTimingForTests(int tickMs, int limitSeconds);
    void setConnectionQueryForTests(std::function<ConnectionState()> query);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    void showStatus(const QString& text, bool force);

    // The pages and buttons while a run goes on, then the run started.
    void beginRun(std::optional<QByteArray> savedPage);
    void runFinished();
    void hostClosed();

    const FeatureContext& ctx_;
    ListViews& views_;
    UpdateRun* run_;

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

    bool savedPagesOnly_ = false; // opened for saved pages: no connection check, no Start
    bool shown_ = false;        // the panel is in the modal host
    bool lbTestHidden_ = false; // hidden by the first hand-over, for the rest of the run
    QElapsedTimer statusClock_;

    int tickMs_ = 1000;
    std::optional<int> testLimit_;
    std::function<ConnectionState()> connectionQuery_;
};

} // namespace teshhd::gui
