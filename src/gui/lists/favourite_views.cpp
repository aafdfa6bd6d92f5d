/*
 * Builds the favourites page, with ten tree views in a stack, their number buttons, the title
 * editor, the sorting options and the menu, and turns what the user does there into document
 * commands. Drops, sorting and title edits go through the command runner; its refreshed signal
 * leads back to refresh(), which refills models, title fields and menu from the document. Lists
 * are numbered from 1 to 10 throughout, while the arrays are indexed from 0, hence the many n - 1.
 * showList() keeps the buttons, the stack and the source view in step. build() creates the widgets
 * the other methods use and so has to run first.
 */
#include "lists/favourite_views.h"

#include "base/cp1252.h"
#include "lists/channel_list_model.h"
#include "lists/favourite_view_model.h"
#include "lists/main_panel.h"
#include "lists/selection.h"
#include "shell/command_runner.h"
#include "shell/feature_context.h"
#include "shell/prompter.h"
#include "shell/text_bindings.h"
#include "widgets/drop_down_panel.h"
#include "widgets/spare_width_column.h"

#include <QAction>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

namespace teshhd::gui {

namespace {

QString utf8(const std::string& s) {
    return QString::fromStdString(s);
}

// Column widths of a favourite view: group, Id, Ca, L, Name, Provider, Transponder, S. ID,
// A. PID, V. PID, T. PID, Satellite, ST.
const int kWidths[FavouriteViewModel::kColumns] = {12, 40, 24, 20, 170, 110, 156,
                                                   46, 46, 46, 46, 110, 30};
// Position of the Name column counting the group column as 0; it has to follow any change in the
// order of kWidths.
constexpr int kNameColumn = 4;

// The columns that sorting options enable, in the order of cbTriFav1..4.
constexpr FavouriteSort kSortColumns[4] = {FavouriteSort::Id, FavouriteSort::Cas,
                                           FavouriteSort::Lock, FavouriteSort::Name};
// Translates a sort column into its header section, which lies one above the core column because
// of the group column. The -1 at the end matches no section.
int sectionOf(FavouriteSort s) {
    switch (s) {
    case FavouriteSort::Id:
        return FavouriteViewModel::columnOf(FavId);
    case FavouriteSort::Cas:
        return FavouriteViewModel::columnOf(FavCa);
    case FavouriteSort::Lock:
        return FavouriteViewModel::columnOf(FavLock);
    case FavouriteSort::Name:
        return FavouriteViewModel::columnOf(FavName);
    }
    return -1;
}

bool acceptsRows(const QDropEvent* e) {
    return e->mimeData() &&
           e->mimeData()->hasFormat(QString::fromLatin1(ChannelListModel::kMimeType));
}

} // namespace

FavouriteListView::FavouriteListView(int n, QWidget* parent) : QTreeView(parent), n_(n) {
    setObjectName(QStringLiteral("gfav%1").arg(n));
    setProperty("tag", n);
    model_ = new FavouriteViewModel(this);
    setModel(model_);
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    // Together these three settings keep the single group permanently open: no arrow, no
    // collapsing and no double click.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    for (int c = 0; c < FavouriteViewModel::kColumns; ++c)
        setColumnWidth(c, kWidths[c]);
    new SpareWidthColumn(this, kNameColumn);
    // A model reset clears the spanned heading and the expansion, so both are set again after
    // every setView(). The connection has to come after setModel(): slots run in the order they
    // were connected, and the view's own reset handling must be over first.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        setFirstColumnSpanned(0, {}, true);
        expandAll();
    });
}

// Turns a drop point into a row position from 0 to the number of rows. Empty space means the end
// and the heading means the top. On a row, the lower half means after it: over row 3 the upper
// half gives 3 and the lower half 4.
int FavouriteListView::insertionIndex(const QPoint& pos) const {
    const QModelIndex at = indexAt(pos);
    const int rows = model_->rowCount(model_->index(0, 0));
    if (!at.isValid()) return rows;
    if (!at.parent().isValid()) return 0;
    const QRect r = visualRect(at);
    return pos.y() > r.center().y() ? at.row() + 1 : at.row();
}

void FavouriteListView::dragEnterEvent(QDragEnterEvent* e) {
    if (!acceptsRows(e)) {
        e->ignore();
        return;
    }
    // The base class sets up its drag state first; accepting afterwards overrides whatever it
    // decided about the event.
    QTreeView::dragEnterEvent(e);
    e->acceptProposedAction();
}

