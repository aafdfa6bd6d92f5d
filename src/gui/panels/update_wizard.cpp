/*
 * Runs a three-page wizard that updates the checked satellites, either from pages loaded from the
 * listing site or from one page saved on disk. open() checks the document and the connection,
 * resets pages and buttons and hands the panel to the shared host dialog; Next and Previous then
 * move between Options, Satellites and Log. Start and the saved-page button both end in
 * beginRun(), which locks the first two pages, copies the options into a settings object and
 * starts the UpdateRun. From there the run drives the panel through signals: log lines, status,
 * progress and finally runFinished(). The flag shown_ tells whether the panel is in the host, so
 * that a closing is handled once, whichever way it comes.
 */
#include "panels/update_wizard.h"

#include "base/cp1252.h"
#include "base/input_file.h"
#include "lists/list_views.h"
#include "menus/context_menus.h"
#include "panels/update_run.h"
#include "shell/app_settings.h"
#include "shell/command_runner.h"
#include "shell/feature_context.h"
#include "shell/panel_host.h"
#include "shell/program_folders.h"
#include "shell/prompter.h"
#include "shell/text_bindings.h"
#include "update/bonus_files.h"
#include "update/page_file.h"
#include "update/satellite_texts.h"
#include "widgets/panel_button.h"
#include "widgets/radio_group.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace teshhd::gui {

namespace {

using namespace teshhd::update;

QCheckBox* checkBox(const char* name, const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The status line and the progress bar are repainted at most this often during a parse or
// a merge, which run without handling window messages.
constexpr qint64 kStatusIntervalMs = 40;

} // namespace

// ctx and views are kept by reference and must outlive the wizard. The run is a Qt child of the
// panel and is deleted with it. Its signals are connected further down, after the pages are built,
// because the slots use labels, the bar and the memo without null checks.
UpdateWizard::UpdateWizard(const FeatureContext& ctx, ListViews& views)
    : QFrame(ctx.window), ctx_(ctx), views_(views), run_(new UpdateRun(ctx, this)) {
    setObjectName(QStringLiteral("panUpdate"));
    setFrameShape(QFrame::StyledPanel);

    updpg_ = new QTabWidget(this);
    updpg_->setObjectName(QStringLiteral("updpg"));
    // Pages change only through the buttons.
    updpg_->tabBar()->hide();
    updpg_->setDocumentMode(true);
    tbupd0_ = new QWidget;
    tbupd0_->setObjectName(QStringLiteral("tbupd0"));
    tbupd1_ = new QWidget;
    tbupd1_->setObjectName(QStringLiteral("tbupd1"));
    tbupd2_ = new QWidget;
    tbupd2_->setObjectName(QStringLiteral("tbupd2"));
    // The tab captions are looked up by object name, so the names have to be set before this loop.
    // addTab also gives the parentless pages their owner.
    for (QWidget* tab : {tbupd0_, tbupd1_, tbupd2_})
        updpg_->addTab(tab, ctx_.catalogue.text(tab->objectName()));
    buildOptionsPage(tbupd0_);
    buildSatellitesPage(tbupd1_);
    buildLogPage(tbupd2_);

    BtnPageUpd_ = panelButton("BtnPageUpd", text("BtnPageUpd"), this);
    BtnPageUpd_->setToolTip(ctx_.catalogue.hint(BtnPageUpd_->objectName()));
    BtnPrevUpd_ = panelButton("BtnPrevUpd", text("BtnPrevImport"), this);
    BtnSaveLog_ = panelButton("BtnSaveLog", text("BtnSaveLog"), this);
    BtnCancelUpd_ = panelButton("BtnCancelUpd", text("BtnCancelImport"), this);
    BtnNextUpd_ = panelButton("BtnNextUpd", text("BtnNextImport"), this);
    BtnStartUpd_ = panelButton("BtnStartUpd", text("BtnStartUpd"), this);
    BtnStartUpd_->setToolTip(ctx_.catalogue.hint(BtnStartUpd_->objectName()));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnPageUpd_);
    buttons->addStretch(1);
    for (QPushButton* b : {BtnPrevUpd_, BtnSaveLog_, BtnCancelUpd_, BtnNextUpd_, BtnStartUpd_})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(updpg_, 1);
    layout->addLayout(buttons);
    setMinimumSize(720, 540);

