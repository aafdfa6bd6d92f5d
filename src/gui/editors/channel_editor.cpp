/*
 * Builds the channel panel and carries a channel's data between the document and its widgets. A
 * menu entry, double click or key in a view sets the source view; fill() or mnuAddChanClick() then
 * loads the widgets and takes a record stamp, and open() drops the panel down. BtnValidChanClick()
 * reads the widgets back through form() and hands form and stamp to a command run by the command
 * runner. The stamp, the channel number and the add flag must always describe what the fields
 * show, so they are set together with them. A document change from elsewhere closes the panel and
 * drops that state.
 */
#include "editors/channel_editor.h"

#include "base/cp1252.h"
#include "editing/favourite_edits.h"
#include "lists/channel_list_model.h"
#include "lists/favourite_views.h"
#include "lists/selection.h"
#include "menus/context_menus.h"
#include "shell/command_runner.h"
#include "shell/feature_context.h"
#include "shell/program_names.h"
#include "shell/prompter.h"
#include "shell/text_bindings.h"
#include "views/transponder_picker.h"
#include "views/working_lists.h"
#include "widgets/drop_down_panel.h"
#include "widgets/radio_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTreeView>
#include <QVBoxLayout>

namespace teshhd::gui {

namespace {

// The CA systems by their own names.
const char* const kCasCaptions[kCasBoxes] = {"Seca",  "Viaccess",    "Irdeto",    "NDS",
                                             "Conax", "Cryptoworks", "BetaCrypt", "Nagra",
                                             "Biss",  "Generic",     "PowerVu",   "Undetermined"};

// Decodes UTF-8 only. Names and providers from the channel list are Windows-1252 and must go
// through text::cp1252ToUtf8 first, or their accented letters come out wrong.
QString utf8(const std::string& s) {
    return QString::fromStdString(s);
}
// The way back for text typed by the user: QString to UTF-8 to the Windows-1252 bytes the form
// carries.
std::string cp1252(const QString& s) {
    return text::utf8ToCp1252(s.toStdString());
}

// The validator limits typing to at most `digits` decimal digits: with 4, "512" and an empty field
// pass, "51a" does not. It checks no numeric range, and text set by code bypasses it. The edit
// owns the validator.
QLineEdit* entry(const char* name, int digits, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), e));
    e->setMaximumWidth(80);
    return e;
}

// A read-only companion field. Without a focus policy the Tab key passes over it, so typing moves
// straight from one entry to the next.
QLineEdit* mirror(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setMaximumWidth(64);
    return e;
}

