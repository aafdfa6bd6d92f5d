/*
 * Imports channels from a second database file into the open one through four pages: options,
 * satellites, favourite lists and log. mnuUpdateFileClick reads the chosen file into file_, resets
 * the pages and shows the panel; BtnNextImportClick and BtnPrevImportClick move between pages and
 * set the visible buttons. BtnImportClick gathers the check marks and options and runs
 * importFromFile with hooks that write the log and handle events. Two flags hold the state: shown_
 * while the panel is open, running_ while an import works. Clearing running_ is also how
 * BtnCancelImportClick stops a run.
 */
#include "panels/import_wizard.h"

#include "base/cp1252.h"
#include "import/import_run.h"
#include "lists/favourite_view_model.h"
#include "lists/list_views.h"
#include "menus/context_menus.h"
#include "panels/dialog_folder.h"
#include "shell/command_runner.h"
#include "shell/feature_context.h"
#include "shell/panel_host.h"
#include "shell/prompter.h"
#include "shell/text_bindings.h"
#include "views/favourite_rows.h"
#include "widgets/panel_button.h"
#include "widgets/radio_group.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace teshhd::gui {

namespace {

using namespace teshhd::import;

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// A list title of a database, as the captions show it (UTF-8).
QString titleOf(const Database& db, int n) {
    return qs(teshhd::text::cp1252ToUtf8(db.favourite(n).title()));
}

QCheckBox* checkBox(const QString& name, const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// Column widths of a favourite view of the second file: group, Id, Ca, L, Name, Provider,
// Transponder, S. ID, A. PID, V. PID, T. PID, Satellite, ST.
const int kWidths[FavouriteViewModel::kColumns] = {12, 40, 24, 20, 160, 100, 150,
                                                   46, 46, 46, 46, 100, 30};

} // namespace

ImportWizard::ImportWizard(const FeatureContext& ctx, ListViews& views)
    : QFrame(ctx.window), ctx_(ctx), views_(views) {
    setObjectName(QStringLiteral("panimport"));
    setFrameShape(QFrame::StyledPanel);

    ititre_ = new QLabel(this);
    ititre_->setObjectName(QStringLiteral("ititre"));
    QFont bold = ititre_->font();
    bold.setBold(true);
    ititre_->setFont(bold);

    pgimport_ = new QTabWidget(this);
    pgimport_->setObjectName(QStringLiteral("pgimport"));
    // Pages change only through the buttons.
    pgimport_->tabBar()->hide();
    pgimport_->setDocumentMode(true);
    // The page index is used throughout: 0 options, 1 satellites, 2 favourite lists, 3 log. The
    // object name, tbimp0 to tbimp3, is also the label of the tab text.
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("tbimp%1").arg(i);
        pages_[size_t(i)] = new QWidget;
        pages_[size_t(i)]->setObjectName(name);
        pgimport_->addTab(pages_[size_t(i)], ctx_.catalogue.text(name));
    }
    buildOptionsPage(pages_[0]);
    buildSatellitesPage(pages_[1]);
    buildFavouritesPage(pages_[2]);
    buildLogPage(pages_[3]);