    connect(BtnPageUpd_, &QPushButton::clicked, this, &UpdateWizard::BtnPageUpdClick);
    connect(BtnPrevUpd_, &QPushButton::clicked, this, &UpdateWizard::BtnPrevUpdClick);
    connect(BtnSaveLog_, &QPushButton::clicked, this, &UpdateWizard::BtnSaveLogClick);
    connect(BtnCancelUpd_, &QPushButton::clicked, this, &UpdateWizard::BtnCancelUpdClick);
    connect(BtnNextUpd_, &QPushButton::clicked, this, &UpdateWizard::BtnNextUpdClick);
    connect(BtnStartUpd_, &QPushButton::clicked, this, &UpdateWizard::BtnStartUpdClick);

    // The run reports lines one by one and then linesDone. appendLog only hands a line to the
    // memo's buffer, and flushLog brings the buffered lines out together.
    connect(run_, &UpdateRun::line, this, &UpdateWizard::appendLog);
    connect(run_, &UpdateRun::linesDone, this, &UpdateWizard::flushLog);
    connect(run_, &UpdateRun::status, this, &UpdateWizard::showStatus);
    // repaint() draws at once, where setText alone would wait for a paint event that cannot arrive
    // while a parse or merge holds the thread.
    connect(run_, &UpdateRun::pass, this, [this](const QString& caption) {
        lb1_->setText(caption);
        lb1_->repaint();
    });
    // The run counts in long but the bar takes int, so both numbers are capped at INT_MAX,
    // 2147483647, instead of wrapping to a negative value where long is wider.
    connect(run_, &UpdateRun::progress, this, [this](long done, long total) {
        pb1_->setRange(0, int(qMin<long>(total, INT_MAX)));
        pb1_->setValue(int(qMin<long>(done, INT_MAX)));
    });
    connect(run_, &UpdateRun::satelliteStarted, this, [this] {
        lb1_->setText(text("lb1"));
        gbProg_->show();
        pb1_->setRange(0, 100);
        pb1_->setValue(0);
    });
    // The flag is kept besides hiding the label because open() sets the label's visibility from
    // it: once a hand-over has happened, the label also stays hidden when the wizard is opened
    // again.
    connect(run_, &UpdateRun::handedOver, this, [this] {
        lbTestHidden_ = true;
        lbTest_->hide();
    });
    connect(run_, &UpdateRun::satelliteEnded, gbProg_, &QWidget::hide);
    connect(run_, &UpdateRun::finished, this, &UpdateWizard::runFinished);
    // The host dialog is shared with other panels, so its finished signal and its events also
    // arrive here when another panel is showing. hostClosed() and eventFilter() sort those out.
    connect(&ctx_.host, &QDialog::finished, this, &UpdateWizard::hostClosed);
    ctx_.host.installEventFilter(this);

    connect(ctx_.actions.action(QStringLiteral("menu1_3")), &QAction::triggered, this,
            &UpdateWizard::mnuUpdateSatClick);
    // Saved pages are for those without a connection: no connection check, no Start.
    connect(ctx_.actions.action(QStringLiteral("menuUpdatePage")), &QAction::triggered, this,
            [this] { open(false); });
    ctx_.menus.add(Popup::Satellite, 400, QStringLiteral("mnuUpdateSat"), text("mnuUpdateSat"),
                   [this] { mnuUpdateSatClick(); });

    // The panel is a child of the main window, and Qt shows children together with their parent
    // unless they were hidden explicitly. It stays out of sight until open() passes it to the
    // host.
    setEnabled(false);
    hide();
}

UpdateWizard::~UpdateWizard() = default;

