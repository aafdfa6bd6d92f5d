/*
 * Builds the satellite and transponder lists, the search bar and the channel tree, and turns each
 * choice made in them into a change of the document's view state followed by a rebuild of the
 * tree. Mode buttons, sort items, search box and page tabs lead to UpdateMainList, which builds
 * the groups, translates their titles and passes them to showList. A satellite choice goes through
 * cbsatChange first, which drops the transponder choice and refills its list. The multi-choice
 * mode waits for its panel: while multiRequested_ is set, UpdateMainList opens the panel, and the
 * list is built on OK. Selections made by code run with signals blocked, so they do not re-enter
 * the handlers.
 */
#include "lists/list_views.h"

#include "base/cp1252.h"
#include "document/fixups.h"
#include "lists/channel_list_model.h"
#include "lists/main_panel.h"
#include "lists/multi_panel.h"
#include "shell/command_runner.h"
#include "shell/feature_context.h"
#include "shell/panel_host.h"
#include "shell/prompter.h"
#include "shell/text_bindings.h"
#include "widgets/spare_width_column.h"
#include "views/multi_choice.h"
#include "views/transponder_picker.h"
#include "widgets/radio_group.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

namespace teshhd::gui {

namespace {

QString utf8(const std::string& s) { return QString::fromStdString(s); }

// The titles of the groups that the list names by itself (the others name data: satellites,
// providers, transponders ...), in the language in use.
void translateGroupTitles(MainList& list, DisplayMode mode, const i18n::Catalogue& c) {
    auto text = [&c](const char* label) { return c.text(QString::fromLatin1(label)); };
    // Matches a title such as "Fav 3:  [Sport]" (two spaces) and captures "3" and "Sport". The
    // second group is greedy up to the final bracket, so a name that itself contains "]" is
    // captured whole.
    static const QRegularExpression favourite(QStringLiteral("^Fav (\\d+):  \\[(.*)\\]$"));
    // Titles are recognised by the English wording they are built with, so this has to run on a
    // freshly built list; a title already translated would no longer match. A title that matches
    // nothing keeps its text.
    for (Group& g : list.groups) {
        const QString title = QString::fromStdString(g.title);
        QString shown;
        switch (mode) {
        case DisplayMode::Global:
            if (title == QLatin1String("Global list - All satellites")) shown = text("grpGlobal");
            break;
        case DisplayMode::ByFreeToAir:
            if (title == QLatin1String("Free To Air (TV)"))
                shown = text("grpFtaTv");
            else if (title == QLatin1String("Free To Air (Radio)"))
                shown = text("grpFtaRadio");
            else if (title == QLatin1String("Free To Air (TV+Radio)"))
                shown = text("grpFtaBoth");
            break;
        case DisplayMode::ByLocked:
            if (title == QLatin1String("Locked Channels")) shown = text("grpLocked");
            break;
        case DisplayMode::ByLetter:
            // "Letter " is 7 characters long, so "Letter A" leaves "A" for the translated pattern.
            if (title.startsWith(QLatin1String("Letter ")))
                shown = text("grpLetter").arg(title.mid(7));
            break;
        case DisplayMode::QuickSearch:
            // The prefix has 8 characters: "Search: NEWS" leaves "NEWS".
            if (title.startsWith(QLatin1String("Search: ")))
                shown = text("grpSearch").arg(title.mid(8));
            break;
        case DisplayMode::ByFavourites:
            // Both captures go into one arg() call, so a "%1" inside the name of a favourite list
            // is not taken for a placeholder.
            if (const QRegularExpressionMatch m = favourite.match(title); m.hasMatch())
                shown = text("grpFavList").arg(m.captured(1), m.captured(2));
            break;
        case DisplayMode::MultiChoice:
            // The suffix has 11 characters, its leading space included: "XYZ - unused -" becomes
            // "XYZ" inside the translated pattern.
            if (title.endsWith(QLatin1String(" - unused -")))
                shown = text("grpUnused").arg(title.chopped(11));
            break;
        default:
            break;
        }
        // A null string means that no case recognised the title, which is then left alone.
        if (!shown.isNull()) g.title = shown.toStdString();
    }
}

// Column widths of the channel list, in pixels at the default font.
const int kColumnWidths[ChannelListModel::kColumns] = {
    52, 44, 26, 22, 200, 130, 180, 52, 50, 50, 50, 70, 120, 30, 30, 44};

// The visible satellite and transponder lists.
QListWidget* pickerList(const QString& name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setToolTip(builtInCatalogue().hint(name));
    list->setUniformItemSizes(true);
    list->setAlternatingRowColors(true);
    return list;
}

QComboBox* hiddenPicker(const QString& name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->hide();
    return box;
}

} // namespace

ListViews::ListViews(const FeatureContext& ctx, MainPanel* panel)
    : QObject(panel), ctx_(ctx), doc_(ctx.doc), panel_(panel) {
    // The widgets come first: the menu handlers and the language callback below use the lists,
    // headers and search bar created here.
    buildSatellitePage();
    buildCentre();
    connectMenus();
    // The pickers, and the list's own group titles, follow the language in use.
    bindTexts(
        this,
        [this](const i18n::Catalogue& c) {
            // The pickers' texts change at once, even with no document. The channel list is left
            // alone while a multi-choice request is open, because UpdateMainList would then fill
            // the panel again from the initial choice.
            showPickerTexts(c);
            if (doc_.loaded() && !multiRequested_)
                UpdateMainList(modeNumber(doc_.view.displayMode));
        },
        ctx_.catalogue);
    multi_ = new MultiPanel(ctx_.window);
    connect(multi_, &MultiPanel::okClicked, this, &ListViews::BtnOkMultiClick);
    connect(multi_, &MultiPanel::cancelClicked, this, &ListViews::BtnCancelMultiClick);
    connect(&ctx_.host, &QDialog::finished, this, &ListViews::multiHostClosed);
}

// The branches run from the widest change to the narrowest, and one is enough: refillSatellites
// ends in cbsatChange, which ends in UpdateMainList. A refresh of the satellites or transponders
// therefore resets the transponder choice to 0 as well.
void ListViews::refresh(Refresh r) {
    if (!doc_.loaded()) return;
    if (has(r, Refresh::Satellites))
        refillSatellites();
    else if (has(r, Refresh::Transponders))
        cbsatChange(doc_.view.satChoice);
    else if (has(r, Refresh::MainList))
        UpdateMainList(modeNumber(doc_.view.displayMode));
}

// A satChoice of 0 stands for all satellites; a satellite is stored as its index plus one.
bool ListViews::globalListShown() const {
    return doc_.view.displayMode == DisplayMode::Global && doc_.view.satChoice == 0 &&
           panel_->channelPages()->currentIndex() == 0;
}

void ListViews::showGlobalList(bool combinedPage) {
    if (combinedPage) panel_->channelPages()->setCurrentIndex(0);
    panel_->setModeButton(100);
    // The sort item of the mode and the satellite lists' first row; the main list follows.
    sOptionsClick(100);
    // sOptionsClick has already selected the first row, but with signals blocked, so the
    // transponder lists still belong to the former satellite. This call refills them and rebuilds
    // the main list once more.
    cbsatChange(0);
}

void ListViews::buildSatellitePage() {
    QWidget* page = panel_->satellitePage();
    auto* layout = qobject_cast<QBoxLayout*>(page->layout());

    cbSort_ = new QComboBox(page);
    cbSort_->setObjectName(QStringLiteral("cbSort"));
    bindItems(cbSort_, itemLabels(cbSort_->objectName(), 3), ctx_.catalogue);
    layout->addWidget(cbSort_);

    satHeader_ = new QLabel(page);
    satHeader_->setObjectName(QStringLiteral("lbSatHeader"));
    layout->addWidget(satHeader_);
    cbsat_ = pickerList(QStringLiteral("cbsat_"), page);
    // The stretch factors share the spare height about 3 to 2 with the transponder panel, so 500
    // spare pixels split into roughly 300 and 200. While that panel is hidden, the satellite list
    // gets its part too.
    layout->addWidget(cbsat_, 3);

    // The hidden pickers other commands read: the satellite and transponder choices.
    cbsat_hidden_ = hiddenPicker(QStringLiteral("cbsat"), page);
    cbsat3120_ = hiddenPicker(QStringLiteral("cbsat3120"), page);
    cbtp_hidden_ = hiddenPicker(QStringLiteral("cbtp"), page);

    tpPanel_ = new QWidget(page);
    tpPanel_->setObjectName(QStringLiteral("panTpList"));
    auto* tpLayout = new QVBoxLayout(tpPanel_);
    tpLayout->setContentsMargins(0, 4, 0, 0);
    tpHeader_ = new QLabel(tpPanel_);
    tpHeader_->setObjectName(QStringLiteral("lbTpHeader"));
    tpLayout->addWidget(tpHeader_);
    cbtp_ = pickerList(QStringLiteral("cbtp_"), tpPanel_);
    QFont mono = cbtp_->font();
    // A fixed-width font keeps text that is aligned with spaces in straight columns.
    mono.setFamily(QStringLiteral("DejaVu Sans Mono"));
    cbtp_->setFont(mono);
    tpLayout->addWidget(cbtp_);
    tpPanel_->hide();
    layout->addWidget(tpPanel_, 2);

    // The signals are connected last, so nothing set up above reaches the handlers during
    // construction.
    connect(cbSort_, &QComboBox::currentIndexChanged, this, &ListViews::cbSortChange);
    // The handler takes the value stored with the item, not its row, because the rows move when
    // the sort order changes. The item is null when the list has no current row.
    connect(cbsat_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item) cbsat_ItemSelected(item->data(Qt::UserRole).toInt());
    });
    connect(cbtp_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item) cbtp_ItemSelected(item->data(Qt::UserRole).toInt());
    });
}

