/*
 * Moves one satellite between its database slot, a SatelliteForm of texts and list indexes, and
 * the controls of a drop-down panel. The edit, add, Next and Prev handlers choose the slot and
 * fill the controls; validation reads them back through form() and lets the command runner store
 * them. current_, addMode_ and stamp_ together say which record the controls stand for, so they
 * have to be set before fill() runs. changes_ marks a stored change that the lists do not show
 * yet. Filling comes before open(), because the panel takes its size from the rows the control
 * modes leave visible.
 */
#include "editors/satellite_editor.h"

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

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace teshhd::gui {

namespace {

// The labels of the texts of the lists the language file translates.
const QStringList kDirections = {"dirNone", "dirWest", "dirEast"};
// The order is the stored value: form() gives 1 for the second entry and 0 for everything else.
const QStringList kHighBands = {"cbHF0", "cbHF1"};
const QStringList kRepeats = {"ediseqc11Rep0", "ediseqc11Rep1", "ediseqc11Rep2"};
const QStringList kPositions = {"ediseqc12Pos0", "ediseqc12Pos1"};
// The receiver's own names of its settings, the same in every language.
const QStringList kInstallTypes = {"LOOPTHROUGH", "SAMESAT", "INDEPENDENT"};
// fill() and form() exchange the index, not the text, and applyVisibility() passes the same index
// to fieldsShown(). Reordering the entries would change the meaning of stored records and show the
// wrong rows.
const QStringList kControlModes = {"NONE",          "CLASSIC",         "TONEBURST", "DISEQC 1.0",
                                   "DISEQC1.1 DTH", "DISEQC1.1 SMATV", "DISEQC1.2", "USALS/GOTO X"};
const QStringList kMotorModes = {"NONE", "MOTOR", "GOTOX"};

// The texts "1" to n, so a list built from them has an index one below the number shown. Choosing
// "3" among the four of numbers(4) puts 2 into the form.
QStringList numbers(int n) {
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QString::number(i);
    return out;
}

// The object name is the control's identity for lookups by name. Lists with translated texts are
// created with no items and are bound to their label keys by bindItems() before anything selects
// an index in them.
QComboBox* combo(const QString& name, const QStringList& items, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    box->setMaxVisibleItems(16);
    return box;
}

QCheckBox* check(const QString& name, const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QLabel* label(const QString& name, const QString& caption, QWidget* parent) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

// These fields are put in no layout. The explicit hide() keeps them out of sight when the panel is
// shown, since Qt does not show a child that was hidden on its own.
QLineEdit* hiddenField(const QString& name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->hide();
    return e;
}

// Expects UTF-8. Names held in code page 1252 have to go through cp1252ToUtf8() first, or their
// accented letters would be decoded wrongly.
QString utf8(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// build() comes first because the commands registered after it open the panel and fill its
// controls.
SatelliteEditor::SatelliteEditor(const FeatureContext& ctx, ListViews& views, MainPanel& panel,
                                 QObject* parent)
    : QObject(parent), ctx_(ctx), views_(views) {
    setObjectName(QStringLiteral("satelliteEditor"));
    build(panel);
    registerCommands();
    connect(&ctx_.runner, &CommandRunner::documentChanged, this,
            [this](DocumentChange, QObject* origin) {
                // Validation runs its command with this object as the origin, so the editor's own
                // change leaves the panel open. A change from any other origin closes it.
                if (origin != this) changedElsewhere();
            });
}

// Creates the controls once and keeps them for the life of the panel, and later openings only
// refill them. The signals are connected last, when both entries of pages_ have been filled by
// buildTunerPage().
void SatelliteEditor::build(MainPanel& mainPanel) {
    panel_ = new EditorDropDown(QStringLiteral("eEditSat"), ctx_.text("opd7_1"),
                                ctx_.text("opd7_2"), &mainPanel);
    panel_->setToolTip(ctx_.catalogue.hint(panel_->objectName()));
    QWidget* body = panel_->body();

    auto* orbit = new QGroupBox(ctx_.text("gbOrbPos"), body);
    orbit->setObjectName(QStringLiteral("gbOrbPos"));
    auto* orbitForm = new QFormLayout(orbit);
    ename_ = new QLineEdit(orbit);
    ename_->setObjectName(QStringLiteral("ename"));
    ename_->setMaxLength(33);
    orbitForm->addRow(label(QStringLiteral("Label4"), ctx_.text("Label4"), orbit), ename_);
    cIsSatActive_ = check(QStringLiteral("cIsSatActive"), ctx_.text("cIsSatActive"), orbit);
    orbitForm->addRow(QString(), cIsSatActive_);
    edegrees_ = new QLineEdit(orbit);
    edegrees_->setObjectName(QStringLiteral("edegrees"));
    edegrees_->setMaxLength(7);
    // Sends key presses in this field through eventFilter() to degreesKeyPress(), which can refuse
    // or replace a character before the line edit sees it.
    edegrees_->installEventFilter(this);
    orbitForm->addRow(label(QStringLiteral("Label5"), ctx_.text("Label5"), orbit), edegrees_);
    ewestEastFlag_ = combo(QStringLiteral("ewestEastFlag"), {}, orbit);
    // The index is the form's west/east flag: 0 none, 1 west, 2 east, in the order of kDirections.
    bindItems(ewestEastFlag_, kDirections, ctx_.catalogue);
    orbitForm->addRow(label(QStringLiteral("Label6"), ctx_.text("Label6"), orbit), ewestEastFlag_);

    auto* lnb = new QGroupBox(ctx_.text("gbLnbCfg"), body);
    lnb->setObjectName(QStringLiteral("gbLnbCfg"));
    auto* lnbForm = new QFormLayout(lnb);
    cbHF_ = combo(QStringLiteral("cbHF"), {}, lnb);
    bindItems(cbHF_, kHighBands, ctx_.catalogue);
    lnbForm->addRow(label(QStringLiteral("Label7"), ctx_.text("Label7"), lnb), cbHF_);

    auto* frontend = new QGroupBox(ctx_.text("gbFeCgf"), body);
    frontend->setObjectName(QStringLiteral("gbFeCgf"));
    auto* frontendLayout = new QVBoxLayout(frontend);
    tuners_ = new QTabWidget(frontend);
    tuners_->setObjectName(QStringLiteral("pgTuners"));
    // The tabs take the texts of the labels the language file names for the two tuners.
    for (const char* tab : {"Label21", "Label24"}) {
        // The page is built before it is added, so count() is 0 on the first pass and 1 on the
        // second, which is the tuner index used for pages_.
        QWidget* page = buildTunerPage(tuners_->count());
        tuners_->addTab(page, ctx_.text(tab));
        bindCaption(page, QString::fromLatin1(tab), ctx_.catalogue);
    }
    frontendLayout->addWidget(tuners_);

    BtnValidSat_ = new QPushButton(ctx_.text("opd7_0"), body);
    BtnValidSat_->setObjectName(QStringLiteral("BtnValidSat"));
    BtnValidSat_->setAutoDefault(false);

    // The five hidden fields are written by fill() only. form() does not read them, so changing
    // their text has no effect on what is stored.
    efreqLo_ = hiddenField(QStringLiteral("efreqLo"), body);
    efreqHi_ = hiddenField(QStringLiteral("efreqHi"), body);
    esatId_ = hiddenField(QStringLiteral("esatId"), body);
    edbStaus_ = hiddenField(QStringLiteral("edbStaus"), body);
    enameCharSet_ = hiddenField(QStringLiteral("enameCharSet"), body);

    auto* left = new QVBoxLayout;
    left->addWidget(orbit);
    left->addWidget(lnb);
    left->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addWidget(frontend, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnValidSat_);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
    ename_->setMinimumWidth(220);

    connect(BtnValidSat_, &QPushButton::clicked, this, &SatelliteEditor::BtnValidSatClick);
    connect(panel_, &EditorDropDown::nextClicked, this, &SatelliteEditor::nextClick);
    connect(panel_, &EditorDropDown::prevClicked, this, &SatelliteEditor::prevClick);
    connect(panel_, &EditorDropDown::closeClicked, this, &SatelliteEditor::closeClick);
    // One install type for both tuners: the two lists show the same choice.
    for (int t = 0; t < 2; ++t) {
        // The first pass links tuner 1's list to tuner 2's and the second pass links the other
        // way, so a choice on either page reaches both.
        QComboBox* from = pages_[size_t(t)].installType;
        QComboBox* to = pages_[size_t(1 - t)].installType;
        connect(from, &QComboBox::currentIndexChanged, to, [to](int i) {
            // Silences the receiving list while it is set, so the change is not sent back to the
            // list it came from.
            const QSignalBlocker block(to);
            to->setCurrentIndex(i);
        });
        // currentIndexChanged is emitted only when the index differs from the one before. Stepping
        // to a satellite with another mode adapts the rows by this route, while open() and
        // validation call applyVisibility() themselves to cover an unchanged index.
        connect(pages_[size_t(t)].controlMode, &QComboBox::currentIndexChanged, this,
                [this, t] { applyVisibility(t); });
    }
}

// Fills pages_[tuner] as it goes, with tuner being 0 or 1. The page has no parent here; the tab
// widget takes it over when the caller adds it.
QWidget* SatelliteEditor::buildTunerPage(int tuner) {
    auto* page = new QWidget;
    page->setObjectName(tuner == 0 ? QStringLiteral("tsTuner1") : QStringLiteral("tsTuner2"));
    // Tuner 1's controls bear the plain names, tuner 2's the names ending in 2 (the three
    // table-wide lists end in 0 and 1); the labels of tuner 2 copy tuner 1's captions.
    const QString suffix = tuner == 0 ? QString() : QStringLiteral("2");
    // The two kinds of suffix differ. For tuner 1 (the second page) the names come out as
    // "cbisLnbCfgActive2", "einstallType1" and "Label8_t2"; for tuner 0 they are
    // "cbisLnbCfgActive", "einstallType0" and "Label8".
    const QString modeSuffix = QString::number(tuner);
    const QString labelSuffix = tuner == 0 ? QString() : QStringLiteral("_t2");
    TunerPage& p = pages_[size_t(tuner)];
    p.form = new QFormLayout(page);
    // Tuner 2's captions follow the texts the language file gives tuner 1's controls.
    auto twin = [&](QWidget* control, const char* first) {
        // Does nothing for the first page. The control is handed back so that the call can wrap an
        // expression, as row() does with its new label.
        if (tuner != 0) bindCaption(control, QString::fromLatin1(first), ctx_.catalogue);
        return control;
    };
    // The suffix goes only into the object name. The caption is looked up under the plain name, so
    // both pages need just one text in the language file.
    auto row = [&](const char* labelName, QWidget* field) {
        p.form->addRow(
            twin(label(QString::fromLatin1(labelName) + labelSuffix, ctx_.text(labelName), page),
                 labelName),
            field);
    };
    p.lnbActive =
        check(QStringLiteral("cbisLnbCfgActive") + suffix, ctx_.text("cbisLnbCfgActive"), page);
    twin(p.lnbActive, "cbisLnbCfgActive");
    p.form->addRow(QString(), p.lnbActive);
    p.installType = combo(QStringLiteral("einstallType") + modeSuffix, kInstallTypes, page);
    row("Label8", p.installType);
    p.controlMode = combo(QStringLiteral("econtrolMode") + modeSuffix, kControlModes, page);
    row("Label34", p.controlMode);
    p.motorMode = combo(QStringLiteral("emotorMode") + modeSuffix, kMotorModes, page);
    row("Label36", p.motorMode);
    // The caption key is "cLnbPwr0" on both pages, although the second control is named
    // "cLnbPwr1".
    p.lnbPower = check(QStringLiteral("cLnbPwr") + modeSuffix, ctx_.text("cLnbPwr0"), page);
    twin(p.lnbPower, "cLnbPwr0");
    p.form->addRow(QString(), p.lnbPower);
    p.toneburst = combo(QStringLiteral("etoneburstId") + suffix, numbers(2), page);
    row("Label11", p.toneburst);
    p.diseqc10 = combo(QStringLiteral("ediseqc10Id") + suffix, numbers(4), page);
    row("Label12", p.diseqc10);
    // Offers 1 to 64, passed to the form as 0 to 63.
    p.diseqc11 = combo(QStringLiteral("ediseqc11Id") + suffix, numbers(64), page);
    row("Label16", p.diseqc11);
    p.smatv = combo(QStringLiteral("eSMATV") + suffix, numbers(2), page);
    row("Label19", p.smatv);
    p.diseqc11Rep = combo(QStringLiteral("ediseqc11Rep") + suffix, {}, page);
    bindItems(p.diseqc11Rep, kRepeats, ctx_.catalogue);
    row("Label22", p.diseqc11Rep);
    p.diseqc12Pos = combo(QStringLiteral("ediseqc12Pos") + suffix, {}, page);
    bindItems(p.diseqc12Pos, kPositions, ctx_.catalogue);
    row("Label23", p.diseqc12Pos);
    // The two IF fields exist once, on the first page. fill(), form() and applyVisibility()
    // therefore handle them outside the per-tuner values or only for tuner 0.
    if (tuner == 0) {
        eifFreq_ = new QLineEdit(page);
        eifFreq_->setObjectName(QStringLiteral("eifFreq"));
        eifFreq_->setMaxLength(5);
        row("Label39", eifFreq_);
        eifchannel_ = new QLineEdit(page);
        eifchannel_->setObjectName(QStringLiteral("eifchannel"));
        eifchannel_->setMaxLength(3);
        row("Label40", eifchannel_);
    }
    return page;
}

// The menu entries, the double click and the keys caught by eventFilter() all end in the same two
// handlers, so the checks for a loaded document and a usable satellite are made there.
void SatelliteEditor::registerCommands() {
    ContextMenus& menus = ctx_.menus;
    menus.add(Popup::Satellite, 100, QStringLiteral("mnuEditSat"), ctx_.text("mnuEditSat"),
              [this] { mnuEditSatClick(); });
    menus.add(Popup::Satellite, 110, QStringLiteral("mnuAddSat"), ctx_.text("mnuAddSat"),
              [this] { mnuAddSatClick(); });
    QListWidget* list = views_.satelliteList();
    list->installEventFilter(this);
    connect(list, &QListWidget::itemDoubleClicked, this, [this] { mnuEditSatClick(); });
}

// Serves two widgets, the degrees field and the satellite list. Returning true swallows the key,
// and returning false lets the widget handle it as usual. The list's keys are taken over only
// while a document is loaded.
bool SatelliteEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == edegrees_) return degreesKeyPress(key);
    if (watched != views_.satelliteList() || !ctx_.doc.loaded())
        return QObject::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        mnuEditSatClick();
        return true;
    case Qt::Key_Insert:
        mnuAddSatClick();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

// Returns true when the key has been dealt with here, either refused or replaced, and false when
// the line edit is to process it itself.
bool SatelliteEditor::degreesKeyPress(QKeyEvent* key) {
    // Backspace is brought to one fixed character whatever text the platform sends with it, so
    // that the test below and degreesKey() both recognise it.
    const QString typed = key->key() == Qt::Key_Backspace ? QStringLiteral("\b") : key->text();
    // Only typed characters are filtered: movement and editing keys pass, Delete too, which
    // some systems send with the text 0x7F.
    if (typed.size() != 1 || (!typed[0].isPrint() && typed[0] != QLatin1Char('\b')))
        return false;
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    // degreesKey() takes a plain char, so a character outside ASCII is handed over as 0x7F. It
    // cannot be mistaken for the Delete key, whose text is not printable and has already been
    // passed on above.
    const char c = typed[0].unicode() < 0x80 ? char(typed[0].unicode()) : '\x7F';
    // There are three answers: no value refuses the key, the same character lets the line edit
    // insert it, and another character is inserted in its place. If ',' came back for a typed '.',
    // the ',' would be inserted and the '.' swallowed.
    const std::optional<char> pass =
        degreesKey(c, ctrl, edegrees_->text().toStdString(), decimalSeparator());
    if (!pass) return true;
    if (*pass == c) return false;
    edegrees_->insert(QString(QLatin1Char(*pass)));
    return true;
}

// Relies on current_ and addMode_ being set already, because the hidden fields are read straight
// from the database and not from the form. Setting a control mode can change which rows are
// visible at once, through the signal connected in build().
void SatelliteEditor::fill(const SatelliteForm& f) {
    ename_->setText(utf8(text::cp1252ToUtf8(f.name)));
    cIsSatActive_->setChecked(f.active);
    edegrees_->setText(QString::fromStdString(f.degrees));
    ewestEastFlag_->setCurrentIndex(f.westEastFlag);
    cbHF_->setCurrentIndex(f.highBand);
    for (int t = 0; t < 2; ++t) {
        const TunerPorts& ports = f.tuners[size_t(t)];
        TunerPage& p = pages_[size_t(t)];
        p.lnbActive->setChecked(ports.lnbActive);
        p.toneburst->setCurrentIndex(ports.toneburst);
        p.diseqc10->setCurrentIndex(ports.diseqc10);
        p.diseqc11->setCurrentIndex(ports.diseqc11);
        p.smatv->setCurrentIndex(ports.smatv);
        p.diseqc11Rep->setCurrentIndex(ports.diseqc11Rep);
        p.diseqc12Pos->setCurrentIndex(ports.diseqc12Pos);
        // Both pages receive the one install type of the form. The link between the two lists
        // would copy it too, and the second assignment then changes nothing.
        p.installType->setCurrentIndex(f.installType);
        p.controlMode->setCurrentIndex(f.controlMode[size_t(t)]);
        p.motorMode->setCurrentIndex(f.motorMode[size_t(t)]);
        p.lnbPower->setChecked(f.lnbPower[size_t(t)]);
    }
    eifFreq_->setText(QString::fromStdString(f.ifFreq));
    eifchannel_->setText(QString::fromStdString(f.ifChannel));
    const Database& db = ctx_.doc.db();
    // A satellite being added has no record to mirror: current_ is -1 at that point, and the test
    // keeps it from being used as a slot.
    if (!addMode_ && Database::isSatSlot(current_)) {
        ConstSatellite sat = db.satellite(current_);
        // The stored frequencies are shown divided by 1000, so 9750000 appears as 9750.
        efreqLo_->setText(QString::number(sat.freqLo() / 1000));
        efreqHi_->setText(QString::number(sat.freqHi() / 1000));
        esatId_->setText(QString::number(sat.satId()));
        edbStaus_->setText(QString::number(sat.dbStaus()));
        enameCharSet_->setText(QString::number(sat.nameCharSet()));
    }
}

// The reverse of fill(). Fields in hidden rows are read as well, so switching the control mode
// does not clear the values that belonged to the former mode.
SatelliteForm SatelliteEditor::form() const {
    SatelliteForm f;
    // The degrees stay a text, and the separator travels with them so that the form can be
    // interpreted without asking the locale again.
    f.decimalSeparator = decimalSeparator();
    f.name = text::utf8ToCp1252(ename_->text().toStdString());
    f.active = cIsSatActive_->isChecked();
    f.degrees = edegrees_->text().toStdString();
    f.westEastFlag = ewestEastFlag_->currentIndex();
    // An index of -1, meaning nothing selected, becomes 0 here. The other lists pass their index
    // on unchanged.
    f.highBand = cbHF_->currentIndex() == 1 ? 1 : 0;
    for (int t = 0; t < 2; ++t) {
        const TunerPage& p = pages_[size_t(t)];
        TunerPorts& ports = f.tuners[size_t(t)];
        ports.lnbActive = p.lnbActive->isChecked();
        ports.toneburst = p.toneburst->currentIndex();
        ports.diseqc10 = p.diseqc10->currentIndex();
        ports.diseqc11 = p.diseqc11->currentIndex();
        ports.smatv = p.smatv->currentIndex();
        ports.diseqc11Rep = p.diseqc11Rep->currentIndex();
        ports.diseqc12Pos = p.diseqc12Pos->currentIndex();
        f.controlMode[size_t(t)] = p.controlMode->currentIndex();
        f.motorMode[size_t(t)] = p.motorMode->currentIndex();
        f.lnbPower[size_t(t)] = p.lnbPower->isChecked();
    }
    // The tuner-1 page's install type is the one stored.
    f.installType = pages_[0].installType->currentIndex();
    f.ifFreq = eifFreq_->text().toStdString();
    f.ifChannel = eifchannel_->text().toStdString();
    return f;
}

// Shows only the rows that fit the control mode chosen on this page. setRowVisible() takes the
// label along with the field, which hiding the field alone would not do.
void SatelliteEditor::applyVisibility(int tuner) {
    TunerPage& p = pages_[size_t(tuner)];
    const TunerFieldsShown shown = fieldsShown(p.controlMode->currentIndex(), tuner);
    p.form->setRowVisible(p.toneburst, shown.toneburst);
    p.form->setRowVisible(p.diseqc10, shown.diseqc10);
    p.form->setRowVisible(p.diseqc11, shown.diseqc11);
    p.form->setRowVisible(p.smatv, shown.smatv);
    p.form->setRowVisible(p.diseqc11Rep, shown.diseqc11Rep);
    p.form->setRowVisible(p.diseqc12Pos, shown.diseqc12Pos);
    if (tuner == 0) {
        p.form->setRowVisible(eifFreq_, shown.ifFields);
        p.form->setRowVisible(eifchannel_, shown.ifFields);
    }
    // Enlarges an open panel if the new rows need it. While the panel is hidden this returns at
    // once, and dropDown() works out the size later.
    panel_->fitContents();
}

// The last step of both edit and add. It expects the fields to be filled and addMode_ to be set,
// since the buttons and the title follow from it.
void SatelliteEditor::open() {
    // Tuner 2's labels show the captions the language file gave tuner 1's.
    for (QLabel* twin : pages_[1].form->parentWidget()->findChildren<QLabel*>()) {
        // The last three characters are the "_t2" added by buildTunerPage(), so "Label8_t2" leads
        // back to "Label8" on the first page.
        const QString name = twin->objectName();
        if (!name.endsWith(QLatin1String("_t2"))) continue;
        if (auto* first = panel_->findChild<QLabel*>(name.chopped(3))) twin->setText(first->text());
    }
    // Adding a satellite turns this button off once it is stored, so each opening has to turn it
    // on again.
    BtnValidSat_->setEnabled(true);
    panel_->nextButton()->setEnabled(!addMode_);
    panel_->prevButton()->setEnabled(!addMode_);
    panel_->setTitle(ctx_.caption(addMode_ ? "mnuAddSat" : "mnuEditSat"));
    tuners_->setCurrentIndex(0);
    // Needed even though the mode lists are connected to it: filling in the same mode as before
    // emits no signal. It runs before dropDown() so that the panel is measured with the right
    // rows.
    applyVisibility(0);
    applyVisibility(1);
    // A validation made before (the panel still open) is shown when it closes.
    panel_->dropDown(views_.satelliteList());
    ename_->setFocus();
}

// Takes the stamp and the fields from the same state of the document, so that validation can tell
// whether the record is still the one shown. current_ is set first because fill() reads it.
void SatelliteEditor::fillSlot(int s) {
    current_ = s;
    stamp_ = RecordStamp::satellite(ctx_.doc.db(), s);
    fill(readSatelliteForm(ctx_.doc.db(), s, decimalSeparator()));
}

void SatelliteEditor::mnuEditSatClick() {
    const Document& doc = ctx_.doc;
    if (!doc.loaded()) return;
    addMode_ = false;
    // satChoice counts from 1 and uses 0 for no choice, so 0 becomes -1 and is turned away below.
    // A choice of 5 means slot 4.
    const int s = doc.view.satChoice - 1;
    // A "(deleted)" row is no satellite either.
    if (s < 0 || !doc.db().isSatUsed(s)) {
        ctx_.prompter.information(ctx_.window, ctx_.text("boxInformation"), ctx_.text("opd1_6"));
        return;
    }
    fillSlot(s);
    open();
}

// Nothing is reserved in the document at this point. The slot is looked up only to learn whether
// there is room, and the one really used comes back from validateSatellite().
void SatelliteEditor::mnuAddSatClick() {
    const Document& doc = ctx_.doc;
    if (!doc.loaded()) return;
    if (newSatelliteSlot(doc.db()) >= layout::kMaxSatellites) {
        ctx_.prompter.warning(ctx_.window, ctx_.text("boxWarning"), ctx_.text("opd1_8"));
        return;
    }
    // Has to precede fill(), which would otherwise treat the form as belonging to an existing
    // record.
    addMode_ = true;
    current_ = -1;
    stamp_ = {};
    fill(newSatelliteForm(doc.db(), decimalSeparator()));
    open();
}

// Stores the form in one command, then shows and reads back the result. A refused command leaves
// the fields as typed, so the user can correct them and try again.
void SatelliteEditor::BtnValidSatClick() {
    // A closed editor writes nothing: what it showed may belong to another document.
    if (!panel_->isDropped()) return;
    const SatelliteTarget target{current_, addMode_, stamp_};
    const SatelliteForm f = form();
    SatelliteStored stored;
    // The lambda writes to stored, which therefore lives outside it: the slot is needed after
    // success and the refusal after failure.
    const bool ok = ctx_.runner.run(
        ctx_.caption(addMode_ ? "mnuAddSat" : "mnuEditSat"),
        [&](Document& doc) {
            stored = validateSatellite(doc, target, f);
            return stored.outcome;
        },
        RunOptions{this, {}});
    if (!ok) {
        // This one refusal puts the cursor into the name field. After other failures the focus
        // stays where it was.
        if (stored.outcome.refusal && stored.outcome.refusal->message.key == "opd1_7")
            ename_->setFocus();
        return;
    }
    // The lists show the change at once, as the channel editor's do.
    current_ = stored.slot;
    // The flag and current_ are both set before showChanges(), which returns at once without the
    // flag and uses current_ to choose the satellite to select.
    changes_ = true;
    showChanges();
    // Reads the record back as stored and takes a new stamp. With the old stamp, the next
    // validation would compare against the record as it was before this change.
    fillSlot(stored.slot);
    applyVisibility(0);
    applyVisibility(1);
    // One opening adds one satellite at most.
    if (addMode_) BtnValidSat_->setEnabled(false);
    ename_->setFocus();
}

// Moves to the following satellite and replaces the fields, including entries not yet validated.
// At the end, when no slot is found, everything stays as it is.
void SatelliteEditor::nextClick() {
    if (addMode_) return;
    if (std::optional<int> k = nextSatellite(ctx_.doc.db(), current_)) {
        fillSlot(*k);
        ename_->setFocus();
    }
}

void SatelliteEditor::prevClick() {
    if (addMode_) return;
    if (std::optional<int> k = previousSatellite(ctx_.doc.db(), current_)) {
        fillSlot(*k);
        ename_->setFocus();
    }
}

// Refreshes only if a validated change is still waiting to be shown. Validation normally shows its
// change at once and clears the flag, so a plain close does no further work.
void SatelliteEditor::closeClick() {
    panel_->hide();
    showChanges();
}

void SatelliteEditor::showChanges() {
    if (!changes_) return;
    // The satellite lists are filled again, showing the satellite edited (the global list
    // stays a list of all satellites).
    Document& doc = ctx_.doc;
    // With slot 4 still in use outside the global list, satChoice becomes 5. In the global list,
    // or if the slot is no longer used, it becomes 0 and no satellite is chosen.
    const bool keep = doc.view.displayMode != DisplayMode::Global && doc.db().isSatUsed(current_);
    doc.view.satChoice = keep ? current_ + 1 : 0;
    showEditorChanges(ctx_.runner, changes_, Refresh::Satellites, true);
}

// Forgets the slot and the stamp, which described the document before the change. Unlike
// showChanges(), this leaves satChoice alone and does not write the favourite views back.
void SatelliteEditor::changedElsewhere() {
    // What it validated before is shown with the change that closed it.
    if (!panel_->isDropped()) changes_ = false;
    panel_->hide();
    current_ = -1;
    stamp_ = {};
    showEditorChanges(ctx_.runner, changes_, Refresh::Satellites, false);
}

} // namespace teshhd::gui