// A label captioned with the catalogue's text of its name.
QLabel* label(const char* name, const i18n::Catalogue& texts, QWidget* parent) {
    auto* l = new QLabel(texts.text(QString::fromLatin1(name)), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// findText gives -1 for a text the box lacks, which leaves the box with no selection; form() then
// leaves that language at its default.
void selectText(QComboBox* box, const QString& text) {
    box->setCurrentIndex(box->findText(text));
}

} // namespace

// ctx and sources are kept as references, so both must outlive the editor.
ChannelEditor::ChannelEditor(const FeatureContext& ctx, SourceViews& sources, QWidget* area,
                             QObject* parent)
    : QObject(parent), ctx_(ctx), sources_(sources) {
    setObjectName(QStringLiteral("channelEditor"));
    build(area);
    ctx_.menus.add(Popup::Channel, 100, QStringLiteral("mnuEditChan"), ctx_.text("mnuEditChan"),
                   [this] { mnuEditChanClick(); });
    ctx_.menus.add(Popup::Channel, 110, QStringLiteral("mnuAddChan"), ctx_.text("mnuAddChan"),
                   [this] { mnuAddChanClick(); });
    connectViews();
    // BtnValidChanClick() passes this editor as the origin of its commands, so a save of its own
    // leaves the panel open; a change from any other origin makes the shown fields stale and
    // closes it.
    connect(&ctx_.runner, &CommandRunner::documentChanged, this,
            [this](DocumentChange, QObject* origin) {
                if (origin != this) closeQuietly();
            });
}

// Sources without a view are skipped. Each view gets the event filter for the keys and a double
// click handler of its own.
void ChannelEditor::connectViews() {
    for (int source : {kMainListView, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
        QTreeView* v = sources_.view(source);
        if (!v) continue;
        v->installEventFilter(this);
        connect(v, &QAbstractItemView::doubleClicked, this, [this, v](const QModelIndex& i) {
            // A group heading or a blank row shows no channel to edit.
            if (!i.parent().isValid() || !i.data(ChannelListModel::ShowsChannelRole).toBool())
                return;
            // mnuEditChanClick() takes no view but asks for the current source, so the clicked
            // view has to become the source first.
            sources_.setSource(sources_.sourceOf(v));
            mnuEditChanClick();
        });
    }
}

// Insert starts an add and Enter reopens the panel; both are consumed here so the view doesn't act
// on them too. Other keys, and all keys while no document is loaded, go on to the view.
bool ChannelEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !ctx_.doc.loaded())
        return QObject::eventFilter(watched, event);
    const int source = sources_.sourceOf(watched);
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad modifier is masked out on purpose of the comparison below: Enter on the numeric
    // keypad carries it and must still count as a plain key.
    const Qt::KeyboardModifiers mods =
        key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (source == kNoView || mods != Qt::NoModifier) return QObject::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Insert:
        sources_.setSource(source);
        mnuAddChanClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        sources_.setSource(source);
        showAgain();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

// Creates the widgets first and connects them at the end, because the connections use members that
// buildFields() and buildOptions() set, such as cbx_.
void ChannelEditor::build(QWidget* area) {
    panel_ =
        new DropDownPanel(QStringLiteral("eEditChannel"),
                          {ctx_.text("opd5_1"), ctx_.text("opd5_2")}, {ctx_.text("opd5_0")}, area);
    panel_->setToolTip(ctx_.catalogue.hint(panel_->objectName()));
    BtnValidChan_ = new QPushButton(ctx_.text("opd7_0"), panel_);
    BtnValidChan_->setObjectName(QStringLiteral("BtnValidChan"));
    BtnValidChan_->setDefault(true);
    // The button goes in after the panel's own footer button, which stays number 0 and is
    // connected to closeClick() below.
    panel_->addToFooter(BtnValidChan_);

    auto* columns = new QHBoxLayout(panel_->body());
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(12);
    columns->addWidget(buildFields());
    columns->addWidget(buildOptions());
    gbExtend_ = new QGroupBox(ctx_.text("gbExtend"), panel_->body());
    gbExtend_->setObjectName(QStringLiteral("gbExtend"));
    auto* extend = new QHBoxLayout(gbExtend_);
    rgType_ = new RadioGroup(QStringLiteral("rgType"), ctx_.text("rgType"), {}, gbExtend_);
    // The receiver's service types by their own names.
    QStringList types;
    for (const char* t : kChannelTypeCaptions)
        types << QString::fromLatin1(t);
    rgType_->setItems(types);
    extend->addWidget(rgType_);
    auto* casBox = new QGroupBox(ctx_.text("GroupBox2"), gbExtend_);
    casBox->setObjectName(QStringLiteral("GroupBox2"));
    auto* casGrid = new QGridLayout(casBox);
    for (int b = 0; b < kCasBoxes; ++b) {
        cas_[size_t(b)] = new QCheckBox(QString::fromLatin1(kCasCaptions[b]), casBox);
        cas_[size_t(b)]->setObjectName(QStringLiteral("cas%1").arg(b));
        // Six boxes to a column: box 7 lands in row 1 of column 1.
        casGrid->addWidget(cas_[size_t(b)], b % 6, b / 6);
    }
    extend->addWidget(casBox);
    // Matches cbx_, which starts unticked. Its toggled signal fires only on a change, so the group
    // has to be hidden here once.
    gbExtend_->hide();
    columns->addWidget(gbExtend_);
    columns->addStretch(1);

    connect(panel_->headerButton(0), &QPushButton::clicked, this, &ChannelEditor::nextClick);
    connect(panel_->headerButton(1), &QPushButton::clicked, this, &ChannelEditor::prevClick);
    connect(panel_->footerButton(0), &QPushButton::clicked, this, &ChannelEditor::closeClick);
    connect(BtnValidChan_, &QPushButton::clicked, this, &ChannelEditor::BtnValidChanClick);
    // Escape closes the panel, as it closes the other editors.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), panel_);
    // Escape acts only while the focus is inside the panel and stays free for the rest of the
    // window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &ChannelEditor::closeClick);
    connect(cbx_, &QCheckBox::toggled, gbExtend_, &QWidget::setVisible);
    if (auto* layout = qobject_cast<QBoxLayout*>(area->layout())) layout->addWidget(panel_);
}

QWidget* ChannelEditor::buildFields() {
    auto* box = new QWidget(panel_->body());
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(3);
    int row = 0;
    // Adds one labelled row. A single widget spans both right-hand columns; an entry with a mirror
    // takes one column each. `row` is shared with the code below, so rows added without this
    // helper must advance it too.
    auto add = [&](QLabel* l, QWidget* a, QWidget* b = nullptr) {
        grid->addWidget(l, row, 0);
        if (b) {
            grid->addWidget(a, row, 1);
            grid->addWidget(b, row, 2);
        } else {
            grid->addWidget(a, row, 1, 1, 2);
        }
        ++row;
    };

    eservicename_ = new QLineEdit(box);
    eservicename_->setObjectName(QStringLiteral("eservicename"));
    // The limit also cuts text set by code, so fill() never shows more than 32 characters of a
    // name.
    eservicename_->setMaxLength(32);
    eservicename_->setMinimumWidth(220);
    cbUpper_ = new QCheckBox(ctx_.text("cbUpper"), box);
    cbUpper_->setObjectName(QStringLiteral("cbUpper"));
    const i18n::Catalogue& texts = ctx_.catalogue;
    add(label("Label17", texts, box), eservicename_);
    grid->addWidget(cbUpper_, row++, 1, 1, 2);

    eserviceId_ = entry("eserviceId", 5, box);
    eserviceIdHex_ = mirror("eserviceIdHex", box);
    add(label("Label91", texts, box), eserviceId_, eserviceIdHex_);
    const char* pidNames[3] = {"evideopid", "eaudiopid", "etxtpid"};
    const char* hexNames[3] = {"evideopidHex", "eaudiopidHex", "etxtpidHex"};
    const char* labelNames[3] = {"lby", "Label72", "Label92"};
    // The mirrors hang on textChanged, which fires for typing and for setText alike, so fill(), an
    // add and the zero padding update them without further code.
    for (size_t i = 0; i < 3; ++i) {
        pids_[i] = entry(pidNames[i], 4, box);
        pidHex_[i] = mirror(hexNames[i], box);
        add(label(labelNames[i], texts, box), pids_[i], pidHex_[i]);
        connect(pids_[i], &QLineEdit::textChanged, pidHex_[i], [this, i](const QString& t) {
            pidHex_[i]->setText(utf8(pidHexMirror(t.toStdString())));
        });
    }
    // These four stay hidden. fill() puts values in them, but form() doesn't read them, so they
    // never reach a save.
    epcrpid_ = mirror("epcrpid", box);
    epcrpidHex_ = mirror("epcrpidHex", box);
    exvalid_ = mirror("exvalid", box);
    enameCharSet_ = mirror("enameCharSet", box);
    for (QLineEdit* hidden : {epcrpid_, epcrpidHex_, exvalid_, enameCharSet_})
        hidden->hide();

    elangformat_ = new QComboBox(box);
    elangformat_->setObjectName(QStringLiteral("elangformat"));
    elangformat1_ = new QComboBox(box);
    elangformat1_->setObjectName(QStringLiteral("elangformat1"));
    for (QComboBox* c : {elangformat_, elangformat1_}) {
        for (const std::string& code : FillLang())
            c->addItem(utf8(code));
        c->setMaxVisibleItems(20);
    }
    add(label("Label9", texts, box), elangformat_);
    add(label("Label10", texts, box), elangformat1_);
    cbProv_ = new QComboBox(box);
    cbProv_->setObjectName(QStringLiteral("cbProv"));
    cbProv_->setMaxVisibleItems(20);
    add(label("Label93", texts, box), cbProv_);
    lbTp_ = label("lbTp", texts, box);
    ecbTp_ = new QComboBox(box);
    ecbTp_->setObjectName(QStringLiteral("ecbTp"));
    QFont mono = ecbTp_->font();
    mono.setFamily(QStringLiteral("DejaVu Sans Mono"));
    ecbTp_->setFont(mono);
    add(lbTp_, ecbTp_);
    // Only an add lets the user choose a transponder; open() shows the pair then.
    lbTp_->hide();
    ecbTp_->hide();
    grid->setRowStretch(row, 1);

    // textEdited fires for typing only, not for setText. Code that sets the service ID must
    // therefore set its mirror as well, as fill() and mnuAddChanClick() do.
    connect(eserviceId_, &QLineEdit::textEdited, this, [this](const QString& t) {
        eserviceIdHex_->setText(utf8(serviceIdHexMirror(t.toStdString(), true)));
    });
    // setText calls this handler again; the second call finds the text already in capitals and
    // returns, which ends the recursion. The cursor is put back because setText moves it to the
    // end: "b" typed between A and C leaves it after the B, not after the C. With the box ticked,
    // names loaded by fill() turn to capitals too.
    connect(eservicename_, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!cbUpper_->isChecked() || t == t.toUpper()) return;
        const int pos = eservicename_->cursorPosition();
        eservicename_->setText(t.toUpper());
        eservicename_->setCursorPosition(pos);
    });
    connect(cbUpper_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) eservicename_->setText(eservicename_->text().toUpper());
    });
    // lbx2_ doesn't exist until buildOptions() has run, so cbProv_ must stay empty until then. The
    // same holds for ecbTp_ and lbx3_ below.
    connect(cbProv_, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { lbx2_->setText(ctx_.text("edProvider").arg(t)); });
    // While a channel is edited, lbx3_ shows that channel's own transponder and the hidden box
    // must not overwrite it.
    connect(ecbTp_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (addMode_) lbx3_->setText(ctx_.text("edTransponder").arg(t));
    });
    return box;
}