void FavouriteListView::dragMoveEvent(QDragMoveEvent* e) {
    if (!acceptsRows(e)) {
        e->ignore();
        return;
    }
    QTreeView::dragMoveEvent(e);
    // If the drag ended as a move, the source view would remove the dragged rows from its model by
    // itself. Reporting a copy prevents that, even when the user means to move.
    e->setDropAction(Qt::CopyAction);
    e->accept();
}

void FavouriteListView::dropEvent(QDropEvent* e) {
    if (!acceptsRows(e)) {
        e->ignore();
        return;
    }
    // Position, modifier and source are taken from the event before the base class handles it and
    // ends the drag.
    const int at = insertionIndex(e->position().toPoint());
    const bool copy = e->modifiers().testFlag(Qt::ControlModifier);
    QObject* source = e->source();
    // The base class ends the drag state; the model takes nothing. The rows never leave their
    // view through the drag itself: the command decides.
    QTreeView::dropEvent(e);
    e->setDropAction(Qt::CopyAction);
    e->accept();
    // Emitted last, when the event is settled, because the receiver may run a command that refills
    // this view's model.
    emit dropped(source, at, copy);
}

FavouritePage::FavouritePage(const FeatureContext& ctx, MainPanel& panel, SourceViews& sources,
                             QObject* parent)
    : QObject(parent), ctx_(ctx), panel_(panel), sources_(sources) {
    // Section -1 means not sorted yet, so the first click on any header sorts ascending.
    for (auto& s : sorted_)
        s = {-1, Qt::AscendingOrder};
    build();
    connect(&ctx_.runner, &CommandRunner::refreshed, this, [this](Refresh r) {
        if (has(r, Refresh::Favourites)) refresh();
    });
}

QString favouriteListCaption(const Document& doc, int n, const i18n::Catalogue& texts) {
    const FavouriteView& view = doc.favViews()[size_t(n - 1)];
    // The title is trimmed only for this test, so a title of nothing but spaces counts as untitled
    // and gets the numbered text in the language in use.
    if (text::trimmed(view.title).empty()) return texts.text(QStringLiteral("favNumber")).arg(n);
    return QString::fromStdString(favouriteCaption(view, n));
}