// Builds the options with their starting values. They are set here once and mostly keep the user's
// choice from one opening to the next; open() resets only the two bonus file boxes. The order of
// the radio items matters, because options() turns their indexes directly into enum values.
void UpdateWizard::buildOptionsPage(QWidget* page) {
    rgTypeU_ = new RadioGroup(QStringLiteral("rgTypeU"), text("rgTypeU"), {}, page);
    bindItems(rgTypeU_, {"typeTv", "typeRadio", "typeTvRadio"}, ctx_.catalogue);
    rgTypeU_->setItemIndex(0);
    rgUpd_ = new RadioGroup(QStringLiteral("rgUpd"), text("rgUpd"), {}, page);
    bindItems(rgUpd_, itemLabels(rgUpd_->objectName(), 2), ctx_.catalogue);
    rgUpd_->setItemIndex(1);
    rgMet_ = new RadioGroup(QStringLiteral("rgMet"), text("rgMet"), {}, page);
    bindItems(rgMet_, itemLabels(rgMet_->objectName(), 2), ctx_.catalogue);
    rgMet_->setItemIndex(0);

    auto* bonus = new QGroupBox(text("gbBonus"), page);
    bonus->setObjectName(QStringLiteral("gbBonus"));
    saveAsXML_ = checkBox("saveAsXML", text("saveAsXML"), bonus);
    saveAsINI_ = checkBox("saveAsINI", text("saveAsINI"), bonus);
    auto* bonusLayout = new QVBoxLayout(bonus);
    bonusLayout->addWidget(saveAsXML_);
    bonusLayout->addWidget(saveAsINI_);
    bonusLayout->addStretch(1);

    auto* plus = new QGroupBox(text("gbPlus"), page);
    plus->setObjectName(QStringLiteral("gbPlus"));
    cbKeepOldName_ = checkBox("cbKeepOldName", text("cbKeepOldName"), plus);
    cbKeepOldName_->setChecked(true);
    cbKeepOldName_->setToolTip(ctx_.catalogue.hint(cbKeepOldName_->objectName()));
    cbUpperName_ = checkBox("cbUpperName", text("cbUpperName"), plus);
    cbUpperName_->setToolTip(ctx_.catalogue.hint(cbUpperName_->objectName()));
    rgUpperName_ = new RadioGroup(QStringLiteral("rgUpperName"), text("rgUpperName"), {}, plus);
    bindItems(rgUpperName_, itemLabels(rgUpperName_->objectName(), 2), ctx_.catalogue);
    rgUpperName_->setItemIndex(0);
    rgUpperName_->hide();
    cbContiguous_ = checkBox("cbContiguous", text("cbContiguous"), plus);
    cbContiguous_->setToolTip(ctx_.catalogue.hint(cbContiguous_->objectName()));
    auto* plusLayout = new QVBoxLayout(plus);
    plusLayout->addWidget(cbKeepOldName_);
    plusLayout->addWidget(cbUpperName_);
    plusLayout->addWidget(rgUpperName_);
    plusLayout->addWidget(cbContiguous_);
    // clicked fires for the user's clicks but not for setChecked(), so code that changes this box
    // has to set the visibility of rgUpperName_ itself, as open() does.
    connect(cbUpperName_, &QCheckBox::clicked, this, &UpdateWizard::cbUpperNameClick);

    auto* left = new QVBoxLayout;
    left->addWidget(rgTypeU_);
    left->addWidget(rgUpd_);
    auto* right = new QVBoxLayout;
    right->addWidget(rgMet_);
    right->addWidget(bonus);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(plus);
    layout->addStretch(1);
}

// The text of lbupd_ is also the second line of the warning shown when nothing is checked.
void UpdateWizard::buildSatellitesPage(QWidget* page) {
    lbupd_ = new QLabel(text("lbupd"), page);
    lbupd_->setObjectName(QStringLiteral("lbupd"));
    updlist_ = new SatelliteCheckList(QStringLiteral("updlist"), page);
    bindHeader(updlist_, {QStringLiteral("satListHeader")}, ctx_.catalogue);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lbupd_);
    layout->addWidget(updlist_, 1);
}