QWidget* ChannelEditor::buildOptions() {
    auto* box = new QWidget(panel_->body());
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    QFont mono = box->font();
    mono.setFamily(QStringLiteral("DejaVu Sans Mono"));
    lbx1_ = new QLabel(box);
    lbx2_ = new QLabel(box);
    lbx3_ = new QLabel(box);
    int n = 1;
    for (QLabel* l : {lbx1_, lbx2_, lbx3_}) {
        l->setObjectName(QStringLiteral("lbx%1").arg(n++));
        l->setFont(mono);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(l);
    }
    eminage_ = new QCheckBox(ctx_.text("eminage"), box);
    eminage_->setObjectName(QStringLiteral("eminage"));
    layout->addWidget(eminage_);
    auto* favs = new QGroupBox(ctx_.text("gbFavChan"), box);
    favs->setObjectName(QStringLiteral("gbFavChan"));
    auto* grid = new QGridLayout(favs);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < layout::kFavouriteLists; ++i) {
        cbfav_[size_t(i)] = new QCheckBox(favs);
        // The list's title, or its number in the language in use.
        bindTexts(
            cbfav_[size_t(i)],
            [this, i](const i18n::Catalogue& c) {
                // Favourite lists count from 1 and the boxes from 0, hence i + 1. Without a
                // document there are no titles to read, so the plain number is shown.
                cbfav_[size_t(i)]->setText(ctx_.doc.loaded()
                                               ? favouriteListCaption(ctx_.doc, i + 1, c)
                                               : c.text(QStringLiteral("favNumber")).arg(i + 1));
            },
            ctx_.catalogue);
        cbfav_[size_t(i)]->setObjectName(QStringLiteral("cbfav%1").arg(i + 1));
        // Five boxes to a column: index 7 would go to row 2 of column 1.
        grid->addWidget(cbfav_[size_t(i)], i % 5, i / 5);
    }
    layout->addWidget(favs);
    cbx_ = new QCheckBox(ctx_.text("cbx"), box);
    cbx_->setObjectName(QStringLiteral("cbx"));
    layout->addWidget(cbx_);
    layout->addStretch(1);
    return box;
}

