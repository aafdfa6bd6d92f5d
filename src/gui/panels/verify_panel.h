// The verify panel panverify: the options of the optimise-and-verify pass, its progress and
// log, the preview, and the one-satellite mode that removes the duplicates of a satellite.
#pragma once

#include "verify/verify_pass.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QStringList>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace teshhd::gui {

class ListViews;
struct FeatureContext;

class VerifyPanel : public QFrame {
    Q_OBJECT
  public:
    // Builds the panel (hidden, in the main window), answers Tools > menu1_6 and puts "Delete
    // duplicate chanells from this satellite" on the satellite context menu. After a pass the
    // lists of `views` show the global list.
    VerifyPanel(const FeatureContext& ctx, ListViews& views);

    // Tools > "Optimize and Verify": the panel with its options.
    void menu1_6Click();
    // The satellite menu's duplicate removal: the panel in its one-satellite mode.
    void mnuDelDupChanClick();
    // OK / "Start...": runs the pass once; the window returns to the global list afterwards.
    void BtnValidVerClick();
    // Cancel / Close: ignored while the pass runs.
    void BtnCancelVerClick();
    void BtnHelpClick();
    void BtnSaveLog2Click();
    // "Preview": the log the pass would write, from a copy of the database; "Options" goes
    // back to the options.
    void BtnPreviewVerClick();

    VerifyOptions options() const;
    bool singleSatellite() const { return singleSat_; }
    bool running() const { return running_; }
    // The log lines, as Save Log writes them.
    const QStringList& logLines() const { return log_; }

  signals:
    // The pass starts or ends: the main window is blocked meanwhile and refuses to close.
    void runningChanged(bool running);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend struct RunningPass;
    void showPanel();
    void hostClosed();
    void showOptions();
    void showLog(bool progress);
    void clearLog();
    VerifyHooks hooks();
    void paint(bool now);
    QString text(const char* label) const;

    const FeatureContext& ctx_;
    ListViews& views_;
    bool singleSat_ = false;
    int satChoice_ = 0;
    bool running_ = false;
    bool previewShown_ = false;
    bool open_ = false;

    QStringList log_;
    QStringList pending_; // lines not yet in memov
    QString status_;
    long progressValue_ = 0, progressMax_ = 0;
    QElapsedTimer sincePaint_;

    QStackedWidget* pages_ = nullptr;
    QWidget* panOpt_ = nullptr;
    QWidget* logPage_ = nullptr;
    std::array<QCheckBox*, VerifyOptions::kCount> cbv_{};
    QCheckBox* cbvx_ = nullptr;
    std::array<QLabel*, 3> help_{};
    QGroupBox* gb5_ = nullptr;
    QLabel* lbVerify_ = nullptr;
    QProgressBar* pb5_ = nullptr;
    QPlainTextEdit* memov_ = nullptr;
    QPushButton* helpButton_ = nullptr;
    QPushButton* preview_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* saveLog_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace teshhd::gui