void UpdateWizard::buildLogPage(QWidget* page) {
    lbTest_ = new QLabel(text("lbTest"), page);
    lbTest_->setObjectName(QStringLiteral("lbTest"));
    gbProg_ = new QWidget(page);
    gbProg_->setObjectName(QStringLiteral("gbProg"));
    lb1_ = new QLabel(text("lb1"), gbProg_);
    lb1_->setObjectName(QStringLiteral("lb1"));
    lb1_->setMinimumWidth(130);
    pb1_ = new QProgressBar(gbProg_);
    pb1_->setObjectName(QStringLiteral("pb1"));
    pb1_->setTextVisible(false);
    auto* prog = new QHBoxLayout(gbProg_);
    prog->setContentsMargins(0, 0, 0, 0);
    prog->addWidget(lb1_);
    prog->addWidget(pb1_, 1);
    gbProg_->hide();
    memoupd_ = new LogMemo(page);
    memoupd_->setObjectName(QStringLiteral("memoupd"));
    // The tab stop is a distance in pixels, so it is measured from the font: with a space 7 pixels
    // wide, four of them give 28.
    memoupd_->setTabStopDistance(memoupd_->fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 4);
    sb1_ = new QLabel(page);
    sb1_->setObjectName(QStringLiteral("sb1"));
    sb1_->setFrameShape(QFrame::StyledPanel);
    sb1_->setFrameShadow(QFrame::Sunken);
    // An empty status label would otherwise be free to shrink; the minimum height keeps room for
    // one line of text, so the memo above does not change size when the first status arrives.
    sb1_->setMinimumHeight(sb1_->fontMetrics().height() + 8);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lbTest_);
    layout->addWidget(gbProg_);
    layout->addWidget(memoupd_, 1);
    layout->addWidget(sb1_);
}

QString UpdateWizard::text(const char* label) const {
    return ctx_.text(label);
}

// open() warns before the panel is on screen, and a box needs a visible parent, so the main window
// stands in until then.
void UpdateWizard::warning(const QString& message) {
    ctx_.prompter.warning(isVisible() ? static_cast<QWidget*>(this) : ctx_.window,
                          ctx_.text("boxWarning"), message);
}

QString UpdateWizard::host() const {
    return siteHost(ctx_.settings);
}

// Reads the same group as the method field of options(), but as an enum: index 1 is the position
// page, and every other index, including none selected, counts as the frequency list.
text::PageMethod UpdateWizard::pageMethod() const {
    return rgMet_->itemIndex() == 1 ? text::PageMethod::PositionPage
                                    : text::PageMethod::FrequencyList;
}

// Takes a snapshot of the controls. The indexes are clamped before the casts, so an index of -1
// becomes 0 and no value outside the enum gets through. The enumerators have to stay in the order
// of the radio items: the third item of rgTypeU_ has index 2 and becomes the DownloadType with
// value 2. A new item needs a higher upper bound as well.
UpdateOptions UpdateWizard::options() const {
    UpdateOptions o;
    o.downloadType = DownloadType(qBound(0, rgTypeU_->itemIndex(), 2));
    o.scope = UpdateScope(qBound(0, rgUpd_->itemIndex(), 1));
    o.method = qBound(0, rgMet_->itemIndex(), 1);
    o.saveXml = saveAsXML_->isChecked();
    o.saveIni = saveAsINI_->isChecked();
    o.keepOldNames = cbKeepOldName_->isChecked();
    o.capitalizeNames = cbUpperName_->isChecked();
    o.capitalizeScope = UpperNameScope(qBound(0, rgUpperName_->itemIndex(), 1));
    o.foldContiguous = cbContiguous_->isChecked();
    return o;
}

QStringList UpdateWizard::logLines() const {
    return memoupd_->lines();
}

// The values are read in beginRun(), so they apply to the next run and not to one already started.
// Without this call testLimit_ stays empty and the run gets no limit from here.
void UpdateWizard::setTimingForTests(int tickMs, int limitSeconds) {
    tickMs_ = tickMs;
    testLimit_ = limitSeconds;
}

void UpdateWizard::setConnectionQueryForTests(std::function<ConnectionState()> query) {
    connectionQuery_ = std::move(query);
}

// --- the list of satellites -------------------------------------------------------------

