#include "editors/transponder_editor.h"

#include "widgets/locale_number.h"

#include "base/cp1252.h"
#include "editors/editor_drop_down.h"
#include "lists/global_list.h"
#include "lists/list_views.h"
#include "lists/main_panel.h"
#include "menus/context_menus.h"
#include "shell/command_runner.h"
#include "shell/main_window.h"
#include "shell/prompter.h"
#include "text/labels.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace teshhd::gui {

namespace {

template <typename F> QStringList labels(int n, F labelOf) {
    QStringList out;
    for (int i = 0; i < n; ++i) {
        const std::string_view l = labelOf(uint32_t(i));
        out << QString::fromLatin1(l.data(), qsizetype(l.size()));
    }
    return out;
}

QComboBox* combo(const QString& name, const QStringList& items, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    box->setMaxVisibleItems(13);
    return box;
}

QLineEdit* field(const QString& name, QWidget* parent, bool hidden = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (hidden) e->hide();
    return e;
}

} // namespace

TransponderEditor::TransponderEditor(MainWindow* window, Prompter& prompter)
    : QObject(window), window_(window), prompter_(prompter) {
    setObjectName(QStringLiteral("transponderEditor"));
    build();
    registerCommands();
}

QString TransponderEditor::text(const char* name) const {
    return window_->text(name);
}

QString TransponderEditor::caption(const char* action) const {
    return window_->actionText(action);
}

QString TransponderEditor::satelliteName(int s) const {
    const Database& db = window_->document().db();
    return Database::isSatSlot(s)
               ? QString::fromStdString(text::cp1252ToUtf8(db.satellite(s).name()))
               : QString();
}

void TransponderEditor::build() {
    panel_ = new EditorDropDown(QStringLiteral("eEditTp"), QStringLiteral("Next Transponder"),
                                QStringLiteral("Prev Transponder"), window_->mainPanel());
    panel_->setToolTip(QStringLiteral("Edit the selected transponder"));
    QWidget* body = panel_->body();

    lbx4_ = new QLabel(body);
    lbx4_->setObjectName(QStringLiteral("lbx4"));
    lbx5_ = new QLabel(body);
    lbx5_->setObjectName(QStringLiteral("lbx5"));
    QFont mono = lbx5_->font();
    mono.setFamily(QStringLiteral("DejaVu Sans Mono"));
    mono.setBold(true);
    lbx4_->setFont(mono);
    lbx5_->setFont(mono);

    auto* form = new QFormLayout;
    auto row = [&](const char* name, const char* caption, QWidget* w) {
        auto* l = new QLabel(QString::fromLatin1(caption), body);
        l->setObjectName(QString::fromLatin1(name));
        form->addRow(l, w);
    };
    // Whole numbers (a decimal part is accepted and cut).
    auto* numbers = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*([.,][0-9]*)?")), this);
    e1frequency_ = field(QStringLiteral("e1frequency"), body);
    e1frequency_->setValidator(numbers);
    e1frequency_->setMaxLength(10);
    row("Label41", "Frequency", e1frequency_);
    e1symbolRate_ = field(QStringLiteral("e1symbolRate"), body);
    e1symbolRate_->setValidator(numbers);
    e1symbolRate_->setMaxLength(10);
    row("Label43", "Symbol Rate", e1symbolRate_);
    cbfec_ = combo(QStringLiteral("cbfec"), labels(text::kFecLabels, text::fecLabel), body);
    row("Label64", "FEC", cbfec_);
    cbpol_ = combo(QStringLiteral("cbpol"), labels(text::kPolLabels, text::polLabel), body);
    row("Label88", "POL", cbpol_);
    cbwestEastFlag_ = combo(QStringLiteral("cbwestEastFlag"),
                            labels(text::kDirectionLabels, text::directionLabel), body);
    row("Label89", "Flag West/East", cbwestEastFlag_);
    cbmodulation_ = combo(QStringLiteral("cbmodulation"),
                          labels(text::kModulationLabels, text::modulationLabel), body);
    row("Label90", "Modulation", cbmodulation_);

    e1iffrequency_ = field(QStringLiteral("e1iffrequency"), body, true);
    etptsId_ = field(QStringLiteral("etptsId"), body, true);
    etponId_ = field(QStringLiteral("etponId"), body, true);
    esigQuality_ = field(QStringLiteral("esigQuality"), body, true);
    etpname_ = field(QStringLiteral("etpname"), body, true);
    etpnameCharSet_ = field(QStringLiteral("etpnameCharSet"), body, true);

    BtnValidTp_ = new QPushButton(QStringLiteral("Validate Changes "), body);
    BtnValidTp_->setObjectName(QStringLiteral("BtnValidTp"));
    BtnValidTp_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnValidTp_);

    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(10, 6, 10, 4);
    layout->addWidget(lbx4_);
    layout->addWidget(lbx5_);
    layout->addSpacing(6);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(buttons);
    body->setMinimumWidth(420);

    connect(BtnValidTp_, &QPushButton::clicked, this, &TransponderEditor::BtnValidTpClick);
    connect(panel_, &EditorDropDown::nextClicked, this, &TransponderEditor::nextClick);
    connect(panel_, &EditorDropDown::prevClicked, this, &TransponderEditor::prevClick);
    connect(panel_, &EditorDropDown::closeClicked, this, &TransponderEditor::closeClick);
}

