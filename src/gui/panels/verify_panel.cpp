/*
 * Lets the user choose checks for the loaded document, preview their findings, run them, or remove
 * the duplicate channels of one satellite. Two menu handlers set the mode in singleSat_ and show
 * the panel in the shared host dialog; the OK button then runs the matching pass through the
 * command runner, while the preview calls its pass directly. A RunningPass object spans each pass
 * and sets running_, which the handlers test before they start or close anything. The pass reports
 * through the callbacks from hooks(), which store the findings and call paint(); paint() also
 * handles pending events, so those tests are needed even on a single thread.
 */
#include "panels/verify_panel.h"

#include "base/atomic_file.h"
#include "base/cp1252.h"
#include "lists/list_views.h"
#include "menus/context_menus.h"
#include "shell/command_runner.h"
#include "shell/feature_context.h"
#include "shell/panel_host.h"
#include "shell/prompter.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace teshhd::gui {

namespace {

const char* const kApplicationTitle = "DRAV Vantor HD v4.07";
// The labels of the preview button's two captions.
const char* const kPreviewCaption = "BtnPreviewVer";
const char* const kOptionsCaption = "verOptions";
// The label repaints at most this often while a pass runs.
constexpr int kPaintIntervalMs = 40;

QString qs(const char* s) {
    return QString::fromUtf8(s);
}

} // namespace

// While the pass runs: the running mark (the window refuses to close), the main window
// disabled, the progress group shown. Undone when the pass ends, by an error too.
struct RunningPass {
    // Shows the log page with its progress group, whichever page was open. The callers clear the
    // log, the status and the counters first, so nothing of an earlier pass appears in the first
    // paint.
    explicit RunningPass(VerifyPanel& p) : panel(p) {
        panel.running_ = true;
        emit panel.runningChanged(true);
        panel.showLog(true);
        panel.sincePaint_.invalidate(); // the first update shows at once
    }
    ~RunningPass() {
        // The forced paint comes first, because updates skipped by the time limit have left their
        // lines in pending_ and the last status unshown. running_ is still true at that point.
        panel.paint(true);
        panel.gb5_->hide();
        panel.running_ = false;
        emit panel.runningChanged(false);
    }
    RunningPass(const RunningPass&) = delete;
    RunningPass& operator=(const RunningPass&) = delete;
    VerifyPanel& panel;
};