void UpdateWizard::fillList() {
    const Document& doc = ctx_.doc;
    // A null database stands for no document. open() calls this before its own check and depends
    // on that case being accepted.
    updlist_->fill(doc.loaded() ? &doc.db() : nullptr);
}

void UpdateWizard::uncheckAll() {
    updlist_->uncheckAll();
}

QList<int> UpdateWizard::checkedSlots() const {
    return updlist_->checkedSlots();
}

bool UpdateWizard::anyChecked() const {
    return !checkedSlots().isEmpty();
}

// Both start buttons go through here, so that an opening for saved pages keeps Start hidden
// wherever the Log page is reached. Showing BtnStartUpd_ directly would bypass savedPagesOnly_.
void UpdateWizard::setStartVisible(bool on) {
    BtnStartUpd_->setVisible(on && !savedPagesOnly_);
    BtnPageUpd_->setVisible(on);
}

// While a run goes on the options and the check marks cannot change; the log stays readable.
void UpdateWizard::setOptionPagesEnabled(bool on) {
    tbupd0_->setEnabled(on);
    tbupd1_->setEnabled(on);
}

// --- opening and navigation --------------------------------------------------------------

void UpdateWizard::mnuUpdateSatClick() {
    open(true);
}

// All refusals come first: already shown, no document or no satellites, no connection. Only the
// list has been refilled by then; buttons, pages and log are untouched until the wizard is certain
// to open.
void UpdateWizard::open(bool online) {
    if (shown_) return;
    fillList();
    if (!ctx_.doc.loaded() || updlist_->topLevelItemCount() == 0) {
        warning(text("opd1_3"));
        return;
    }
    if (online) {
        // The preset state is what a local host is judged by, since reaching it needs no outside
        // connection. A query set by a test takes precedence over both the preset and the system's
        // answer, even for a local host.
        ConnectionState state{true, kConnLan, false};
        if (connectionQuery_)
            state = connectionQuery_();
        else if (!isLocalHost(host()))
            state = queryConnection();
        const QString problem = connectionMessage(state, ctx_.catalogue);
        if (!problem.isEmpty()) {
            warning(problem);
            return;
        }
    }
    savedPagesOnly_ = !online;
    ctx_.host.setWindowTitle(text("opd3_8"));
    updlist_->setCurrentItem(updlist_->topLevelItem(0));
    setStartVisible(false);
    BtnSaveLog_->hide();
    BtnNextUpd_->show();
    BtnPrevUpd_->hide();
    uncheckAll();
    updpg_->setCurrentWidget(tbupd0_);
    setOptionPagesEnabled(true);
    clearLog();
    // The bonus files have to be asked for anew at each opening, unlike the other options, which
    // keep their last setting.
    saveAsXML_->setChecked(false);
    saveAsINI_->setChecked(false);
    rgUpperName_->setVisible(cbUpperName_->isChecked());
    lbTest_->setVisible(!lbTestHidden_);
    gbProg_->hide();
    sb1_->clear();
    // Set before the call to the host, so that hostClosed() recognises the panel even if
    // showInCommon() returns only after the dialog has closed.
    shown_ = true;
    ctx_.host.showInCommon(this);
}

// Moves Options to Satellites and Satellites to Log; on the Log page it does nothing. Reaching the
// Log page starts no run, it only offers the start buttons. The lines appended here need the
// explicit flush, because no run is there to send linesDone.
void UpdateWizard::BtnNextUpdClick() {
    QWidget* page = updpg_->currentWidget();
    if (page == tbupd0_) {
        updpg_->setCurrentWidget(tbupd1_);
        BtnNextUpd_->show();
        BtnPrevUpd_->show();
        setStartVisible(false);
    } else if (page == tbupd1_) {
        updpg_->setCurrentWidget(tbupd2_);
        BtnPrevUpd_->show();
        setStartVisible(true);
        BtnNextUpd_->hide();
        clearLog();
        appendLog(QString());
        appendLog(QString());
        appendLog(text("msgReadyUpdate"));
        flushLog();
    }
}