    BtnPrevImport_ = panelButton("BtnPrevImport", text("BtnPrevImport"), this);
    BtnCancelImport_ = panelButton("BtnCancelImport", text("BtnCancelImport"), this);
    BtnNextImport_ = panelButton("BtnNextImport", text("BtnNextImport"), this);
    BtnImport_ = panelButton("BtnImport", text("BtnImport"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {BtnPrevImport_, BtnCancelImport_, BtnNextImport_, BtnImport_})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(ititre_);
    layout->addWidget(pgimport_, 1);
    layout->addLayout(buttons);
    setMinimumSize(1000, 600);

    connect(BtnPrevImport_, &QPushButton::clicked, this, &ImportWizard::BtnPrevImportClick);
    connect(BtnCancelImport_, &QPushButton::clicked, this, &ImportWizard::BtnCancelImportClick);
    connect(BtnNextImport_, &QPushButton::clicked, this, &ImportWizard::BtnNextImportClick);
    connect(BtnImport_, &QPushButton::clicked, this, &ImportWizard::BtnImportClick);
    // finished also reports a close that did not come from this panel's button, so shown_ is
    // cleared then too and the command can open the wizard again.
    connect(&ctx_.host, &QDialog::finished, this, &ImportWizard::hostClosed);
    // The host is watched so that eventFilter can hold back its Close event during an import.
    ctx_.host.installEventFilter(this);

    connect(ctx_.actions.action(QStringLiteral("menu1_4")), &QAction::triggered, this,
            &ImportWizard::mnuUpdateFileClick);
    ctx_.menus.add(Popup::Satellite, 500, QStringLiteral("mnuUpdateFile"), text("mnuUpdateFile"),
                   [this] { mnuUpdateFileClick(); });

    setEnabled(false);
    hide();
}

ImportWizard::~ImportWizard() = default;

void ImportWizard::buildOptionsPage(QWidget* page) {
    rgimport_ = new RadioGroup(QStringLiteral("rgimport"), text("rgimport"), {}, page);
    // options() casts the item index to ImportType, so the order of these labels must match the
    // enumerator values. Index 2, typeTvRadio, is the starting choice.
    bindItems(rgimport_, {"typeTv", "typeRadio", "typeTvRadio"}, ctx_.catalogue);
    rgimport_->setItemIndex(2);

    auto* box = new QGroupBox(text("gbImport"), page);
    box->setObjectName(QStringLiteral("gbImport"));
    cbNewTp_ = checkBox(QStringLiteral("cbNewTp"), text("cbNewTp"), box);
    cbNewTp_->setChecked(true);
    cbImportFav_ = checkBox(QStringLiteral("cbImportFav"), text("cbImportFav"), box);
    cbOnlyFav_ = checkBox(QStringLiteral("cbOnlyFav"), text("cbOnlyFav"), box);
    cbImportTitleFav_ = checkBox(QStringLiteral("cbImportTitleFav"), text("cbImportTitleFav"), box);
    // These two depend on cbImportFav_ and stay hidden until it is ticked.
    cbOnlyFav_->hide();
    cbImportTitleFav_->hide();
    cbUpperNameBis_ = checkBox(QStringLiteral("cbUpperNameBis"), text("cbUpperNameBis"), box);
    rgUpperNameBis_ =
        new RadioGroup(QStringLiteral("rgUpperNameBis"), text("rgUpperNameBis"), {}, box);
    bindItems(rgUpperNameBis_, itemLabels(rgUpperNameBis_->objectName(), 2), ctx_.catalogue);
    rgUpperNameBis_->setItemIndex(0);
    rgUpperNameBis_->hide();
    auto* boxLayout = new QVBoxLayout(box);
    for (QWidget* w :
         std::initializer_list<QWidget*>{cbNewTp_, cbImportFav_, cbOnlyFav_, cbImportTitleFav_,
                                         cbUpperNameBis_, rgUpperNameBis_})
        boxLayout->addWidget(w);
    boxLayout->addStretch(1);
    // clicked is sent for user clicks only, not for setChecked. Code that changes or restores
    // these boxes must set the dependent widgets' visibility itself, as mnuUpdateFileClick does.
    connect(cbImportFav_, &QCheckBox::clicked, this, &ImportWizard::cbImportFavClick);
    connect(cbUpperNameBis_, &QCheckBox::clicked, this, &ImportWizard::cbUpperNameBisClick);

    auto* row = new QHBoxLayout;
    row->addWidget(rgimport_, 1, Qt::AlignTop);
    row->addWidget(box, 2, Qt::AlignTop);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(row);
    layout->addStretch(1);
}

void ImportWizard::buildSatellitesPage(QWidget* page) {
    lbimp1_ = new QLabel(text("lbimp1"), page);
    lbimp1_->setObjectName(QStringLiteral("lbimp1"));
    implist_ = new SatelliteCheckList(QStringLiteral("implist"), page);
    bindHeader(implist_, {QStringLiteral("satListHeader")}, ctx_.catalogue);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lbimp1_);
    layout->addWidget(implist_, 1);
}