void FavouritePage::build() {
    QWidget* page = panel_.favouritesPage();
    // The page must come with a box layout already set; the parts below are appended to it from
    // top to bottom.
    auto* layout = qobject_cast<QBoxLayout*>(page->layout());

    auto* bar = new QWidget(page);
    bar->setObjectName(QStringLiteral("panFavButtons"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(2);
    buttons_ = new QButtonGroup(this);
    // The group does not manage the pressed state. showList() sets all ten buttons after every
    // click, so clicking the pressed one leaves it down.
    buttons_->setExclusive(false);
    for (int n = 1; n <= 10; ++n) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QStringLiteral("lbfav%1").arg(n));
        b->setText(QString::number(n));
        b->setCheckable(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttons_->addButton(b, n);
        barLayout->addWidget(b);
        lbfav_[size_t(n - 1)] = b;
    }
    layout->addWidget(bar);

    stack_ = new QStackedWidget(page);
    stack_->setObjectName(QStringLiteral("panFavViews"));
    for (int n = 1; n <= 10; ++n) {
        auto* v = new FavouriteListView(n, stack_);
        views_[size_t(n - 1)] = v;
        stack_->addWidget(v);
        sources_.addFavouriteView(n, v, FavouriteViewModel::columnOf(FavName));
        // The drag's source object is translated into a view number here; dropRows() ignores the
        // drop when that is kNoView.
        connect(v, &FavouriteListView::dropped, this, [this, n](QObject* from, int at, bool copy) {
            dropRows(n, sources_.sourceOf(from), at, copy);
        });
        connect(v->header(), &QHeaderView::sectionClicked, this,
                [this, n](int section) { headerClicked(n, section); });
    }
    layout->addWidget(stack_, 1);

    efavleft_ = new DropDownPanel(QStringLiteral("efavleft"), {},
                                  {ctx_.text("opd5_0"), ctx_.text("opd6_0")}, page);
    bindTexts(
        efavleft_, [this](const i18n::Catalogue& c) { efavleft_->setTitle(c.text("efavleft")); },
        ctx_.catalogue);
    efavleft_->setToolTip(ctx_.catalogue.hint(efavleft_->objectName()));
    auto* grid = new QGridLayout(efavleft_->body());
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    for (int n = 1; n <= 10; ++n) {
        auto* l =
            new QLabel(ctx_.catalogue.text(QStringLiteral("cpyfav%1").arg(n)), efavleft_->body());
        // The names run from Label77 for list 1 to Label86 for list 10.
        l->setObjectName(QStringLiteral("Label%1").arg(76 + n));
        auto* e = new QLineEdit(efavleft_->body());
        e->setObjectName(QStringLiteral("efav%1").arg(n));
        e->setMaxLength(32);
        // Two blocks of five lines, each a label beside its field: list 7 goes to row 1, with its
        // label in column 2 and its field in column 3.
        grid->addWidget(l, (n - 1) % 5, ((n - 1) / 5) * 2);
        grid->addWidget(e, (n - 1) % 5, ((n - 1) / 5) * 2 + 1);
        efav_[size_t(n - 1)] = e;
    }
    layout->addWidget(efavleft_);
    // The first footer button runs no command, so the document keeps its titles. Only the second
    // one saves.
    connect(efavleft_->footerButton(0), &QPushButton::clicked, efavleft_, &DropDownPanel::closeUp);
    connect(efavleft_->footerButton(1), &QPushButton::clicked, this,
            &FavouritePage::validateTitles);

    layout->addWidget(buildSorting(page));

    connect(buttons_, &QButtonGroup::idClicked, this, &FavouritePage::showList);
    QTabWidget* pages = panel_.satFavPages();
    connect(pages, &QTabWidget::currentChanged, this, &FavouritePage::pageShown);

    editfavorite1_ = new QAction(ctx_.text("editfavorite1"), ctx_.window);
    editfavorite1_->setObjectName(QStringLiteral("editfavorite1"));
    ctx_.actions.add(editfavorite1_);
    connect(editfavorite1_, &QAction::triggered, this, &FavouritePage::openTitles);
    menu07_ = ctx_.actions.menu(QStringLiteral("menu07"));
    // The menu names untitled lists in the language in use.
    bindTexts(
        this, [this](const i18n::Catalogue&) { MakeMenuFav(); }, ctx_.catalogue);
}

QWidget* FavouritePage::buildSorting(QWidget* parent) {
    auto* box = new QGroupBox(ctx_.text("eSortFav"), parent);
    box->setObjectName(QStringLiteral("eSortFav"));
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("cbTriFav%1").arg(i + 1);
        cbTriFav_[size_t(i)] = new QCheckBox(ctx_.catalogue.text(name), box);
        cbTriFav_[size_t(i)]->setObjectName(name);
        grid->addWidget(cbTriFav_[size_t(i)], i / 2, i % 2);
    }
    auto* all = new QPushButton(ctx_.text("btnApplyAll"), box);
    all->setObjectName(QStringLiteral("btnApplyAll"));
    auto* only = new QPushButton(ctx_.text("btnApplyOnly"), box);
    only->setObjectName(QStringLiteral("btnApplyOnly"));
    auto* restore = new QPushButton(ctx_.text("btnApplyRestore"), box);
    restore->setObjectName(QStringLiteral("btnApplyRestore"));
    grid->addWidget(all, 2, 0);
    grid->addWidget(only, 2, 1);
    grid->addWidget(restore, 3, 0, 1, 2);
    connect(all, &QPushButton::clicked, this, &FavouritePage::btnApplyAllClick);
    connect(only, &QPushButton::clicked, this, &FavouritePage::btnApplyOnlyClick);
    connect(restore, &QPushButton::clicked, this, &FavouritePage::btnApplyRestoreClick);
    return box;
}

void FavouritePage::refresh() {
    const Document& doc = ctx_.doc;
    for (int n = 1; n <= 10; ++n) {
        const FavouriteView& fav = doc.favViews()[size_t(n - 1)];
        // Titles are held in code page 1252 and converted for display. The heading receives the
        // title as stored, while the edit field gets it without surrounding spaces.
        views_[size_t(n - 1)]->favouriteModel()->setView(utf8(text::cp1252ToUtf8(fav.title)),
                                                         buildFavouriteRows(doc.db(), fav.rows));
        efav_[size_t(n - 1)]->setText(utf8(text::cp1252ToUtf8(text::trimmed(fav.title))));
    }
    MakeMenuFav();
}

FavouriteListView* FavouritePage::view(int n) const {
    return views_[size_t(n - 1)];
}