// Goes back one page. Leaving the Log page keeps the check marks, which BtnPageUpdClick() uses to
// send the user back to a list with too many of them.
void UpdateWizard::BtnPrevUpdClick() {
    QWidget* page = updpg_->currentWidget();
    if (page == tbupd1_ || page == tbupd0_) {
        updpg_->setCurrentWidget(tbupd0_);
        BtnNextUpd_->show();
        BtnPrevUpd_->hide();
        setStartVisible(false);
    } else if (page == tbupd2_) {
        updpg_->setCurrentWidget(tbupd1_);
        BtnNextUpd_->show();
        BtnPrevUpd_->show();
        setStartVisible(false);
    }
}

void UpdateWizard::cbUpperNameClick() {
    rgUpperName_->setVisible(cbUpperName_->isChecked());
}

// --- the log -----------------------------------------------------------------------------

// Lines reach the memo at the end of each step.
void UpdateWizard::appendLog(const QString& line) {
    memoupd_->appendLine(line);
}

void UpdateWizard::flushLog() {
    memoupd_->flush();
}

void UpdateWizard::clearLog() {
    memoupd_->clearLog();
}

// Unforced updates within 40 ms of the last one shown are dropped, not queued. With calls at 0, 10
// and 45 ms the first and third appear. The dropped call does not restart the clock, so a steady
// stream still gets through. A text that must be seen, such as the last of a step, has to be
// forced.
void UpdateWizard::showStatus(const QString& status, bool force) {
    if (!force && statusClock_.isValid() && statusClock_.elapsed() < kStatusIntervalMs) return;
    statusClock_.start();
    sb1_->setText(status);
    sb1_->repaint();
    if (pb1_->isVisible()) pb1_->repaint();
}

// --- the run -----------------------------------------------------------------------------

bool UpdateWizard::running() const {
    return run_->running();
}

void UpdateWizard::BtnStartUpdClick() {
    if (!anyChecked()) {
        warning(text("opd1_10") + QStringLiteral(" \n") + lbupd_->text());
        // Going to the first page and then calling the Next handler ends on the Satellites page
        // with the buttons that belong to it, so their states are set in one place only.
        updpg_->setCurrentWidget(tbupd0_);
        BtnNextUpdClick();
        return;
    }
    if (run_->active()) return;
    beginRun(std::nullopt);
}

// Updates one satellite from a file. The checks and the file dialog come before beginRun(), so a
// cancelled dialog or an unreadable page leaves the wizard as it was, with the pages unlocked and
// the check mark in place. A page belongs to one satellite, hence the refusal of several: with
// three checked, the user gets the message and returns to the list.
void UpdateWizard::BtnPageUpdClick() {
    const QList<int> checked = checkedSlots();
    if (checked.isEmpty()) {
        warning(text("opd1_10") + QStringLiteral(" \n") + lbupd_->text());
        updpg_->setCurrentWidget(tbupd0_);
        BtnNextUpdClick();
        return;
    }
    if (run_->active()) return;
    if (checked.size() > 1) {
        warning(text("msgOnePage"));
        BtnPrevUpdClick();
        return;
    }
    const QString path = ctx_.prompter.openFile(
        this, QStringLiteral("TESH HD v4.08 - ") + text("dlgUpdatePage"), ctx_.folders.home,
        QStringLiteral("Web page (*.html *.htm);;All files (*)"));
    if (path.isEmpty()) return;
    const PageFile page = readPageFile(path);
    if (!page.problem.empty()) {
        ctx_.prompter.error(this, ctx_.text("boxError"), ctx_.catalogue.render(page.problem));
        return;
    }
    beginRun(page.bytes);
}