bool ChannelEditor::isOpen() const {
    return panel_->isDroppedDown();
}

// Run before each fill, since providers and list titles come from the document and may have
// changed since the last one.
void ChannelEditor::fillLists() {
    const Document& doc = ctx_.doc;
    // Clearing and refilling the box would otherwise emit currentTextChanged and write passing
    // values into lbx2_. The callers set the label themselves.
    const QSignalBlocker block(cbProv_);
    cbProv_->clear();
    // The item shows the converted text but carries the original bytes as its data. Matching and
    // saving use the bytes, so a provider is stored exactly as it was found.
    for (const std::string& p : FillProv(doc.db()).choices)
        cbProv_->addItem(utf8(text::cp1252ToUtf8(p)), QByteArray::fromStdString(p));
    for (int n = 0; n < layout::kFavouriteLists; ++n)
        cbfav_[size_t(n)]->setText(favouriteListCaption(doc, n + 1, ctx_.catalogue));
}

// Loads channel `c` into the widgets. The callers have checked that `c` is a channel slot.
// fillLists() comes first, because the provider can only be selected in a box already filled.
void ChannelEditor::fill(int c) {
    const Document& doc = ctx_.doc;
    fillLists();
    const ChannelFill fill = fillChannelForm(doc, c);
    const ChannelForm& f = fill.form;
    current_ = c;
    // Taken together with the fields, so that a later save can be checked against the record they
    // were read from.
    stamp_ = RecordStamp::channel(doc.db(), c);
    filled_ = true;
    eservicename_->setText(utf8(text::cp1252ToUtf8(f.name)));
    eserviceId_->setText(utf8(f.serviceId));
    eserviceIdHex_->setText(utf8(serviceIdHexMirror(f.serviceId, false)));
    pids_[0]->setText(utf8(f.videoPid));
    pids_[1]->setText(utf8(f.audioPid));
    pids_[2]->setText(utf8(f.txtPid));
    epcrpid_->setText(utf8(fill.pcrPid));
    epcrpidHex_->setText(utf8(fill.pcrPidHex));
    exvalid_->setText(utf8(fill.xvalid));
    enameCharSet_->setText(utf8(fill.nameCharSet));
    selectText(elangformat_, utf8(f.language1));
    selectText(elangformat1_, utf8(f.language2));
    eminage_->setChecked(f.locked);
    // A negative type stands for none of the listed ones, so no button stays chosen from the
    // previous channel.
    if (f.type >= 0)
        rgType_->setItemIndex(f.type);
    else
        rgType_->clearSelection();
    // The widgets are reused from channel to channel, so a box without a hint gets an empty tool
    // tip to remove the old one.
    for (int b = 0; b < kCasBoxes; ++b) {
        cas_[size_t(b)]->setChecked(f.cas[size_t(b)]);
        cas_[size_t(b)]->setToolTip(fill.casHints[size_t(b)]
                                        ? ctx_.text("msgDecValue").arg(*fill.casHints[size_t(b)])
                                        : QString());
    }
    for (int n = 0; n < layout::kFavouriteLists; ++n)
        cbfav_[size_t(n)]->setChecked(f.favourites[size_t(n)]);
    // The stored provider, or none when the list lacks it (an empty provider).
    int provider = -1;
    // Compares the stored bytes, not the displayed text. The loop runs to the end, so the last
    // match would win.
    for (int i = 0; i < cbProv_->count(); ++i)
        if (cbProv_->itemData(i).toByteArray().toStdString() == f.provider) provider = i;
    cbProv_->setCurrentIndex(provider);
    lbx1_->setText(ctx_.text("edSatellite").arg(utf8(fill.satelliteName)));
    // Set after the selection on purpose. Selecting may fire the handler of cbProv_, which writes
    // an empty text for -1, or may fire nothing when the index doesn't change; this line puts in
    // the stored provider either way.
    lbx2_->setText(ctx_.text("edProvider").arg(utf8(text::cp1252ToUtf8(f.provider))));
    lbx3_->setText(ctx_.text("edTransponder").arg(utf8(fill.transponder)));
}