void ImportWizard::buildFavouritesPage(QWidget* page) {
    auto* lbimp2 = new QLabel(text("lbimp2"), page);
    lbimp2->setObjectName(QStringLiteral("lbimp2"));

    auto* choices = new QWidget(page);
    choices->setObjectName(QStringLiteral("panImpFav"));
    auto* grid = new QGridLayout(choices);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    for (int n = 0; n < 10; ++n) {
        impf_[size_t(n)] = checkBox(QStringLiteral("impf%1").arg(n), QString(), choices);
        // "Copy [<title of list n of the imported file>]" in the language in use.
        bindTexts(
            impf_[size_t(n)],
            [this, n](const i18n::Catalogue& c) {
                // file_ is null until a first file has been read; the title is left empty then.
                // impf_ counts from 0, as favourite(n) does.
                impf_[size_t(n)]->setText(c.text(QStringLiteral("impfCopy"))
                                              .arg(file_ ? titleOf(file_->db, n) : QString()));
            },
            ctx_.catalogue);
        impf_[size_t(n)]->setChecked(true);
        cbimp_[size_t(n)] = new QComboBox(choices);
        cbimp_[size_t(n)]->setObjectName(QStringLiteral("cbimp%1").arg(n));
        cbimp_[size_t(n)]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // A hidden chooser keeps its place: the rows do not move when a box is switched off.
        QSizePolicy keep = cbimp_[size_t(n)]->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        cbimp_[size_t(n)]->setSizePolicy(keep);
        grid->addWidget(impf_[size_t(n)], n, 0);
        grid->addWidget(cbimp_[size_t(n)], n, 1);
        connect(impf_[size_t(n)], &QCheckBox::clicked, this, [this, n] { impfClick(n); });
    }
    // The ten choices fill rows 0 to 9; the stretch in row 10 takes up the spare height and keeps
    // them together at the top.
    grid->setRowStretch(10, 1);

    auto* viewsPanel = new QWidget(page);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(2);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    favxStack_ = new QStackedWidget(viewsPanel);
    favxStack_->setObjectName(QStringLiteral("panFavx"));
    for (int n = 1; n <= 10; ++n) {
        auto* b = new QToolButton(viewsPanel);
        b->setObjectName(QStringLiteral("lbfavx%1").arg(n));
        b->setText(QString::number(n));
        b->setCheckable(true);
        bindHint(b, QStringLiteral("favButtonHint"), ctx_.catalogue);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Ids run from 1 to 10 like the captions, while lbfavx_, gfavx_ and favxModels_ are
        // indexed from 0, hence n - 1.
        group->addButton(b, n);
        bar->addWidget(b);
        lbfavx_[size_t(n - 1)] = b;

        auto* v = new QTreeView(favxStack_);
        v->setObjectName(QStringLiteral("gfavx%1").arg(n));
        auto* model = new FavouriteViewModel(v);
        v->setModel(model);
        v->setUniformRowHeights(true);
        v->setAlternatingRowColors(true);
        v->setSelectionMode(QAbstractItemView::ExtendedSelection);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setDragEnabled(false);
        v->setRootIsDecorated(false);
        v->setItemsExpandable(false);
        v->header()->setStretchLastSection(false);
        // kWidths must have an entry for each model column; one left out would be 0.
        for (int c = 0; c < FavouriteViewModel::kColumns; ++c)
            v->setColumnWidth(c, kWidths[c]);
        // A reset makes the view forget spans and expanded nodes, so both are set again after each
        // one. Expanding in code is needed because the user cannot open nodes here
        // (setItemsExpandable(false)).
        connect(model, &QAbstractItemModel::modelReset, v, [v] {
            v->setFirstColumnSpanned(0, {}, true);
            v->expandAll();
        });
        favxStack_->addWidget(v);
        gfavx_[size_t(n - 1)] = v;
        favxModels_[size_t(n - 1)] = model;
    }
    connect(group, &QButtonGroup::idClicked, this, &ImportWizard::lbfavxClick);
    auto* right = new QVBoxLayout(viewsPanel);
    right->setContentsMargins(0, 0, 0, 0);
    right->addLayout(bar);
    right->addWidget(favxStack_, 1);

    auto* row = new QHBoxLayout;
    row->addWidget(choices);
    row->addWidget(viewsPanel, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lbimp2);
    layout->addLayout(row, 1);
}

