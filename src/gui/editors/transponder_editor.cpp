/*
 * Edits or adds one transponder of the chosen satellite through a drop-down panel. The menu
 * handlers set satellite_, current_, addMode_ and stamp_, fill the controls from a TransponderForm
 * and then open the panel; Next and Prev follow the rows of the visible list, not the slot
 * numbers. Validation checks the form, asks the user to confirm and only then stores it through
 * the command runner. Afterwards it refreshes the lists and reads the record back with a new
 * stamp. A document change from another origin closes the panel.
 */
#include "editors/transponder_editor.h"

#include "widgets/locale_number.h"

#include "base/cp1252.h"
#include "editors/editor_drop_down.h"
#include "lists/list_views.h"
#include "lists/main_panel.h"
#include "menus/context_menus.h"
#include "shell/command_runner.h"
#include "shell/feature_context.h"
#include "shell/prompter.h"
#include "shell/text_bindings.h"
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

// Asks labelOf for the texts of the codes 0 to n - 1 in order, so that the index in a list equals
// the code. fill() and form() rely on this and pass indexes without converting them.
template <typename F> QStringList labels(int n, F labelOf) {
    QStringList out;
    for (int i = 0; i < n; ++i) {
        const std::string_view l = labelOf(uint32_t(i));
        // The length is passed along because a string_view need not end in a null character.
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

// A hidden field is put in no layout. It holds a value for the code or for lookups by object name
// and stays out of sight when the panel opens.
QLineEdit* field(const QString& name, QWidget* parent, bool hidden = false) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (hidden) e->hide();
    return e;
}

} // namespace

// The panel is built before the commands that open it are registered.
TransponderEditor::TransponderEditor(const FeatureContext& ctx, ListViews& views,
                                     MainPanel& panel, QObject* parent)
    : QObject(parent), ctx_(ctx), views_(views) {
    setObjectName(QStringLiteral("transponderEditor"));
    build(panel);
    registerCommands();
    connect(&ctx_.runner, &CommandRunner::documentChanged, this,
            [this](DocumentChange, QObject* origin) {
                // Validation passes this object as the origin of its command, so only changes made
                // elsewhere close the panel.
                if (origin != this) changedElsewhere();
            });
}

// Gives an empty text for a number that is no satellite slot. The stored name is in code page 1252
// and has to be converted before Qt reads it as UTF-8.
QString TransponderEditor::satelliteName(int s) const {
    const Database& db = ctx_.doc.db();
    return Database::isSatSlot(s)
               ? QString::fromStdString(text::cp1252ToUtf8(db.satellite(s).name()))
               : QString();
}