void TransponderEditor::registerCommands() {
    ContextMenus* menus = window_->contextMenus();
    menus->add(Popup::Transponder, 100, QStringLiteral("mnuEditTp"),
               QStringLiteral("Edit Transponder"), [this] { mnuEditTpClick(); });
    menus->add(Popup::Transponder, 110, QStringLiteral("mnuAddTp"),
               QStringLiteral("Add Transponder"), [this] { mnuAddTpClick(); });
    menus->add(Popup::Transponder, 120, QStringLiteral("mnuDelTp"),
               QStringLiteral("Delete selected transponder"), [this] { mnuDelTpClick(); });
    menus->addSeparator(Popup::Transponder, 130);
    menus->add(Popup::Transponder, 140, QStringLiteral("mnuDelAllTp2"),
               QStringLiteral("Delete all transponders"), [this] { mnuDelAllTpClick(); });
    menus->add(Popup::Transponder, 150, QStringLiteral("mnuDelEmptyTp"),
               QStringLiteral("Delete empty transponders"), [this] { mnuDelEmptyTpClick(); });
    menus->add(Popup::Satellite, 210, QStringLiteral("mnuDelAllTp"),
               QStringLiteral("Delete all Transponders"), [this] { mnuDelAllTpClick(); });
    menus->add(Popup::Satellite, 220, QStringLiteral("mnuDelEmptyTp2"),
               QStringLiteral("Delete empty transponders"), [this] { mnuDelEmptyTpClick(); });

    QListWidget* list = window_->listViews()->transponderList();
    list->installEventFilter(this);
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { mnuEditTpClick(); });
}