// Switches the panel between edit and add. The save button is enabled again because a finished add
// leaves it disabled, and the step buttons are off during an add, which has no row to step from.
void ChannelEditor::open(bool add) {
    addMode_ = add;
    BtnValidChan_->setEnabled(true);
    lbTp_->setVisible(add);
    ecbTp_->setVisible(add);
    panel_->headerButton(0)->setEnabled(!add);
    panel_->headerButton(1)->setEnabled(!add);
    panel_->setTitle(ctx_.caption(add ? "mnuAddChan" : "mnuEditChan"));
    panel_->dropDown();
    eservicename_->setFocus();
}

void ChannelEditor::mnuEditChanClick() {
    const Document& doc = ctx_.doc;
    if (!doc.loaded()) return;
    // A satellite whose transponder list is empty has no list to edit a channel of.
    if (buildTransponderPicker(doc.db(), doc.view.satChoice).entries.empty()) {
        ctx_.prompter.message(ctx_.window, BoxKind::Plain, QString::fromLatin1(kApplicationTitle),
                              ctx_.text("msgNoList"));
        return;
    }
    // The view is kept in source_, so stepping and saving stay with it even if another view
    // becomes the source while the panel is open. A row without a channel ends the call with the
    // panel unchanged.
    const int source = sources_.source();
    if (source == kNoView) return;
    const SelectedRows rows = sources_.selectedRows(source, 1);
    if (rows.empty() || !Database::isChannelSlot(rows.selection.channels[0])) return;
    source_ = source;
    fill(rows.selection.channels[0]);
    open(false);
}