// An empty savedPage means that the pages come from the site. The log is cleared and the buttons
// are set before start(), so that signals sent during that call already find the panel in its
// running state. The check marks are read here and must last until then; runFinished() clears
// them.
void UpdateWizard::beginRun(std::optional<QByteArray> savedPage) {
    setOptionPagesEnabled(false);
    updpg_->setCurrentWidget(tbupd2_);
    clearLog();
    setStartVisible(false);
    BtnSaveLog_->hide();
    BtnNextUpd_->hide();
    BtnPrevUpd_->hide();
    UpdateRun::Settings settings;
    settings.options = options();
    settings.host = host();
    settings.savedPage = std::move(savedPage);
    settings.tickMs = tickMs_;
    settings.limitSeconds = testLimit_;
    // A page that lists other positions than the satellite's is merged only when confirmed
    // (the question's default is No).
    settings.confirmPosition = [this](const Message& question) {
        return ctx_.prompter.question(this, BoxKind::Warning, text("boxWarning"),
                                      ctx_.catalogue.render(question)) == Answer::Yes;
    };
    run_->start(checkedSlots(), settings);
}

// Runs at the end of a cancelled run too, when the panel may already have left the host. It
// therefore only resets controls and refreshes the lists, and opens no box.
void UpdateWizard::runFinished() {
    setOptionPagesEnabled(true);
    uncheckAll();
    setStartVisible(false);
    BtnSaveLog_->show();
    gbProg_->hide();
    // The global list of all satellites, with the pickers on their first entries.
    if (ctx_.doc.loaded()) views_.afterLoad();
}

// --- cancel, closing, saving the log ------------------------------------------------------

void UpdateWizard::BtnCancelUpdClick() {
    if (run_->running()) {
        // The run is held while the question is open, since the question box keeps handling events
        // and the run would otherwise go on behind it. Any answer but Yes must release it again.
        run_->hold();
        const Answer answer =
            ctx_.prompter.question(this, BoxKind::Warning, ctx_.text("boxWarning"), text("opd0_7"));
        if (answer != Answer::Yes) {
            run_->release();
            return;
        }
    }
    // Cleared before the host closes, so that the finished signal makes hostClosed() return at
    // once and the run is cancelled from here alone.
    shown_ = false;
    ctx_.host.closeInCommon(this);
    // A cancelled run still ends with its log lines, the rebuild and the global list.
    run_->cancel();
}

void UpdateWizard::hostClosed() {
    if (!shown_) return;
    // The host closed without Cancel (Escape reaches it only when the panel let it pass).
    shown_ = false;
    run_->cancel();
}

// Accepting the key keeps Qt from passing it on to the host dialog, which would close on Escape by
// itself without the question.
void UpdateWizard::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape is Cancel, with its question while a run goes on.
        event->accept();
        BtnCancelUpdClick();
        return;
    }
    QFrame::keyPressEvent(event);
}

// The filter stays installed on the shared host for the panel's whole life, so it acts only while
// this panel is the current one and its run is going. Other events go on to the host unchanged.
bool UpdateWizard::eventFilter(QObject* watched, QEvent* event) {
    // While a run goes on the host closes only through Cancel and its question: its close
    // button, and Escape pressed on the host itself.
    if (watched == &ctx_.host && run_->running() && ctx_.host.currentPanel() == this) {
        const bool escape = event->type() == QEvent::KeyPress &&
                            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        if (event->type() == QEvent::Close || escape) {
            // A close event counts as accepted unless it is ignored, and returning true alone
            // would still let the dialog close. Whether it closes is decided by the answer in
            // BtnCancelUpdClick().
            event->ignore();
            BtnCancelUpdClick();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void UpdateWizard::BtnSaveLogClick() {
    QString path = ctx_.prompter.saveFile(this, QStringLiteral("TESH HD v4.08 - ") + text("opd0_6"),
                                          ctx_.folders.home, QStringLiteral("LOG file (*.log)"),
                                          QStringLiteral("log"));
    if (path.isEmpty()) return;
    // A name without an extension gets one: "run" becomes "run.log", while "run.txt" is kept.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".log");
    // Brings lines still in the buffer into the memo before they are read. Each line is then
    // converted to code page 1252, so the file is not UTF-8.
    flushLog();
    std::vector<std::string> lines;
    for (const QString& line : logLines())
        lines.push_back(teshhd::text::utf8ToCp1252(line.toStdString()));
    QString error;
    if (!writeBonusFile(path, lines, &error))
        ctx_.prompter.error(this, ctx_.text("boxError"), path + QLatin1Char('\n') + error);
}

} // namespace teshhd::gui