// Creates the controls once, and each opening refills them. The caption labels at the top start
// empty and get their texts from fillCaptions().
void TransponderEditor::build(MainPanel& mainPanel) {
    panel_ = new EditorDropDown(QStringLiteral("eEditTp"), ctx_.text("opd6_1"), ctx_.text("opd6_2"),
                                &mainPanel);
    panel_->setToolTip(ctx_.catalogue.hint(panel_->objectName()));
    QWidget* body = panel_->body();

    lbx4_ = new QLabel(body);
    lbx4_->setObjectName(QStringLiteral("lbx4"));
    lbx5_ = new QLabel(body);
    lbx5_->setObjectName(QStringLiteral("lbx5"));
    // Copying the label's font and changing only the family and weight keeps the size the
    // application gave it.
    QFont mono = lbx5_->font();
    mono.setFamily(QStringLiteral("DejaVu Sans Mono"));
    mono.setBold(true);
    lbx4_->setFont(mono);
    lbx5_->setFont(mono);

    auto* form = new QFormLayout;
    // One key serves as both the language file's text and the label's object name.
    auto row = [&](const char* name, QWidget* w) {
        auto* l = new QLabel(ctx_.text(name), body);
        l->setObjectName(QString::fromLatin1(name));
        form->addRow(l, w);
    };
    // Whole numbers (a decimal part is accepted and cut).
    auto* numbers = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*([.,][0-9]*)?")), this);
    // Both number fields share this validator. It lets an empty text, "11747", "11747.5" and
    // "11747,5" through but no sign or letter, so a missing number has to be caught when the form
    // is checked.
    e1frequency_ = field(QStringLiteral("e1frequency"), body);
    e1frequency_->setValidator(numbers);
    e1frequency_->setMaxLength(10);
    row("Label41", e1frequency_);
    e1symbolRate_ = field(QStringLiteral("e1symbolRate"), body);
    e1symbolRate_->setValidator(numbers);
    e1symbolRate_->setMaxLength(10);
    row("Label43", e1symbolRate_);
    // The index is the code stored in the form, as labels() fills the list in code order. The
    // lists below work the same way.
    cbfec_ = combo(QStringLiteral("cbfec"), labels(text::kFecLabels, text::fecLabel), body);
    row("Label64", cbfec_);
    cbpol_ = combo(QStringLiteral("cbpol"), labels(text::kPolLabels, text::polLabel), body);
    row("Label88", cbpol_);
    cbwestEastFlag_ = combo(QStringLiteral("cbwestEastFlag"),
                            labels(text::kDirectionLabels, text::directionLabel), body);
    // The keys stand in the order of the flag's values: 0 none, 1 west, 2 east.
    bindItems(cbwestEastFlag_, {"dirNone", "dirWest", "dirEast"}, ctx_.catalogue);
    row("Label89", cbwestEastFlag_);
    cbmodulation_ = combo(QStringLiteral("cbmodulation"),
                          labels(text::kModulationLabels, text::modulationLabel), body);
    row("Label90", cbmodulation_);

    // Unlike the other hidden fields, this one is read back by form(). It carries the value from
    // the record through the editor, so it must be filled before validation.
    e1iffrequency_ = field(QStringLiteral("e1iffrequency"), body, true);
    etptsId_ = field(QStringLiteral("etptsId"), body, true);
    etponId_ = field(QStringLiteral("etponId"), body, true);
    esigQuality_ = field(QStringLiteral("esigQuality"), body, true);
    etpname_ = field(QStringLiteral("etpname"), body, true);
    etpnameCharSet_ = field(QStringLiteral("etpnameCharSet"), body, true);

    BtnValidTp_ = new QPushButton(ctx_.text("opd7_0"), body);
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

// Menu entries and the double click call the same handlers as the keys caught in eventFilter(), so
// the checks are made in the handlers.
void TransponderEditor::registerCommands() {
    ContextMenus& menus = ctx_.menus;
    menus.add(Popup::Transponder, 100, QStringLiteral("mnuEditTp"), ctx_.text("mnuEditTp"),
              [this] { mnuEditTpClick(); });
    menus.add(Popup::Transponder, 110, QStringLiteral("mnuAddTp"), ctx_.text("mnuAddTp"),
              [this] { mnuAddTpClick(); });
    QListWidget* list = views_.transponderList();
    list->installEventFilter(this);
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { mnuEditTpClick(); });
}

bool TransponderEditor::eventFilter(QObject* watched, QEvent* event) {
    QListWidget* list = views_.transponderList();
    // The event type is tested before the cast to a key event below. Enter and Insert are taken
    // over only when the list has a current row; in an empty list both keys keep their usual
    // effect.
    if (watched != list || event->type() != QEvent::KeyPress || !ctx_.doc.loaded() ||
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
    default:
        return QObject::eventFilter(watched, event);
    }
}