// Each condition is checked before a field is touched, so a refused add leaves the panel as it
// was.
void ChannelEditor::mnuAddChanClick() {
    const Document& doc = ctx_.doc;
    if (!doc.loaded()) return;
    Prompter& prompter = ctx_.prompter;
    // The choice counts from 1 and satellites from 0: choice 3 is satellite 2. Choice 0 gives -1,
    // no single satellite, and the user gets the message instead.
    const int sat = doc.view.satChoice - 1;
    if (sat < 0) {
        prompter.information(ctx_.window, ctx_.text("boxInformation"), ctx_.text("opd1_6"));
        return;
    }
    const int tps = doc.db().tpLimit(sat);
    if (tps == 0) {
        prompter.information(ctx_.window, ctx_.text("boxInformation"),
                             ctx_.text("msgNoTransponder"));
        return;
    }
    // Negative when no slot is free. The number is only provisional: addChannel() reports the slot
    // really used when the add is stored.
    newSlot_ = newChannelSlot(doc.db());
    if (newSlot_ < 0) {
        prompter.warning(ctx_.window, ctx_.text("boxWarning"),
                         ctx_.text("msgChannelMax") + QStringLiteral(" \n ") +
                             ctx_.text("msgMaximum"));
        return;
    }
    fillLists();
    {
        // An earlier add may have left addMode_ set, and filling the box would then write into
        // lbx3_.
        const QSignalBlocker block(ecbTp_);
        ecbTp_->clear();
        // Lines are added in transponder order without gaps, because the save takes the box's
        // index as the transponder's index.
        for (int t = 0; t < tps; ++t)
            ecbTp_->addItem(utf8(editorTransponderLine(doc.db().transponder(sat, t), true)));
        ecbTp_->setCurrentIndex(0);
    }
    // The teletext PID, type, CAS and favourite boxes keep what the panel showed last.
    eservicename_->clear();
    eserviceId_->setText(QStringLiteral("00000"));
    // Set by hand because setText on the service ID doesn't update its mirror; the PID mirrors
    // follow by themselves.
    eserviceIdHex_->setText(QStringLiteral("0000"));
    pids_[0]->setText(QStringLiteral("0000"));
    pids_[1]->setText(QStringLiteral("0000"));
    epcrpid_->clear();
    epcrpidHex_->clear();
    eminage_->setChecked(false);
    elangformat_->setCurrentIndex(0);
    elangformat1_->setCurrentIndex(0);
    // The first provider, or no selection when the document has none.
    cbProv_->setCurrentIndex(cbProv_->count() > 0 ? 0 : -1);
    current_ = newSlot_;
    addSatellite_ = sat;
    // The stamp covers the satellite and its transponders here, since the new channel has no
    // record yet to compare with.
    stamp_ = RecordStamp::transponders(doc.db(), sat);
    filled_ = true;
    lbx1_->setText(
        ctx_.text("edSatellite").arg(utf8(text::cp1252ToUtf8(doc.db().satellite(sat).name()))));
    // Both labels are written here because the boxes were filled with their signals blocked, so
    // their handlers have not run.
    lbx2_->setText(ctx_.text("edProvider").arg(cbProv_->currentText()));
    lbx3_->setText(ctx_.text("edTransponder").arg(ecbTp_->currentText()));
    open(true);
}