// Builds both pages and all buttons once; the menu handlers and hostClosed() later only change
// captions, visibility and enabled states. Several object names differ from the label that
// supplies the text, as with BtnValidVer and BtnValidProv, so neither can be derived from the
// other.
VerifyPanel::VerifyPanel(const FeatureContext& ctx, ListViews& views)
    : QFrame(ctx.window), ctx_(ctx), views_(views) {
    setObjectName(QStringLiteral("panverify"));

    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("pgVerify"));

    panOpt_ = new QWidget(pages_);
    panOpt_->setObjectName(QStringLiteral("panOpt"));
    auto* optLayout = new QVBoxLayout(panOpt_);
    optLayout->setContentsMargins(12, 8, 12, 8);
    optLayout->setSpacing(6);
    // Options are numbered from 1 and the array from 0, so cbv1 is stored in cbv_[0]. The starting
    // check marks come from a default VerifyOptions, which keeps the defaults in one place.
    for (int n = 1; n <= VerifyOptions::kCount; ++n) {
        const QString name = QStringLiteral("cbv%1").arg(n);
        auto* box = new QCheckBox(ctx_.catalogue.text(name), panOpt_);
        box->setObjectName(name);
        box->setChecked(VerifyOptions{}.enabled(n));
        cbv_[size_t(n - 1)] = box;
        optLayout->addWidget(box);
    }
    cbvx_ = new QCheckBox(text("cbvx"), panOpt_);
    cbvx_->setObjectName(QStringLiteral("cbvx"));
    cbvx_->setChecked(true);
    cbvx_->setEnabled(false); // the packing always runs
    optLayout->addWidget(cbvx_);
    optLayout->addSpacing(8);
    auto* byDefault = new QLabel(text("lbv5"), panOpt_);
    byDefault->setObjectName(QStringLiteral("lbv5"));
    optLayout->addWidget(byDefault);
    auto* proceed = new QLabel(text("opd0_5"), panOpt_);
    proceed->setObjectName(QStringLiteral("lbv4"));
    QFont bold = proceed->font();
    bold.setBold(true);
    proceed->setFont(bold);
    optLayout->addWidget(proceed);
    // The help texts live in hidden labels, so that language files translate them.
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("lbv%1").arg(i + 1);
        help_[size_t(i)] = new QLabel(ctx_.catalogue.text(name), panOpt_);
        help_[size_t(i)]->setObjectName(name);
        help_[size_t(i)]->hide();
    }
    optLayout->addStretch(1);
    pages_->addWidget(panOpt_);

    logPage_ = new QWidget(pages_);
    logPage_->setObjectName(QStringLiteral("panLogVerify"));
    auto* logLayout = new QVBoxLayout(logPage_);
    logLayout->setContentsMargins(8, 8, 8, 8);
    gb5_ = new QGroupBox(logPage_);
    gb5_->setObjectName(QStringLiteral("gb5"));
    auto* progressLayout = new QVBoxLayout(gb5_);
    lbVerify_ = new QLabel(gb5_);
    lbVerify_->setObjectName(QStringLiteral("lbVerify"));
    progressLayout->addWidget(lbVerify_);
    pb5_ = new QProgressBar(gb5_);
    pb5_->setObjectName(QStringLiteral("pb5"));
    pb5_->setTextVisible(false);
    progressLayout->addWidget(pb5_);
    gb5_->hide();
    logLayout->addWidget(gb5_);
    memov_ = new QPlainTextEdit(logPage_);
    memov_->setObjectName(QStringLiteral("memov"));
    memov_->setReadOnly(true);
    memov_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono = memov_->font();
    mono.setFamily(QStringLiteral("DejaVu Sans Mono"));
    memov_->setFont(mono);
    logLayout->addWidget(memov_, 1);
    pages_->addWidget(logPage_);

    helpButton_ = new QPushButton(QStringLiteral("?"), this);
    helpButton_->setObjectName(QStringLiteral("BtnHelp"));
    helpButton_->setFixedWidth(32);
    preview_ = new QPushButton(text(kPreviewCaption), this);
    preview_->setObjectName(QStringLiteral("BtnPreviewVer"));
    preview_->setToolTip(ctx_.catalogue.hint(preview_->objectName()));
    ok_ = new QPushButton(text("BtnValidProv"), this);
    ok_->setObjectName(QStringLiteral("BtnValidVer"));
    ok_->setDefault(true);
    saveLog_ = new QPushButton(text("BtnSaveLog2"), this);
    saveLog_->setObjectName(QStringLiteral("BtnSaveLog2"));
    cancel_ = new QPushButton(text("opd2_1"), this);
    cancel_->setObjectName(QStringLiteral("BtnCancelVer"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(helpButton_);
    buttons->addStretch(1);
    buttons->addWidget(preview_);
    buttons->addWidget(ok_);
    buttons->addWidget(saveLog_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);
    setFixedSize(640, 440);

    connect(helpButton_, &QPushButton::clicked, this, &VerifyPanel::BtnHelpClick);
    connect(preview_, &QPushButton::clicked, this, &VerifyPanel::BtnPreviewVerClick);
    connect(ok_, &QPushButton::clicked, this, &VerifyPanel::BtnValidVerClick);
    connect(saveLog_, &QPushButton::clicked, this, &VerifyPanel::BtnSaveLog2Click);
    connect(cancel_, &QPushButton::clicked, this, &VerifyPanel::BtnCancelVerClick);
    // Escape and the window's close button do nothing while the pass runs.
    ctx_.host.installEventFilter(this);
    connect(&ctx_.host, &QDialog::finished, this, &VerifyPanel::hostClosed);
    connect(ctx_.actions.action(QStringLiteral("menu1_6")), &QAction::triggered, this,
            &VerifyPanel::menu1_6Click);

    ctx_.menus.add(Popup::Satellite, 600, QStringLiteral("mnuDelDupChan"), text("mnuDelDupChan"),
                   [this] { mnuDelDupChanClick(); });
    // As a child of the main window the panel would appear together with it unless hidden
    // explicitly.
    setEnabled(false);
    hide();
}

QString VerifyPanel::text(const char* label) const {
    return ctx_.catalogue.text(qs(label));
}

VerifyOptions VerifyPanel::options() const {
    VerifyOptions o;
    for (int n = 1; n <= VerifyOptions::kCount; ++n)
        o.set(n, cbv_[size_t(n - 1)]->isChecked());
    return o;
}

void VerifyPanel::showOptions() {
    pages_->setCurrentWidget(panOpt_);
}

void VerifyPanel::showLog(bool progress) {
    pages_->setCurrentWidget(logPage_);
    gb5_->setVisible(progress);
}

// log_ holds every line for saving, pending_ those not yet in the memo. They are cleared together
// with the memo, or old lines would turn up in the next pass or in the saved file.
void VerifyPanel::clearLog() {
    log_.clear();
    pending_.clear();
    memov_->clear();
}

void VerifyPanel::showPanel() {
    // Set before the host is called, so that hostClosed() does its work even if the call returns
    // only after the dialog has closed.
    open_ = true;
    ctx_.host.showInCommon(this);
}

// Opens the panel on the options page for the whole document. It undoes what the one-satellite
// mode or an earlier pass left behind: the hidden or disabled preview button, its other caption,
// and the OK button, which stays disabled after a pass.
void VerifyPanel::menu1_6Click() {
    if (running_) return;
    if (!ctx_.doc.loaded()) {
        ctx_.prompter.warning(ctx_.window, ctx_.text("boxWarning"), text("opd1_5"));
        return;
    }
    singleSat_ = false;
    ctx_.host.setWindowTitle(ctx_.actions.action(QStringLiteral("menu1_6"))->text());
    gb5_->hide();
    showOptions();
    ok_->setEnabled(true);
    saveLog_->setEnabled(false);
    previewShown_ = false;
    // The caption the language in use gives it (the options' caption may still show).
    preview_->setText(text(kPreviewCaption));
    preview_->setEnabled(true);
    preview_->show();
    showPanel();
}

// Opens the panel for one satellite, directly on the empty log page, since this mode has no
// options and no preview. The OK button gets a start caption, which hostClosed() takes back.
void VerifyPanel::mnuDelDupChanClick() {
    if (running_) return;
    const Document& doc = ctx_.doc;
    if (!doc.loaded()) {
        ctx_.prompter.warning(ctx_.window, ctx_.text("boxWarning"), text("opd1_5"));
        return;
    }
    const int choice = doc.view.satChoice;
    // The picker's choice is one higher than the slot: choice 5 means slot 4, and choice 0 gives
    // -1, which is no slot and leads to the message. satChoice_ keeps the choice, not the slot.
    if (!Database::isSatSlot(choice - 1)) {
        ctx_.prompter.information(ctx_.window, ctx_.text("boxInformation"), text("opd1_6"));
        return;
    }
    singleSat_ = true;
    satChoice_ = choice;
    ok_->setText(text("BtnValidVerStart"));
    // Names are stored in code page 1252 and must be converted to UTF-8 before Qt reads them, or
    // accented letters would be garbled.
    ctx_.host.setWindowTitle(text("dlgRemoveDuplicates")
                                 .arg(QString::fromStdString(
                                     text::cp1252ToUtf8(doc.db().satellite(choice - 1).name()))));
    clearLog();
    showLog(false);
    ok_->setEnabled(true);
    saveLog_->setEnabled(false);
    preview_->hide();
    showPanel();
}

// Connects a pass to the panel. Messages are rendered as they arrive, and each finding goes both
// to log_ and to pending_. The callbacks capture this panel, so they must not be called after it
// is gone.
VerifyHooks VerifyPanel::hooks() {
    VerifyHooks h;
    h.pass.finding = [this](const Finding& f) {
        const QString line = ctx_.catalogue.render(f.message);
        log_ << line;
        pending_ << line;
        paint(false);
    };
    // The pass moves the bar just before it sets the label, which repaints both.
    h.pass.progress = [this](long done, long total) {
        progressValue_ = done;
        progressMax_ = total;
    };
    // The status replaces the one before it, so a skipped paint loses only texts in between: the
    // latest is still in status_ for the next paint or for the forced one at the end.
    h.status = [this](const Message& m) {
        status_ = ctx_.catalogue.render(m);
        paint(false);
    };
    return h;
}

// Shows the progress and the new log lines, and lets the window handle what is pending.
void VerifyPanel::paint(bool now) {
    if (!now && sincePaint_.isValid() && sincePaint_.elapsed() < kPaintIntervalMs) return;
    sincePaint_.start();
    lbVerify_->setText(status_);
    // The maximum is at least 1, because Qt shows a bar with the range 0 to 0 as a busy indicator.
    // Before the first report the bar is 0 of 1; a report of 120 out of 100 is shown as 100.
    pb5_->setRange(0, int(std::max(progressMax_, 1L)));
    pb5_->setValue(int(std::clamp(progressValue_, 0L, std::max(progressMax_, 1L))));
    if (!pending_.isEmpty()) {
        memov_->appendPlainText(pending_.join(QLatin1Char('\n')));
        pending_.clear();
    }
    // Clicks and keys are delivered in the middle of the pass here. Handlers that start a pass or
    // close the panel must therefore return while running_ is set.
    if (!now) QCoreApplication::processEvents();
}

// Runs the pass of the current mode. OK is not enabled again afterwards, so a pass runs once per
// opening; closing the panel or opening it from the menu enables it. Saving is allowed even when
// the pass found nothing.
void VerifyPanel::BtnValidVerClick() {
    if (running_ || !ok_->isEnabled()) return;
    ok_->setEnabled(false);
    preview_->setEnabled(false);
    saveLog_->setEnabled(false);
    cancel_->setText(text("opd5_0"));
    clearLog();
    status_.clear();
    progressValue_ = progressMax_ = 0;
    if (singleSat_) {
        const int choice = satChoice_;
        ctx_.runner.run(text("stepRemoveDuplicates"), [&](Document& doc) {
            // Lives inside the command, so the running mark ends with the pass, by an exception
            // too, before the runner gets control back. The return value is computed first, so the
            // closing paint includes the last findings.
            RunningPass running(*this);
            return deleteDuplicateChannels(doc, choice, hooks());
        });
    } else {
        const VerifyOptions o = options();
        ctx_.runner.run(ctx_.caption("menu1_6"), [&](Document& doc) {
            RunningPass running(*this);
            return optimizeAndVerify(doc, o, hooks());
        });
    }
    saveLog_->setEnabled(true);
    // Whatever happened: the global list of all satellites, the satellite picker refilled.
    gb5_->hide();
    if (ctx_.doc.loaded()) views_.afterLoad();
}

// A toggle: the first click runs the checks and shows their findings, the second returns to the
// options. The document is passed as const and outside the command runner, unlike in
// BtnValidVerClick().
void VerifyPanel::BtnPreviewVerClick() {
    if (running_ || singleSat_) return;
    if (previewShown_) {
        previewShown_ = false;
        preview_->setText(text(kPreviewCaption));
        showOptions();
        return;
    }
    const Document& doc = ctx_.doc;
    if (!doc.loaded()) return;
    clearLog();
    status_.clear();
    progressValue_ = progressMax_ = 0;
    const VerifyOptions o = options();
    ok_->setEnabled(false);
    preview_->setEnabled(false);
    saveLog_->setEnabled(false);
    try {
        // Declared inside the try block, so that it is destroyed before the handler runs: the
        // error box opens with running_ already false.
        RunningPass running(*this);
        previewOptimizeAndVerify(doc, o, hooks());
    } catch (const std::exception& e) {
        ctx_.prompter.error(this, ctx_.text("boxError"),
                            text("msgPreviewFailed") + QLatin1Char('\n') +
                                QString::fromUtf8(e.what()));
    }
    ok_->setEnabled(true);
    preview_->setEnabled(true);
    // Set after a failure too, because the log page is showing either way and the button has to
    // lead back to the options.
    previewShown_ = true;
    preview_->setText(text(kOptionsCaption));
    saveLog_->setEnabled(!log_.isEmpty());
}

// hostClosed() is called here and may also be reached through the host's finished signal. Its
// open_ test makes the second call do nothing.
void VerifyPanel::BtnCancelVerClick() {
    if (running_) return;
    ctx_.host.closeInCommon(this);
    hostClosed();
}

// The panel leaves the host (Cancel, Close or Escape): the one-satellite mode ends and the
// buttons get back their captions.
void VerifyPanel::hostClosed() {
    if (!open_) return;
    open_ = false;
    singleSat_ = false;
    previewShown_ = false;
    showOptions();
    ok_->setEnabled(true);
    ok_->setText(text("BtnValidProv"));
    cancel_->setText(text("opd2_1"));
}

void VerifyPanel::BtnHelpClick() {
    QString message;
    for (QLabel* label : help_)
        message += label->text() + QStringLiteral("\r\n");
    message += QStringLiteral("\r\n");
    ctx_.prompter.information(this, ctx_.text("boxInformation"), message);
}

// Writes log_, not the memo, as UTF-8 with a line feed after each line. An empty log gives an
// empty file.
void VerifyPanel::BtnSaveLog2Click() {
    const QString path = ctx_.prompter.saveFile(
        this, qs(kApplicationTitle) + QStringLiteral(" - ") + text("opd0_6"), ctx_.folders.home,
        QStringLiteral("LOG file (*.log)"), QStringLiteral("log"));
    if (path.isEmpty()) return;
    QByteArray bytes;
    for (const QString& line : log_)
        bytes += line.toUtf8() + '\n';
    if (const QString error = writeFileAtomically(path, bytes); !error.isEmpty())
        ctx_.prompter.error(this, ctx_.text("boxError"), path + QStringLiteral("\n") + error);
}

bool VerifyPanel::eventFilter(QObject* watched, QEvent* event) {
    if (running_ && watched == &ctx_.host) {
        if (event->type() == QEvent::Close) {
            // Both parts are needed: returning true keeps the event from the dialog, and ignore()
            // tells Qt that the close was refused, since a close event counts as accepted by
            // default. For Escape it is enough that the dialog never sees the key.
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace teshhd::gui