bool TransponderEditor::eventFilter(QObject* watched, QEvent* event) {
    QListWidget* list = window_->listViews()->transponderList();
    if (watched != list || event->type() != QEvent::KeyPress || !window_->document().loaded ||
        !list->currentItem())
        return QObject::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        mnuEditTpClick();
        return true;
    case Qt::Key_Insert:
        mnuAddTpClick();
        return true;
    case Qt::Key_Delete:
        mnuDelTpClick();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

int TransponderEditor::selectedSlot() const {
    const QListWidgetItem* item = window_->listViews()->transponderList()->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

void TransponderEditor::fill(const TransponderForm& f) {
    e1frequency_->setText(QString::fromStdString(f.frequency));
    e1symbolRate_->setText(QString::fromStdString(f.symbolRate));
    cbfec_->setCurrentIndex(f.fec);
    cbpol_->setCurrentIndex(f.pol);
    cbwestEastFlag_->setCurrentIndex(f.westEastFlag);
    cbmodulation_->setCurrentIndex(f.modulation);
    e1iffrequency_->setText(QString::number(f.iffrequency));
    const Database& db = window_->document().db();
    if (!addMode_ && Database::isSatSlot(satellite_) && Database::isTpSlot(current_)) {
        ConstTransponder tp = db.transponder(satellite_, current_);
        etptsId_->setText(QString::number(tp.tptsId()));
        etponId_->setText(QString::number(tp.tponId()));
        esigQuality_->setText(QString::number(tp.sigQuality()));
        etpname_->setText(QString::fromStdString(text::cp1252ToUtf8(tp.tpname())));
        etpnameCharSet_->setText(
            QStringLiteral("%1").arg(tp.tpnameCharSet(), 2, 16, QLatin1Char('0')).toUpper());
    }
}

void TransponderEditor::fillCaptions() {
    lbx4_->setText(QStringLiteral("Satellite  : %1").arg(satelliteName(satellite_)));
    if (addMode_ && current_ < 0)
        lbx5_->setText(QStringLiteral("New Transponder"));
    else
        lbx5_->setText(QStringLiteral("Transponder: ") +
                       QString::fromStdString(
                           transponderEditorLine(window_->document().db(), satellite_, current_)));
}

TransponderForm TransponderEditor::form() const {
    TransponderForm f;
    f.decimalSeparator = decimalSeparator();
    // The validator lets either separator through; the locale's is the one read.
    QString frequency = e1frequency_->text();
    QString rate = e1symbolRate_->text();
    for (QString* s : {&frequency, &rate})
        s->replace(QRegularExpression(QStringLiteral("[.,]")),
                   QString(QLatin1Char(f.decimalSeparator)));
    f.frequency = frequency.toStdString();
    f.symbolRate = rate.toStdString();
    f.fec = cbfec_->currentIndex();
    f.pol = cbpol_->currentIndex();
    f.westEastFlag = cbwestEastFlag_->currentIndex();
    f.modulation = cbmodulation_->currentIndex();
    f.iffrequency = e1iffrequency_->text().toUInt();
    return f;
}

void TransponderEditor::open() {
    BtnValidTp_->setEnabled(true);
    panel_->nextButton()->setEnabled(!addMode_);
    panel_->prevButton()->setEnabled(!addMode_);
    panel_->setTitle(caption(addMode_ ? "mnuAddTp" : "mnuEditTp"));
    fillCaptions();
    changes_ = false;
    QWidget* anchor = window_->listViews()->transponderList();
    if (!anchor->isVisible()) anchor = window_->listViews()->satelliteList();
    panel_->dropDown(anchor);
    e1frequency_->setFocus();
    e1frequency_->selectAll();
}

void TransponderEditor::mnuEditTpClick() {
    Document& doc = window_->document();
    if (!doc.loaded) return;
    addMode_ = false;
    if (doc.view.satChoice <= 0) {
        prompter_.information(window_, QStringLiteral("Information"),
                              text("opd4_0") + QLatin1Char('\n') + text("opd4_1"));
        return;
    }
    const int s = doc.view.satChoice - 1;
    const int t = selectedSlot();
    if (t < 0 || t >= doc.db().tpLimit(s)) return;
    satellite_ = s;
    current_ = t;
    fill(readTransponderForm(doc.db(), s, t));
    open();
}

void TransponderEditor::mnuAddTpClick() {
    Document& doc = window_->document();
    if (!doc.loaded) return;
    if (doc.view.satChoice <= 0) {
        prompter_.information(window_, QStringLiteral("Information"), text("opd1_9"));
        QListWidget* sats = window_->listViews()->satelliteList();
        if (sats->isEnabled() && sats->isVisible()) sats->setFocus();
        return;
    }
    satellite_ = doc.view.satChoice - 1;
    current_ = -1;
    addMode_ = true;
    fill(TransponderForm{});
    open();
}

void TransponderEditor::BtnValidTpClick() {
    Document& doc = window_->document();
    const TransponderTarget target{satellite_, current_, addMode_};
    const TransponderForm f = form();
    if (std::optional<Refusal> refused = checkTransponderForm(doc.db(), target, f)) {
        window_->runner().showRefusal(*refused);
        return;
    }
    const QString question = text("opd3_6") + QStringLiteral("\r\n") + text("opd3_7") +
                             QStringLiteral("\r\n") + text("opd0_5");
    if (prompter_.question(window_, BoxKind::Warning, QStringLiteral("Warning"), question) !=
        Answer::Yes)
        return;
    TransponderStored stored;
    const bool ok =
        window_->runner().run(caption(addMode_ ? "mnuAddTp" : "mnuEditTp"), [&](EditScope&) {
            stored = validateTransponder(doc, target, f);
            return stored.outcome;
        });
    if (!ok) return;
    changes_ = true;
    current_ = stored.slot;
    fill(readTransponderForm(doc.db(), satellite_, current_));
    fillCaptions();
    // One opening adds one transponder at most.
    if (addMode_) BtnValidTp_->setEnabled(false);
}

void TransponderEditor::nextClick() {
    if (addMode_) return;
    const Database& db = window_->document().db();
    if (current_ + 1 >= db.tpLimit(satellite_)) return;
    ++current_;
    fill(readTransponderForm(db, satellite_, current_));
    fillCaptions();
}

void TransponderEditor::prevClick() {
    if (addMode_ || current_ - 1 < 0) return;
    --current_;
    fill(readTransponderForm(window_->document().db(), satellite_, current_));
    fillCaptions();
}

void TransponderEditor::closeClick() {
    panel_->hide();
    if (!changes_) return;
    changes_ = false;
    Document& doc = window_->document();
    {
        EditScope scope(doc, "Write back favourites", EditScope::FixUp);
        SaveFav(scope.db(), scope.favViews(), true);
    }
    window_->runner().run(QStringLiteral("Close"), [](EditScope&) {
        return Outcome::changed(Refresh::Transponders | Refresh::MainList | Refresh::Favourites |
                                Refresh::WorkingLists);
    });
}

void TransponderEditor::mnuDelTpClick() {
    Document& doc = window_->document();
    if (!doc.loaded) return;
    if (doc.view.satChoice <= 0) {
        prompter_.information(window_, QStringLiteral("Information"),
                              text("opd1_21") + QLatin1Char('\n') + text("opd1_22") +
                                  QLatin1Char('\n'));
        return;
    }
    const int s = doc.view.satChoice - 1;
    const int t = selectedSlot();
    if (t < 0 || t >= doc.db().tpLimit(s)) return;
    doc.view.tpChoice = t;
    const QString row = window_->listViews()->transponderList()->currentItem()->text();
    const QString question = QStringLiteral("Warning ! The transponder ") + row +
                             QStringLiteral(" is ready to be deleted\r\n"
                                            "All channels associated with this transponder will "
                                            "also be deleted.\r\n Do you wish to continue?\r\n");
    if (prompter_.question(window_, BoxKind::Warning, QStringLiteral("Warning"), question) !=
        Answer::Yes)
        return;
    closeEditorDropDowns(window_);
    window_->runner().run(caption("mnuDelTp"),
                          [&](EditScope&) { return deleteTransponder(doc, s, t); });
}

void TransponderEditor::mnuDelAllTpClick() {
    Document& doc = window_->document();
    if (!doc.loaded) return;
    const int s = doc.view.satChoice - 1;
    if (s < 0 || !doc.db().isSatUsed(s)) return;
    const QString rest = QLatin1Char('\n') + QStringLiteral("[%1]").arg(satelliteName(s)) +
                         QLatin1Char('\n') + text("opd1_14") + QLatin1Char('\n') + text("opd0_5") +
                         QLatin1Char('\n');
    for (const char* first : {"opd1_10", "opd1_11"})
        if (prompter_.question(window_, BoxKind::Warning, QStringLiteral("Warning"),
                               text(first) + rest) != Answer::Yes)
            return;
    closeEditorDropDowns(window_);
    if (window_->runner().run(caption("mnuDelAllTp"),
                              [&](EditScope&) { return deleteAllTransponders(doc, s); }))
        switchToGlobalList(*window_, false);
}

void TransponderEditor::mnuDelEmptyTpClick() {
    Document& doc = window_->document();
    if (!doc.loaded) return;
    if (doc.view.satChoice <= 0) {
        prompter_.information(window_, QStringLiteral("Information"),
                              text("opd1_21") + QLatin1Char('\n'));
        return;
    }
    const int s = doc.view.satChoice - 1;
    const QString question = text("opd1_10") + QLatin1Char('\n') +
                             QStringLiteral("[%1]").arg(satelliteName(s)) + QLatin1Char('\n') +
                             text("opd1_23") + QLatin1Char('\n') + text("opd0_5") +
                             QLatin1Char('\n');
    if (prompter_.question(window_, BoxKind::Warning, QStringLiteral("Warning"), question) !=
        Answer::Yes)
        return;
    closeEditorDropDowns(window_);
    window_->runner().run(caption("mnuDelEmptyTp"),
                          [&](EditScope&) { return deleteEmptyTransponders(doc, s); });
}

} // namespace teshhd::gui