// Drops the panel down without reading the document again. With nothing filled, at the start or
// after closeQuietly(), it edits the selected row instead.
void ChannelEditor::showAgain() {
    if (!filled_) {
        mnuEditChanClick();
        return;
    }
    panel_->dropDown();
}

// Collects the widgets without changing them. Numbers stay as the text typed, and a box without a
// selection leaves its field at the default.
ChannelForm ChannelEditor::form() const {
    ChannelForm f;
    f.name = cp1252(eservicename_->text());
    f.serviceId = eserviceId_->text().toStdString();
    f.videoPid = pids_[0]->text().toStdString();
    f.audioPid = pids_[1]->text().toStdString();
    f.txtPid = pids_[2]->text().toStdString();
    if (elangformat_->currentIndex() >= 0) f.language1 = elangformat_->currentText().toStdString();
    if (elangformat1_->currentIndex() >= 0)
        f.language2 = elangformat1_->currentText().toStdString();
    // The item's data already holds the stored bytes, so unlike the name it needs no conversion.
    if (cbProv_->currentIndex() >= 0)
        f.provider = cbProv_->currentData().toByteArray().toStdString();
    f.locked = eminage_->isChecked();
    f.type = rgType_->itemIndex();
    for (int b = 0; b < kCasBoxes; ++b)
        f.cas[size_t(b)] = cas_[size_t(b)]->isChecked();
    for (int n = 0; n < layout::kFavouriteLists; ++n)
        f.favourites[size_t(n)] = cbfav_[size_t(n)]->isChecked();
    return f;
}