void FavouritePage::MakeMenuFav() {
    const Document& doc = ctx_.doc;
    // Clearing deletes the list entries, which the menu owns. The title editor's action belongs to
    // the window, survives, and is added again each time.
    menu07_->clear();
    menu07_->addAction(editfavorite1_);
    menu07_->addSeparator();
    for (int n = 1; n <= 10; ++n) {
        const QString title = favouriteListCaption(doc, n, ctx_.catalogue);
        QAction* a = menu07_->addAction(title);
        a->setObjectName(QStringLiteral("mnufav%1").arg(n));
        a->setProperty("tag", n);
        connect(a, &QAction::triggered, this, [this, n] { mnufavClick(n); });
        // List 10 is announced with the digit 0 in the tooltip, the others with their own number.
        lbfav_[size_t(n - 1)]->setToolTip(ctx_.text("lbfavHint").arg(title).arg(n == 10 ? 0 : n));
    }
    // Without a loaded document the whole menu disappears from the menu bar.
    const bool on = doc.loaded();
    menu07_->menuAction()->setVisible(on);
    menu07_->menuAction()->setEnabled(on);
    menu07_->setEnabled(on);
}

// Returns 0 when no button is down, as is the case before a list has been shown for the first
// time.
int FavouritePage::pressedList() const {
    for (int n = 1; n <= 10; ++n)
        if (lbfav_[size_t(n - 1)]->isChecked()) return n;
    return 0;
}

// Numbers outside 1 to 10 are ignored. Setting the buttons from code does not emit idClicked, so
// this cannot call itself again. The number is remembered in shown_ so that pageShown() can return
// to the same list.
void FavouritePage::showList(int n) {
    if (n < 1 || n > 10) return;
    shown_ = n;
    for (int i = 1; i <= 10; ++i)
        lbfav_[size_t(i - 1)]->setChecked(i == n);
    stack_->setCurrentWidget(view(n));
    sources_.setSource(n);
    view(n)->setFocus();
}

void FavouritePage::mnufavClick(int n) {
    // Changing the page triggers pageShown(), which brings back the list shown last. The requested
    // list must therefore be shown afterwards, or it would be replaced by the old one.
    panel_.satFavPages()->setCurrentWidget(panel_.favouritesPage());
    showList(n);
}

void FavouritePage::pageShown(int index) {
    QTabWidget* pages = panel_.satFavPages();
    QSplitter* splitter = panel_.splitter();
    const bool favourites = pages->widget(index) == panel_.favouritesPage();
    // The favourite views show twelve columns: the side panel widens while they are shown.
    if (splitter) {
        if (favourites) {
            // The widths are noted before widening, so that leaving the page can put them back.
            satelliteSizes_ = splitter->sizes();
            const int total = satelliteSizes_.value(0) + satelliteSizes_.value(1);
            // The side panel gets 45 percent of the width but at most 620, and never less than it
            // had. Sizes of 300 and 700 become 450 and 550; with 1600 in total the cap of 620
            // applies.
            const int left = std::max(satelliteSizes_.value(0), std::min(620, total * 45 / 100));
            splitter->setSizes({left, total - left});
        } else if (!satelliteSizes_.isEmpty()) {
            // Reached when another page is shown. As long as the favourites have never been opened
            // nothing is stored, and the splitter stays as it is.
            splitter->setSizes(satelliteSizes_);
        }
    }
    // The list shown has its number button down, so that "Apply only to the selected list"
    // works at once.
    if (favourites) showList(shown_);
}

void FavouritePage::openTitles() {
    const Document& doc = ctx_.doc;
    if (!doc.loaded()) return;
    // The page is changed before the fields are filled because showing it moves the focus to a
    // list view. The focus for the first title field is set at the very end for the same reason.
    panel_.satFavPages()->setCurrentWidget(panel_.favouritesPage());
    for (int n = 1; n <= 10; ++n)
        efav_[size_t(n - 1)]->setText(
            utf8(text::cp1252ToUtf8(text::trimmed(doc.favViews()[size_t(n - 1)].title))));
    efavleft_->dropDown();
    efav_[0]->setFocus();
}

// Converts all ten fields back to code page 1252 and hands them over as one command, so the titles
// change in a single step. The panel closes whether or not the command succeeds.
void FavouritePage::validateTitles() {
    std::array<std::string, 10> titles;
    for (int n = 0; n < 10; ++n)
        titles[size_t(n)] = text::utf8ToCp1252(efav_[size_t(n)]->text().toStdString());
    ctx_.runner.run(ctx_.caption("editfavorite1"),
                    [&](Document& doc) { return setFavouriteTitles(doc, titles); });
    efavleft_->closeUp();
}