void ListViews::buildCentre() {
    QFrame* area = panel_->listArea();
    auto* layout = qobject_cast<QBoxLayout*>(area->layout());

    auto* bar = new QWidget(area);
    bar->setObjectName(QStringLiteral("panListBar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(2, 0, 2, 0);
    BtnColl_ = new QToolButton(bar);
    BtnColl_->setObjectName(QStringLiteral("BtnColl"));
    BtnColl_->setToolTip(ctx_.catalogue.hint(BtnColl_->objectName()));
    BtnColl_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The caption is also the state that BtnCollClick reads, so it needs a value before the first
    // click.
    setCollapseCaption(false);
    barLayout->addWidget(BtnColl_);

    searchBar_ = new QWidget(bar);
    searchBar_->setObjectName(QStringLiteral("panSearch"));
    auto* searchLayout = new QHBoxLayout(searchBar_);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    equick_ = new QLineEdit(searchBar_);
    equick_->setObjectName(QStringLiteral("equick"));
    equick_->setClearButtonEnabled(true);
    equick_->setMinimumWidth(220);
    searchLayout->addWidget(equick_);
    rgSearch_ = new RadioGroup(QStringLiteral("rgSearch"), QString(), {}, searchBar_);
    bindItems(rgSearch_, itemLabels(rgSearch_->objectName(), 3), ctx_.catalogue);
    if (auto* box = qobject_cast<QBoxLayout*>(rgSearch_->layout())) {
        box->setDirection(QBoxLayout::LeftToRight);
        box->setContentsMargins(4, 0, 4, 0);
    }
    rgSearch_->setFlat(true);
    // The first rule is selected before itemIndexChanged is connected further down, so this does
    // not start a rebuild.
    rgSearch_->setItemIndex(0);
    searchLayout->addWidget(rgSearch_);
    searchBar_->hide();
    barLayout->addWidget(searchBar_);
    barLayout->addStretch(1);
    layout->addWidget(bar);

    listChan_ = new QTreeView(area);
    listChan_->setObjectName(QStringLiteral("listChan"));
    model_ = new ChannelListModel(listChan_);
    listChan_->setModel(model_);
    // Equal row heights let the tree lay out a long list without measuring each row.
    listChan_->setUniformRowHeights(true);
    listChan_->setAlternatingRowColors(true);
    listChan_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listChan_->setSelectionBehavior(QAbstractItemView::SelectRows);
    listChan_->setAllColumnsShowFocus(true);
    // Rows can be dragged out of this tree but not dropped on it. showList switches dragging on or
    // off for each list it displays.
    listChan_->setDragDropMode(QAbstractItemView::DragOnly);
    listChan_->setDragEnabled(true);
    listChan_->setExpandsOnDoubleClick(true);
    listChan_->header()->setStretchLastSection(false);
    listChan_->header()->setSectionsMovable(false);
    for (int c = 0; c < ChannelListModel::kColumns; ++c)
        listChan_->setColumnWidth(c, kColumnWidths[c]);
    listChan_->setColumnHidden(ChannelListModel::columnOf(ColNew), true);
    new SpareWidthColumn(listChan_, ChannelListModel::columnOf(ColName));
    layout->addWidget(listChan_, 1);

    connect(BtnColl_, &QToolButton::clicked, this, &ListViews::BtnCollClick);
    connect(equick_, &QLineEdit::textChanged, this, [this](const QString& typed) {
        // The search box takes upper case only.
        const QString upper = typed.toUpper();
        // Setting the upper-case text calls this handler again, and that inner call does the
        // search; the outer one only restores the cursor, which setText moves to the end. Typing
        // "b" between A and C gives "AbC" with the cursor at 2; the inner call searches for "ABC"
        // and the cursor returns to 2.
        if (upper != typed) {
            const int pos = equick_->cursorPosition();
            equick_->setText(upper);
            equick_->setCursorPosition(pos);
            return;
        }
        // The text is stored even with no document loaded; only the rebuild needs one. Text typed
        // before loading therefore applies to the first list built afterwards.
        doc_.view.searchText = text::utf8ToCp1252(upper.toStdString());
        if (doc_.loaded()) UpdateMainList(modeNumber(doc_.view.displayMode));
    });
    connect(rgSearch_, &RadioGroup::itemIndexChanged, this, [this](int rule) {
        doc_.view.searchRule = rule;
        if (doc_.loaded()) UpdateMainList(modeNumber(doc_.view.displayMode));
    });
    QTabWidget* pages = panel_->channelPages();
    // The page is read once here because currentChanged reports later changes only.
    doc_.view.page = ChannelPage(pages->currentIndex());
    connect(pages, &QTabWidget::currentChanged, this, [this](int index) {
        doc_.view.page = ChannelPage(index);
        if (doc_.loaded()) UpdateMainList(modeNumber(doc_.view.displayMode));
    });
}

void ListViews::connectMenus() {
    // idClicked comes from clicks, not from a button being checked by code, so pressModeButton
    // does not loop back here. Mode 15 has its own path because sOptionsClick does not set
    // multiRequested_ and would not open the panel.
    connect(panel_->modeButtons(), &QButtonGroup::idClicked, this, [this](int mode) {
        if (mode == 15)
            spd12Click();
        else
            sOptionsClick(mode);
    });
    QActionGroup* group = ctx_.actions.group(QStringLiteral("usortGroup"));
    // Some commands leave no sort item checked.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // The handlers hang on triggered, not toggled, so checkSortItem can check and uncheck items
    // without starting a command.
    for (QAction* a : group->actions()) {
        if (a->objectName() == QLatin1String("usort12"))
            connect(a, &QAction::triggered, this, &ListViews::spd12Click);
        else
            connect(a, &QAction::triggered, this, [this, a] { usortClick(a); });
    }
    connect(ctx_.actions.action(QStringLiteral("mnuHexDec")), &QAction::toggled, this,
            [this](bool on) {
                doc_.view.decimal = on;
                if (doc_.loaded()) UpdateMainList(modeNumber(doc_.view.displayMode));
            });
}

// The mode is set before cbsatChange because that last call builds the main list from it.
// Fillcbsat must come before the selection, which needs the new entries.
void ListViews::afterLoad() {
    Fillcbsat();
    doc_.view.displayMode = DisplayMode::Global;
    pressModeButton(100);
    checkSortItem(100);
    selectSatelliteEntry(0);
    cbsatChange(0);
}

// Callers pass -1 to clear every item. An action without the property counts as tag 0, since an
// invalid variant converts to 0.
void ListViews::checkSortItem(int tag) {
    for (QAction* a : ctx_.actions.group(QStringLiteral("usortGroup"))->actions())
        a->setChecked(a->property("tag").toInt() == tag);
}

void ListViews::pressModeButton(int mode) { panel_->setModeButton(mode); }

// Changes only the button and the menu item; the view's display mode and the channel list stay as
// they are.
void ListViews::markMode(int mode) {
    pressModeButton(mode);
    checkSortItem(mode);
}

// Brings the visible list and both hidden pickers to the same satellite, found by value and not by
// row. Without the blockers, moving the row would call cbsat_ItemSelected, which switches a global
// list to the satellite mode. A value that is not found leaves the hidden pickers with no choice
// and the visible list on its old row.
void ListViews::selectSatelliteEntry(int value) {
    const QSignalBlocker b1(cbsat_), b2(cbsat_hidden_), b3(cbsat3120_);
    for (int i = 0; i < cbsat_->count(); ++i)
        if (cbsat_->item(i)->data(Qt::UserRole).toInt() == value) cbsat_->setCurrentRow(i);
    cbsat_hidden_->setCurrentIndex(cbsat_hidden_->findData(value));
    cbsat3120_->setCurrentIndex(cbsat3120_->findData(value));
}

void ListViews::sOptionsClick(int mode) {
    // A number that is no display mode is dropped before anything has changed.
    const std::optional<DisplayMode> known = displayModeOf(mode);
    if (!known) return;
    checkSortItem(mode);
    doc_.view.displayMode = *known;
    if (mode == 100) {
        // The global list is always shown for all satellites.
        doc_.view.satChoice = 0;
        // Only the selection moves here. The transponder lists are refilled by cbsatChange, which
        // a caller such as showGlobalList runs afterwards.
        selectSatelliteEntry(0);
    }
    UpdateMainList(mode);
}

void ListViews::usortClick(QAction* item) {
    const int tag = item->property("tag").toInt();
    checkSortItem(-1);
    // An item whose tag has no mode button ends here, with all sort items unchecked and the list
    // unchanged.
    if (!panel_->modeButtons()->button(tag)) return;
    // The optional exclusion lets a click on the checked item uncheck it, so the check mark is set
    // again explicitly.
    item->setChecked(true);
    pressModeButton(tag);
    sOptionsClick(tag);
}

void ListViews::spd12Click() {
    checkSortItem(-1);
    ctx_.actions.action(QStringLiteral("usort12"))->setChecked(true);
    pressModeButton(15);
    // Must be set before UpdateMainList, which opens the panel only while this flag is up and
    // otherwise rebuilds from the stored choice.
    multiRequested_ = true;
    doc_.view.displayMode = DisplayMode::MultiChoice;
    UpdateMainList(15);
}

// Does nothing without a document or for an unknown mode. Callers set the view's display mode
// themselves; this method does not store the mode it is given.
void ListViews::UpdateMainList(int mode) {
    const std::optional<DisplayMode> known = displayModeOf(mode);
    if (!doc_.loaded() || !known) return;
    // The flag separates asking for a choice from redrawing an accepted one: once OK has cleared
    // it, a page change, for example, rebuilds the list from doc_.multiChoice without opening the
    // panel.
    if (*known == DisplayMode::MultiChoice && multiRequested_) {
        UpdateMultiList();
        return;
    }
    // The favourites list reads the lists: the views are written back first.
    if (*known == DisplayMode::ByFavourites)
        ctx_.runner.fixUp(ctx_.text("fixFavourites"), writeBackFavourites);
    MainList list = buildMainList(doc_.db(), doc_.view, *known, doc_.multiChoice);
    translateGroupTitles(list, *known, ctx_.catalogue);
    showList(std::move(list));
}

void ListViews::showList(MainList list) {
    // The names the list shows for unnamed channels are stored as part of the current state.
    if (!list.renames.empty())
        ctx_.runner.fixUp(ctx_.text("fixNames"),
                          [&](Document& d) { applyChannelRenames(d, list.renames); });
    tpPanel_->setVisible(list.transponderPickerVisible);
    cbtp_hidden_->setEnabled(list.transponderPickerVisible);
    searchBar_->setVisible(list.searchVisible);
    model_->setDragEnabled(list.dragEnabled);
    listChan_->setDragEnabled(list.dragEnabled);
    // These flags are copied out because the list is moved into the model below and must not be
    // read after that.
    const bool collapsed = list.collapsed;
    const bool setsCaption = list.setsCollapseCaption;
    const bool focusSearch = list.focusSearch;

    // Painting is held back until the new rows are in place and expanded or collapsed, so no
    // half-finished state shows.
    listChan_->setUpdatesEnabled(false);
    model_->setList(std::move(list));
    // The top-level rows are the groups; spanning the first column lets a title run across the
    // whole width. This is set anew since the rows have just been replaced.
    for (int g = 0; g < model_->rowCount(); ++g) listChan_->setFirstColumnSpanned(g, {}, true);
    if (collapsed)
        listChan_->collapseAll();
    else
        listChan_->expandAll();
    // A list that does not set the caption leaves the button in its former state.
    if (setsCaption) setCollapseCaption(collapsed);
    listChan_->setUpdatesEnabled(true);
    if (focusSearch) equick_->setFocus();
}

void ListViews::Fillcbsat() {
    SatellitePicker picker = buildSatellitePicker(doc_.db(), order_);
    // "<All Satellites>" stays on top whatever the order.
    std::stable_partition(picker.entries.begin(), picker.entries.end(),
                          [](const SatelliteEntry& e) { return e.value == 0; });
    // Clearing the pickers and adding the first entry both change the current item, which would
    // otherwise call the selection handlers in the middle of the refill.
    const QSignalBlocker b1(cbsat_), b2(cbsat_hidden_), b3(cbsat3120_);
    cbsat_->clear();
    cbsat_hidden_->clear();
    cbsat3120_->clear();
    for (const SatelliteEntry& e : picker.entries) {
        auto* item = new QListWidgetItem(utf8(e.caption), cbsat_);
        item->setData(Qt::UserRole, e.value);
        if (!e.secondary.empty()) item->setToolTip(utf8(e.secondary));
        cbsat_hidden_->addItem(utf8(e.caption), e.value);
        cbsat3120_->addItem(utf8(e.caption), e.value);
    }
    // The entry for all satellites is not counted: 5 entries give 4 satellites. With no entries
    // the result is -1, and the header stays blank.
    satCount_ = int(picker.entries.size()) - 1;
    showPickerTexts(ctx_.catalogue);
    // This overwrites the satellite chosen so far, so a caller that wants to keep it, such as
    // cbSortChange or refillSatellites, has to save it beforehand.
    doc_.view.satChoice = picker.choice;
    selectSatelliteEntry(picker.choice);
    // Measured after showPickerTexts so that the translated name of the first entry counts towards
    // the width.
    fitSatelliteList();
}

void ListViews::fitSatelliteList() {
    // The list grows to its longest name (the side pages stop at a maximum; never narrower).
    const QFontMetrics metrics(cbsat_->font());
    int widest = 0;
    for (int i = 0; i < cbsat_->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(cbsat_->item(i)->text()));
    // Room for the frame, a scroll bar and the text margins. With a frame of 1, a scroll bar of 16
    // and a margin of 2, the padding is 2 + 16 + 4 + 12 = 34, so a name 180 pixels wide asks for
    // 214.
    const int padding = 2 * cbsat_->frameWidth() +
                        cbsat_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                        2 * cbsat_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12;
    panel_->widenSidePagesFor(cbsat_, widest + padding);
}

// A negative count means that the list has not been filled. Only the visible lists are translated;
// the hidden pickers keep the captions they were filled with.
void ListViews::showPickerTexts(const i18n::Catalogue& c) {
    satHeader_->setText(satCount_ < 0 ? QString()
                                      : c.text(QStringLiteral("satCount")).arg(satCount_));
    tpHeader_->setText(tpCount_ < 0 ? c.text(QStringLiteral("tpList"))
                                    : c.text(QStringLiteral("tpCount")).arg(tpCount_));
    // The satellite list's entry of all satellites; the transponder list's one entry when all
    // satellites are chosen.
    for (int i = 0; i < cbsat_->count(); ++i)
        if (cbsat_->item(i)->data(Qt::UserRole).toInt() == 0)
            cbsat_->item(i)->setText(c.text(QStringLiteral("allSatellites")));
    // The count check also keeps item(0) from being used on an empty list, where it is null.
    if (tpAll_ && cbtp_->count() == 1)
        cbtp_->item(0)->setText(c.text(QStringLiteral("allTransponders")));
}

void ListViews::refillSatellites() {
    const int choice = doc_.view.satChoice;
    Fillcbsat();
    // The choice is the satellite's index plus one, so 3 asks whether satellite 2 is still in use.
    // If it is not, the choice falls back to 0, all satellites.
    const int keep = choice > 0 && doc_.db().isSatUsed(choice - 1) ? choice : 0;
    selectSatelliteEntry(keep);
    cbsatChange(keep);
}

void ListViews::cbsat_ItemSelected(int value) {
    // The global list covers all satellites, so picking an entry there moves to the satellite
    // mode. Other modes stay and are narrowed to the choice. The mode has to change before
    // cbsatChange, which rebuilds the list with it.
    if (doc_.view.displayMode == DisplayMode::Global) {
        doc_.view.displayMode = DisplayMode::BySatellite;
        pressModeButton(0);
        checkSortItem(0);
    }
    selectSatelliteEntry(value);
    cbsatChange(value);
}

void ListViews::cbsatChange(int choice) {
    doc_.view.satChoice = choice;
    // A transponder choice has meaning only within its satellite, so it does not outlive a change
    // of satellite.
    doc_.view.tpChoice = 0;
    TransponderPicker picker = buildTransponderPicker(doc_.db(), choice);
    {
        // Filling the list and setting its current row would otherwise call cbtp_ItemSelected,
        // which overwrites the transponder choice and rebuilds the main list too early.
        const QSignalBlocker b1(cbtp_), b2(cbtp_hidden_);
        cbtp_->clear();
        cbtp_hidden_->clear();
        for (const TransponderEntry& e : picker.entries) {
            auto* item = new QListWidgetItem(utf8(e.caption), cbtp_);
            item->setData(Qt::UserRole, e.value);
        }
        for (const auto& row : picker.dropDown)
            cbtp_hidden_->addItem(utf8(row[0] + "  " + row[1] + "  " + row[2] + "  " + row[3]));
        cbtp_hidden_->setToolTip(utf8(picker.dropDownHeader));
        tpCount_ = int(picker.entries.size());
        // Set before showPickerTexts, which uses it to decide whether the single entry gets the
        // translated text for all transponders.
        tpAll_ = choice <= 0;
        showPickerTexts(ctx_.catalogue);
        for (int i = 0; i < cbtp_->count(); ++i)
            if (cbtp_->item(i)->data(Qt::UserRole).toInt() == picker.tpChoice) cbtp_->setCurrentRow(i);
        cbtp_hidden_->setCurrentIndex(0);
    }
    // showList sets this state again for the list it displays, so the value here lasts only when
    // UpdateMainList shows no list.
    cbtp_hidden_->setEnabled(picker.enabled);
    UpdateMainList(modeNumber(doc_.view.displayMode));
}

void ListViews::cbtp_ItemSelected(int value) {
    doc_.view.tpChoice = value;
    UpdateMainList(modeNumber(doc_.view.displayMode));
    // The rebuild may have put the focus in the search box; taking it back lets the arrow keys go
    // on through the transponders.
    if (doc_.view.satChoice > 0 && tpPanel_->isVisible()) cbtp_->setFocus();
}

void ListViews::cbSortChange(int order) {
    // The index is cast directly, so the entries of cbSort must stay in the order of the
    // SatelliteOrder values.
    order_ = SatelliteOrder(order);
    // Sorting keeps the satellite the user chose.
    const int choice = doc_.view.satChoice;
    Fillcbsat();
    doc_.view.satChoice = choice;
    // The main list is not rebuilt, because only the order of the satellites has changed.
    selectSatelliteEntry(choice);
}

void ListViews::BtnCollClick() {
    const bool collapse = BtnColl_->text() == QLatin1String("g");
    if (collapse)
        listChan_->collapseAll();
    else
        listChan_->expandAll();
    setCollapseCaption(collapse);
}

// The button shows its icon only, so the letter is never seen; it is there for BtnCollClick, which
// collapses on "g" and expands on "c".
void ListViews::setCollapseCaption(bool collapsed) {
    // "c" while the groups are collapsed, "g" while expanded; drawn as an arrow icon.
    BtnColl_->setText(collapsed ? QStringLiteral("c") : QStringLiteral("g"));
    BtnColl_->setIcon(BtnColl_->style()->standardIcon(
        collapsed ? QStyle::SP_TitleBarUnshadeButton : QStyle::SP_TitleBarShadeButton));
}

// The panel starts from a choice derived from the data, not from the one last accepted. The
// channel list keeps its former content while the panel is open.
void ListViews::UpdateMultiList() {
    multi_->fill(doc_.db(), initialMultiChoice(doc_.db()));
    ctx_.host.setWindowTitle(ctx_.caption("usort12"));
    ctx_.host.showInCommon(multi_);
}

// A choice without a satellite or a language gets a warning and leaves the panel open with the
// request still pending, so the user can correct it.
void ListViews::BtnOkMultiClick() {
    const MultiChoice choice = multi_->choice();
    switch (checkMultiChoice(choice)) {
    case MultiChoiceProblem::NoSatellite:
        ctx_.prompter.warning(ctx_.window, ctx_.text("boxWarning"),
                              ctx_.text("opd1_10") + QStringLiteral(" \n") + ctx_.text("lbimp1"));
        multi_->focusSatellites();
        return;
    case MultiChoiceProblem::NoLanguage:
        ctx_.prompter.warning(ctx_.window, ctx_.text("boxWarning"),
                              ctx_.text("opd1_10") + QStringLiteral(" \n ") +
                                  ctx_.text("msgSelectLanguage"));
        multi_->focusLanguages();
        return;
    case MultiChoiceProblem::None:
        break;
    }
    // Cleared before the host closes: if closing emits finished, multiHostClosed would otherwise
    // take it for a cancel and switch to the global list.
    multiRequested_ = false;
    ctx_.host.closeInCommon(multi_);
    // Stored so that later rebuilds in this mode can repeat the list without asking again.
    doc_.multiChoice = choice;
    MainList list = buildMultiChoiceList(doc_.db(), doc_.view, choice);
    translateGroupTitles(list, DisplayMode::MultiChoice, ctx_.catalogue);
    showList(std::move(list));
}

// Cancelling leads to the global list, not back to the mode shown before. The flag is cleared
// first for the same reason as on OK.
void ListViews::BtnCancelMultiClick() {
    multiRequested_ = false;
    ctx_.host.closeInCommon(multi_);
    pressModeButton(100);
    sOptionsClick(100);
}

// After OK or Cancel the flag is already down, so a finished signal that follows them does nothing
// here.
void ListViews::multiHostClosed() {
    // Escape closes the host like Cancel.
    if (multiRequested_ && doc_.view.displayMode == DisplayMode::MultiChoice) BtnCancelMultiClick();
}

} // namespace teshhd::gui