void ChannelEditor::BtnValidChanClick() {
    // A closed editor writes nothing: what it showed may belong to another document.
    if (!BtnValidChan_->isEnabled() || !isOpen()) return;
    // PID entries shorter than four characters get "0"s in front; the mirrors follow.
    for (QLineEdit* e : pids_)
        e->setText(utf8(padPid(e->text().toStdString())));
    // Read after the padding, so the form holds what the fields now show: a PID typed as "12" is
    // passed on as "0012".
    const ChannelForm f = form();
    const RecordStamp stamp = stamp_;
    if (addMode_) {
        // The transponder list belongs to the satellite chosen when the panel opened.
        const int sat = addSatellite_;
        const int tp = ecbTp_->currentIndex();
        int added = -1;
        if (!ctx_.runner.run(
                ctx_.caption("mnuAddChan"),
                [&](Document& doc) { return addChannel(doc, sat, tp, f, &added, stamp); },
                RunOptions{this, {}}))
            return;
        changes_ = true;
        // From here the panel shows the slot the channel was really given, in place of the
        // provisional one.
        current_ = added;
        // One opening adds one channel.
        BtnValidChan_->setEnabled(false);
        return;
    }
    // Locals fix the channel, the view and the selected position before the command runs, because
    // running it may change the views and their selection.
    const int c = current_;
    const int source = source_;
    const std::vector<int> selected = sources_.selectedRows(source, 1).positions;
    const int position = selected.empty() ? -1 : selected[0];
    bool favouritesChanged = false;
    if (!ctx_.runner.run(
            ctx_.caption("mnuEditChan"),
            [&](Document& doc) { return validateChannel(doc, c, f, &favouritesChanged, stamp); },
            RunOptions{this, {}}))
        return;
    changes_ = true;
    // The save has changed the record, so the stamp is taken anew; otherwise a second save from
    // the still open panel would be compared with the state before the first.
    stamp_ = RecordStamp::channel(ctx_.doc.db(), c);
    // The row that was selected is selected again.
    const int again = source == kMainListView ? sources_.positionOfChannel(source, c) : position;
    if (again >= 0) sources_.selectRows(source, {again});
    // changes_ is set by now, so this both closes the panel and refreshes the main list.
    if (favouritesChanged) closeClick();
}

// Moves from the view's present selection, not from the channel shown, and doesn't wrap: in 20
// rows, Next on row 19 gives 20 and stops. Fields not yet saved are replaced by those of the new
// row.
void ChannelEditor::step(int delta) {
    if (addMode_ || source_ == kNoView) return;
    const SelectedRows rows = sources_.selectedRows(source_, 1);
    if (rows.positions.empty()) return;
    const int next = rows.positions[0] + delta;
    if (next < 0 || next >= sources_.rowCount(source_)) return;
    sources_.selectRows(source_, {next});
    const SelectedRows now = sources_.selectedRows(source_, 1);
    // On a row without a channel the selection has already moved but the fields stay. The next
    // step goes on from that row, so such rows can be passed over.
    if (now.empty() || !Database::isChannelSlot(now.selection.channels[0])) return;
    fill(now.selection.channels[0]);
}

void ChannelEditor::nextClick() {
    step(1);
}
void ChannelEditor::prevClick() {
    step(-1);
}

void ChannelEditor::showLists() {
    ctx_.runner.refresh(Refresh::MainList);
}

// filled_ is kept, so Enter in a view can bring the same fields back. The refresh runs only if
// something was stored since the last close.
void ChannelEditor::closeClick() {
    panel_->closeUp();
    addMode_ = false;
    if (changes_) showLists();
    changes_ = false;
}

// Also forgets the channel, the stamp and filled_, as they describe records of a document state
// that is gone. The next Enter then reads the selected row afresh.
void ChannelEditor::closeQuietly() {
    panel_->closeUp();
    addMode_ = false;
    changes_ = false;
    filled_ = false;
    current_ = -1;
    stamp_ = {};
}

} // namespace teshhd::gui