// Each row carries its slot number as user data, because the position of a row need not match the
// slot. Without a current row the result is -1.
int TransponderEditor::selectedSlot() const {
    const QListWidgetItem* item = views_.transponderList()->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

// satellite_, current_ and addMode_ must be set before the call: the hidden fields are read
// directly from the record they name.
void TransponderEditor::fill(const TransponderForm& f) {
    e1frequency_->setText(QString::fromStdString(f.frequency));
    e1symbolRate_->setText(QString::fromStdString(f.symbolRate));
    cbfec_->setCurrentIndex(f.fec);
    cbpol_->setCurrentIndex(f.pol);
    cbwestEastFlag_->setCurrentIndex(f.westEastFlag);
    cbmodulation_->setCurrentIndex(f.modulation);
    e1iffrequency_->setText(QString::number(f.iffrequency));
    const Database& db = ctx_.doc.db();
    // An addition has no record yet, so there is nothing to copy into the hidden fields.
    if (!addMode_ && Database::isSatSlot(satellite_) && Database::isTpSlot(current_)) {
        ConstTransponder tp = db.transponder(satellite_, current_);
        etptsId_->setText(QString::number(tp.tptsId()));
        etponId_->setText(QString::number(tp.tponId()));
        esigQuality_->setText(QString::number(tp.sigQuality()));
        etpname_->setText(QString::fromStdString(text::cp1252ToUtf8(tp.tpname())));
        // Shown as at least two hexadecimal digits in capitals: 5 gives "05" and 171 gives "AB".
        etpnameCharSet_->setText(
            QStringLiteral("%1").arg(tp.tpnameCharSet(), 2, 16, QLatin1Char('0')).toUpper());
    }
}

// After an addition has been stored, current_ holds the new slot although addMode_ is still set.
// The second line then changes from the "new" text to the stored transponder's line.
void TransponderEditor::fillCaptions() {
    lbx4_->setText(ctx_.text("edSatellite").arg(satelliteName(satellite_)));
    if (addMode_ && current_ < 0)
        lbx5_->setText(ctx_.text("edNewTransponder"));
    else
        lbx5_->setText(ctx_.text("edTransponder")
                           .arg(QString::fromStdString(
                               transponderEditorLine(ctx_.doc.db(), satellite_, current_))));
}

TransponderForm TransponderEditor::form() const {
    TransponderForm f;
    f.decimalSeparator = decimalSeparator();
    // The validator lets either separator through; the locale's is the one read.
    QString frequency = e1frequency_->text();
    QString rate = e1symbolRate_->text();
    // With a comma as the locale's separator, "11747.5" becomes "11747,5" before the form gets it.
    // A text already using the comma is unchanged.
    for (QString* s : {&frequency, &rate})
        s->replace(QRegularExpression(QStringLiteral("[.,]")),
                   QString(QLatin1Char(f.decimalSeparator)));
    f.frequency = frequency.toStdString();
    f.symbolRate = rate.toStdString();
    f.fec = cbfec_->currentIndex();
    f.pol = cbpol_->currentIndex();
    f.westEastFlag = cbwestEastFlag_->currentIndex();
    f.modulation = cbmodulation_->currentIndex();
    // An empty or unreadable text gives 0.
    f.iffrequency = e1iffrequency_->text().toUInt();
    return f;
}

// Expects filled fields. The button is enabled again because storing an addition turns it off, and
// Next and Prev are off for an addition, which has no place in the list to step from.
void TransponderEditor::open() {
    BtnValidTp_->setEnabled(true);
    panel_->nextButton()->setEnabled(!addMode_);
    panel_->prevButton()->setEnabled(!addMode_);
    panel_->setTitle(ctx_.caption(addMode_ ? "mnuAddTp" : "mnuEditTp"));
    fillCaptions();
    QWidget* anchor = views_.transponderList();
    // A hidden list gives no useful position to drop from, so the satellite list takes its place.
    if (!anchor->isVisible()) anchor = views_.satelliteList();
    panel_->dropDown(anchor);
    e1frequency_->setFocus();
    // Selecting the text lets the first typed digit replace the whole frequency.
    e1frequency_->selectAll();
}

// satellite_ must already be right, as both the stamp and the fields are read from it. Taking them
// together lets validation compare the record with what was shown.
void TransponderEditor::fillSlot(int t) {
    current_ = t;
    stamp_ = RecordStamp::transponder(ctx_.doc.db(), satellite_, t);
    fill(readTransponderForm(ctx_.doc.db(), satellite_, t));
}

void TransponderEditor::mnuEditTpClick() {
    const Document& doc = ctx_.doc;
    if (!doc.loaded()) return;
    addMode_ = false;
    // satChoice counts from 1, and 0 means that no satellite is chosen.
    if (doc.view.satChoice <= 0) {
        ctx_.prompter.information(ctx_.window, ctx_.text("boxInformation"),
                                  ctx_.text("opd4_0") + QLatin1Char('\n') + ctx_.text("opd4_1"));
        return;
    }
    const int s = doc.view.satChoice - 1;
    const int t = selectedSlot();
    // A missing row or a slot outside this satellite's range ends the command without a message.
    // With a limit of 40, the slots 0 to 39 are accepted.
    if (t < 0 || t >= doc.db().tpLimit(s)) return;
    satellite_ = s;
    fillSlot(t);
    open();
}

// Starts from the default values of TransponderForm. Nothing is written to the document until
// validation.
void TransponderEditor::mnuAddTpClick() {
    const Document& doc = ctx_.doc;
    if (!doc.loaded()) return;
    if (doc.view.satChoice <= 0) {
        ctx_.prompter.information(ctx_.window, ctx_.text("boxInformation"), ctx_.text("opd1_9"));
        QListWidget* sats = views_.satelliteList();
        // The focus moves to the satellite list only if the list can take it, so the user can
        // choose a satellite at once.
        if (sats->isEnabled() && sats->isVisible()) sats->setFocus();
        return;
    }
    satellite_ = doc.view.satChoice - 1;
    current_ = -1;
    // No transponder exists yet to be compared later, so the stamp is taken of the satellite that
    // will receive it.
    stamp_ = RecordStamp::satellite(doc.db(), satellite_);
    addMode_ = true;
    fill(TransponderForm{});
    open();
}

void TransponderEditor::BtnValidTpClick() {
    // A closed editor writes nothing: what it showed may belong to another document.
    if (!panel_->isDropped()) return;
    // The target and the form are fixed here, before the question is shown, so the values checked
    // and confirmed are the ones stored.
    const TransponderTarget target{satellite_, current_, addMode_, stamp_};
    const TransponderForm f = form();
    // Checked before the question, so that the user is not asked to confirm something that would
    // then be refused.
    if (std::optional<Refusal> refused = checkTransponderForm(ctx_.doc.db(), target, f)) {
        ctx_.runner.showRefusal(*refused);
        return;
    }
    const QString question = ctx_.text("opd3_6") + QStringLiteral("\r\n") + ctx_.text("opd3_7") +
                             QStringLiteral("\r\n") + ctx_.text("opd0_5");
    // Any answer but Yes leaves the document, the fields and the open panel as they are.
    if (ctx_.prompter.question(ctx_.window, BoxKind::Warning, ctx_.text("boxWarning"), question) !=
        Answer::Yes)
        return;
    TransponderStored stored;
    // stored lives outside the lambda because its slot is needed after the run. If the run fails,
    // the fields keep what was typed.
    const bool ok = ctx_.runner.run(
        ctx_.caption(addMode_ ? "mnuAddTp" : "mnuEditTp"),
        [&](Document& doc) {
            stored = validateTransponder(doc, target, f);
            return stored.outcome;
        },
        RunOptions{this, {}});
    if (!ok) return;
    // The lists show the change at once, as the channel editor's do.
    changes_ = true;
    // Clears the flag, so closing the panel afterwards does not refresh a second time.
    showEditorChanges(ctx_.runner, changes_, Refresh::Transponders, true);
    // Reads the stored values back and renews the stamp, without which a second validation would
    // compare against the old record. For an addition, this also gives current_ its slot.
    fillSlot(stored.slot);
    fillCaptions();
    // One opening adds one transponder at most.
    if (addMode_) BtnValidTp_->setEnabled(false);
}

// Next and Prev step through the rows of the transponder list and stop at its ends.
void TransponderEditor::step(int delta) {
    // Looks for the row that carries current_ and fills the panel from its neighbour. With rows
    // for slots 4, 7 and 9, Next goes from 7 to 9 and does nothing from 9. If current_ is not in
    // the list, nothing happens either. The list's own selection does not move.
    if (addMode_) return;
    const QListWidget* list = views_.transponderList();
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->data(Qt::UserRole).toInt() != current_) continue;
        const int next = row + delta;
        if (next < 0 || next >= list->count()) return;
        const int t = list->item(next)->data(Qt::UserRole).toInt();
        if (t < 0 || t >= ctx_.doc.db().tpLimit(satellite_)) return;
        fillSlot(t);
        fillCaptions();
        return;
    }
}

void TransponderEditor::nextClick() {
    step(1);
}

void TransponderEditor::prevClick() {
    step(-1);
}

// Does a refresh only if a validated change has not been shown yet.
void TransponderEditor::closeClick() {
    panel_->hide();
    showEditorChanges(ctx_.runner, changes_, Refresh::Transponders, true);
}

// The slot and stamp belong to the document as it was, so they are dropped. satellite_ may keep
// its old value, because both menu handlers set it again before it is used for a new opening. The
// favourite views are not written back here.
void TransponderEditor::changedElsewhere() {
    // What it validated before is shown with the change that closed it.
    if (!panel_->isDropped()) changes_ = false;
    panel_->hide();
    current_ = -1;
    stamp_ = {};
    showEditorChanges(ctx_.runner, changes_, Refresh::Transponders, false);
}

} // namespace teshhd::gui