void ImportWizard::buildLogPage(QWidget* page) {
    memoimp_ = new LogMemo(page);
    memoimp_->setObjectName(QStringLiteral("memoimp"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(memoimp_, 1);
}

QString ImportWizard::text(const char* label) const {
    return ctx_.catalogue.text(QString::fromLatin1(label));
}

void ImportWizard::warning(const QString& message) {
    // Before the panel is shown the box needs a visible parent, so the main window is used.
    ctx_.prompter.warning(isVisible() ? static_cast<QWidget*>(this) : ctx_.window,
                          ctx_.text("boxWarning"), message);
}

ImportOptions ImportWizard::options() const {
    ImportOptions o;
    // qBound turns an index of -1, for nothing selected, into 0; without it the cast could give a
    // value outside the enumeration.
    o.types = ImportType(qBound(0, rgimport_->itemIndex(), 2));
    o.copyFavourites = cbImportFav_->isChecked();
    o.addTransponders = cbNewTp_->isChecked();
    o.onlyFavouriteChannels = cbOnlyFav_->isChecked();
    o.capitalise = cbUpperNameBis_->isChecked();
    o.capitalScope = CapitalScope(qBound(0, rgUpperNameBis_->itemIndex(), 1));
    o.favouriteTitles = cbImportTitleFav_->isChecked();
    for (int n = 0; n < 10; ++n) {
        o.copyList[size_t(n)] = impf_[size_t(n)]->isChecked();
        // The chooser's position is the target list number, because fillFavouriteCaptions adds the
        // lists in order: the fourth entry, index 3, is list 3 counted from 0.
        o.listTarget[size_t(n)] = cbimp_[size_t(n)]->currentIndex();
    }
    return o;
}

// --- the satellites and the favourite lists ---------------------------------------------

void ImportWizard::fillList() {
    const Document& doc = ctx_.doc;
    // The satellites offered come from the open database, not from the imported file.
    implist_->fill(doc.loaded() ? &doc.db() : nullptr);
}

void ImportWizard::uncheckAll() {
    implist_->uncheckAll();
}

// While an import runs the options and the check marks cannot change; the log stays readable.
void ImportWizard::setOptionPagesEnabled(bool on) {
    for (int i = 0; i < 3; ++i)
        pages_[size_t(i)]->setEnabled(on);
}

QList<int> ImportWizard::checkedSlots() const {
    return implist_->checkedSlots();
}

// Needs file_ and an open database. Each chooser is refilled with the ten lists of the open file
// and set to the list of the same number, so a target chosen for an earlier file is lost; the
// ticks in impf_ are kept.
void ImportWizard::fillFavouriteCaptions() {
    const Database& open = ctx_.doc.db();
    QStringList targets;
    for (int k = 0; k < 10; ++k)
        targets << text("impfTo").arg(titleOf(open, k));
    for (int n = 0; n < 10; ++n) {
        impf_[size_t(n)]->setText(text("impfCopy").arg(titleOf(file_->db, n)));
        QComboBox* chooser = cbimp_[size_t(n)];
        chooser->clear();
        chooser->addItems(targets);
        chooser->setCurrentIndex(n);
        chooser->setVisible(impf_[size_t(n)]->isChecked());
    }
}

// Needs file_. The rows are built from the imported file's own database, so their indexes refer to
// file_->db and not to the open one.
void ImportWizard::FillFavx() {
    for (int n = 0; n < 10; ++n) {
        const std::vector<int> rows = importedFavouriteRows(file_->db, n);
        favxModels_[size_t(n)]->setView(titleOf(file_->db, n), buildFavouriteRows(file_->db, rows));
    }
}

void ImportWizard::lbfavxClick(int n) {
    if (n < 1 || n > 10) return;
    // Needed for calls from code: a click has already checked its button. setChecked sends no
    // idClicked, so this does not call itself again. For n = 3 the button and view at index 2 are
    // used.
    lbfavx_[size_t(n - 1)]->setChecked(true);
    favxStack_->setCurrentWidget(gfavx_[size_t(n - 1)]);
}

void ImportWizard::cbImportFavClick() {
    const bool on = cbImportFav_->isChecked();
    if (on) {
        FillFavx();
        lbfavxClick(1);
    } else {
        // The dependent boxes are cleared as well as hidden, because options() reads their check
        // state without looking at visibility.
        cbOnlyFav_->setChecked(false);
        cbImportTitleFav_->setChecked(false);
    }
    cbOnlyFav_->setVisible(on);
    cbImportTitleFav_->setVisible(on);
}

void ImportWizard::cbUpperNameBisClick() {
    rgUpperNameBis_->setVisible(cbUpperNameBis_->isChecked());
}

void ImportWizard::impfClick(int n) {
    if (n < 0 || n > 9) return;
    cbimp_[size_t(n)]->setVisible(impf_[size_t(n)]->isChecked());
    // n counts from 0 here and lbfavxClick from 1: a click on impf4 shows view 5, the contents of
    // the list concerned.
    lbfavxClick(n + 1);
}

// --- opening and navigation --------------------------------------------------------------

void ImportWizard::mnuUpdateFileClick() {
    // The panel is already open; starting again would replace file_ under it, perhaps during an
    // import.
    if (shown_) return;
    fillList();
    // With no satellite in the open database there is nothing to tick, so the import is not
    // offered. The check also guarantees that topLevelItem(0) below exists.
    if (!ctx_.doc.loaded() || implist_->topLevelItemCount() == 0) {
        warning(text("opd1_4"));
        return;
    }
    const QString path = ctx_.prompter.openFile(
        ctx_.window, QStringLiteral("DRAV TESH HD v4.08 - ") + text("dlgImportZcl"),
        dialogFolder(ctx_.doc, ctx_.folders), QStringLiteral("ZCL file (*.zcl)"));
    clearLog();
    if (path.isEmpty()) return;
    // The file is read into a scratch copy: a refused file leaves the last one in place.
    ImportedFile read;
    if (std::optional<Refusal> refused = readImportedFile(path, read)) {
        ctx_.prompter.error(ctx_.window, ctx_.catalogue.render(refused->title),
                            ctx_.catalogue.render(refused->message));
        return;
    }
    // Must come before the next calls, which read captions and rows from file_.
    file_ = std::make_unique<ImportedFile>(std::move(read));
    fillFavouriteCaptions();
    FillFavx();
    lbfavxClick(1);

    implist_->setCurrentItem(implist_->topLevelItem(0));
    uncheckAll();
    // The button state that matches page 0, where there is nothing to go back to and nothing to
    // run yet.
    BtnNextImport_->show();
    BtnCancelImport_->show();
    BtnImport_->hide();
    BtnPrevImport_->hide();
    setOptionPagesEnabled(true);
    pgimport_->setCurrentWidget(pages_[0]);
    ctx_.host.setWindowTitle(text("opd3_4"));
    ititre_->setText(text("msgImportedFile").arg(QFileInfo(path).fileName()));
    // The options keep their values from the last time, so the visibility is taken from them.
    rgUpperNameBis_->setVisible(cbUpperNameBis_->isChecked());
    cbOnlyFav_->setVisible(cbImportFav_->isChecked());
    cbImportTitleFav_->setVisible(cbImportFav_->isChecked());
    shown_ = true;
    ctx_.host.showInCommon(this);
}

void ImportWizard::BtnNextImportClick() {
    const int page = pgimport_->currentIndex();
    if (page == 0 || page == 1) {
        pgimport_->setCurrentIndex(page + 1);
        BtnPrevImport_->show();
        BtnImport_->hide();
    } else if (page == 2) {
        // Arriving at the log page is what offers Import; no other step shows BtnImport_. The log
        // is emptied, so returning here after going back does not repeat the message.
        pgimport_->setCurrentIndex(3);
        BtnNextImport_->hide();
        BtnPrevImport_->show();
        BtnImport_->show();
        clearLog();
        appendLog(QString());
        appendLog(QString());
        appendLog(text("msgReadyImport"));
        flushLog();
    }
}

void ImportWizard::BtnPrevImportClick() {
    const int page = pgimport_->currentIndex();
    if (page == 3 || page == 2) {
        pgimport_->setCurrentIndex(page - 1);
        BtnPrevImport_->show();
        // Next was hidden on the log page, so it has to come back when that page is left.
        BtnNextImport_->show();
        BtnImport_->hide();
    } else if (page == 1) {
        pgimport_->setCurrentIndex(0);
        BtnPrevImport_->hide();
        BtnImport_->hide();
        BtnNextImport_->show();
    }
}

// --- the log -----------------------------------------------------------------------------

void ImportWizard::appendLog(const QString& line) {
    memoimp_->appendLine(line);
}

void ImportWizard::flushLog() {
    memoimp_->flush();
}

void ImportWizard::clearLog() {
    memoimp_->clearLog();
}

// --- the run -----------------------------------------------------------------------------

void ImportWizard::BtnImportClick() {
    const QList<int> checked = checkedSlots();
    if (checked.isEmpty()) {
        warning(text("opd1_10") + QStringLiteral(" \n") + lbimp1_->text());
        pgimport_->setCurrentWidget(pages_[0]);
        BtnNextImportClick();
        return;
    }
    // A repeated call during a run is ignored: processEvents in the hook below can deliver one.
    if (running_ || !file_) return;
    running_ = true;
    setOptionPagesEnabled(false);
    pgimport_->setCurrentWidget(pages_[3]);
    BtnNextImport_->hide();
    BtnPrevImport_->hide();
    clearLog();

    ImportRequest request;
    // The ticked satellites are copied into the request, so uncheckAll during a cancel does not
    // change what the running import works from.
    request.satellites.assign(checked.begin(), checked.end());
    request.options = options();
    ImportHooks hooks;
    hooks.pass.finding = [this](const Finding& f) {
        const QString line = ctx_.catalogue.render(f.message);
        // A notice stops the run until the user confirms it; the log is flushed first so the lines
        // before it are visible behind the box. Other findings are only added to the log.
        if (f.kind == FindingKind::Notice) {
            flushLog();
            ctx_.prompter.information(this, ctx_.text("boxInformation"), line);
        } else {
            appendLog(line);
        }
    };
    // Before each satellite: the log shown, pending events handled (Close may be pressed).
    hooks.pass.cancelled = [this] {
        flushLog();
        QCoreApplication::processEvents();
        // BtnCancelImportClick may have cleared running_ during processEvents; that is the signal
        // to stop.
        return !running_;
    };
    hooks.refused = [this](const Refusal& r) {
        flushLog();
        ctx_.prompter.error(this, ctx_.catalogue.render(r.title),
                            ctx_.catalogue.render(r.message));
    };
    // The request and the hooks are locals captured by reference, so the import has to finish
    // inside this call.
    ctx_.runner.run(qs(importStepName(*file_)), [&](Document& doc) {
        return importFromFile(doc, *file_, request, hooks);
    });
    flushLog();

    running_ = false;
    setOptionPagesEnabled(true);
    uncheckAll();
    // Next and Prev were hidden at the start, so after the run only Cancel is left; another import
    // begins again with mnuUpdateFileClick.
    BtnImport_->hide();
    // The global list of all satellites, with the pickers on their first entries.
    if (ctx_.doc.loaded()) views_.afterLoad();
}

// --- cancel and closing ------------------------------------------------------------------

void ImportWizard::BtnCancelImportClick() {
    if (running_) {
        // The import waits while the question is open, as the click is handled inside the run's
        // own call. Answers other than Yes let it continue.
        const Answer answer =
            ctx_.prompter.question(this, BoxKind::Warning, ctx_.text("boxWarning"), text("opd0_7"));
        if (answer != Answer::Yes) return;
        // The loop ends before the next satellite; the run's end still follows.
        running_ = false;
        setOptionPagesEnabled(true);
        uncheckAll();
        BtnImport_->hide();
        BtnNextImport_->hide();
        BtnPrevImport_->hide();
    }
    shown_ = false;
    ctx_.host.closeInCommon(this);
}

void ImportWizard::hostClosed() {
    shown_ = false;
}

void ImportWizard::keyPressEvent(QKeyEvent* event) {
    // The event is accepted so that it does not travel on to the host, where a QDialog closes on
    // Escape by default.
    if (event->key() == Qt::Key_Escape) {
        // Escape is Close, with its question while an import runs.
        event->accept();
        BtnCancelImportClick();
        return;
    }
    QFrame::keyPressEvent(event);
}

bool ImportWizard::eventFilter(QObject* watched, QEvent* event) {
    // While an import runs the host closes only through Close and its question.
    if (running_ && watched == &ctx_.host && event->type() == QEvent::Close &&
        ctx_.host.currentPanel() == this) {
        // ignore refuses the close, and returning true keeps the host from seeing the event. If
        // the user answers Yes, running_ is already false when closeInCommon is called, so a Close
        // event sent then passes this filter.
        event->ignore();
        BtnCancelImportClick();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace teshhd::gui