void FavouritePage::dropRows(int target, int source, int at, bool copy) {
    if (source == kNoView || !isFavouriteView(target)) return;
    const SelectedRows rows = sources_.selectedRows(source, kSelectionLimit);
    if (rows.empty()) return;
    // The row count is taken before the command changes the list, since the clamping of the drop
    // position below refers to the old rows.
    const int before = int(ctx_.doc.favViews()[size_t(target - 1)].rows.size());
    const ChannelSelection& sel = rows.selection;
    // No more than kDropLimit rows count as landed, so rows beyond it are not selected afterwards.
    const int taken = std::min(int(sel.channels.size()), kDropLimit);
    if (!ctx_.runner.run(ctx_.text("stepDropOnFavourite"), [&](Document& doc) {
            return dropOnFavourite(doc, sel, target, at, copy);
        }))
        return;
    // The dropped rows are selected where they landed; the source's selection is cleared.
    int first = std::clamp(at, 0, before);
    // Within one list, the dragged rows that stood before the drop point leave gaps that pull the
    // block up. Rows 1 and 3 dropped at 5 both lie before it, so the block starts at 3 and rows 3
    // and 4 are selected. The count requires positions to hold at least as many entries as are
    // taken.
    if (source == target)
        first -= int(std::count_if(sel.positions.begin(), sel.positions.begin() + taken,
                                   [&](int p) { return p < std::clamp(at, 0, before); }));
    if (source != target) sources_.clearSelection(source);
    std::vector<int> landed;
    for (int i = 0; i < taken; ++i)
        landed.push_back(first + i);
    sources_.selectRows(target, landed);
    // The target becomes the source view, so the next channel command acts on the rows just
    // dropped.
    sources_.setSource(target);
}

// The place of a column in kSortColumns is also its place in the flags of each list; a column not
// listed there cannot be sorted.
bool FavouritePage::sortable(int n, FavouriteSort column) const {
    for (int i = 0; i < 4; ++i)
        if (kSortColumns[i] == column) return sortable_[size_t(n - 1)][size_t(i)];
    return false;
}

// Copies the four check boxes into the permissions of one list. Nothing is sorted here: the
// permissions only decide whether a later header click has an effect.
void FavouritePage::applySorting(int n) {
    for (int i = 0; i < 4; ++i)
        sortable_[size_t(n - 1)][size_t(i)] = cbTriFav_[size_t(i)]->isChecked();
    QHeaderView* h = view(n)->header();
    const bool any = std::find(sortable_[size_t(n - 1)].begin(), sortable_[size_t(n - 1)].end(),
                               true) != sortable_[size_t(n - 1)].end();
    // When no column is left to sort by, the arrow is hidden and the remembered direction
    // forgotten, so sorting starts ascending once it is allowed again. With at least one permitted
    // column, both stay as they are.
    if (!any) {
        h->setSortIndicatorShown(false);
        sorted_[size_t(n - 1)] = {-1, Qt::AscendingOrder};
    }
}

void FavouritePage::btnApplyAllClick() {
    for (int n = 1; n <= 10; ++n)
        applySorting(n);
}

void FavouritePage::btnApplyOnlyClick() {
    // Asks the buttons rather than shown_, which names a list even when no button is down.
    const int n = pressedList();
    if (n == 0) {
        ctx_.prompter.warning(ctx_.window, ctx_.text("boxWarning"),
                              ctx_.text("msgNoFavouriteList"));
        return;
    }
    applySorting(n);
}

void FavouritePage::btnApplyRestoreClick() {
    // The boxes must be cleared first, since applySorting() reads them for each list. The rows
    // keep their present order, as the document is not touched.
    for (QCheckBox* b : cbTriFav_)
        b->setChecked(false);
    for (int n = 1; n <= 10; ++n)
        applySorting(n);
}

void FavouritePage::headerClicked(int n, int section) {
    for (FavouriteSort column : kSortColumns) {
        if (sectionOf(column) != section) continue;
        // A click on a column that is not enabled for this list does nothing, and sections without
        // a sort column simply leave the loop.
        if (!sortable(n, column)) return;
        // These are references into sorted_, so the assignments below are remembered for the next
        // click.
        auto& [last, order] = sorted_[size_t(n - 1)];
        // A repeated click on the same section turns the order round and a different section
        // starts ascending: Name, Name, Id gives ascending, descending, ascending.
        order = last == section && order == Qt::AscendingOrder ? Qt::DescendingOrder
                                                               : Qt::AscendingOrder;
        last = section;
        const bool descending = order == Qt::DescendingOrder;
        ctx_.runner.run(ctx_.text("stepSortFavourite"), [&](Document& doc) {
            return sortFavouriteView(doc, n, column, descending);
        });
        QHeaderView* h = view(n)->header();
        // The view's own sorting is not switched on, so this only draws the arrow; the order of
        // the rows comes from the document.
        h->setSortIndicatorShown(true);
        h->setSortIndicator(section, order);
        return;
    }
}

} // namespace teshhd::gui
