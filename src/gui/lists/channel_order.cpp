/*
 * Moves blocks of selected rows, either in a favourite view or in the main list. Favourite moves
 * run as commands on the document, whereas main-list moves rearrange only the model until
 * saveOrder() hands the displayed channel sequence to saveGlobalOrder(). Keys and menu entries
 * meet in upDown(), which picks the path and may lead through the redirect question into the move
 * panel. The panel borrows the list view from openPanel() until hostClosed(), where accepted_
 * decides between saving the new order and rebuilding the old one.
 */
#include "lists/channel_order.h"

#include "lists/channel_list_model.h"
#include "lists/list_views.h"
#include "lists/main_panel.h"
#include "lists/move_global_panel.h"
#include "lists/selection.h"
#include "menus/context_menus.h"
#include "shell/command_runner.h"
#include "shell/feature_context.h"
#include "shell/panel_host.h"
#include "shell/prompter.h"

#include <QAction>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeView>
#include <algorithm>

namespace teshhd::gui {

ChannelOrder::ChannelOrder(const FeatureContext& ctx, ListViews& views, MainPanel& panel,
                           SourceViews& sources, QObject* parent)
    : QObject(parent), ctx_(ctx), views_(views), main_(panel), sources_(sources) {
    setObjectName(QStringLiteral("channelOrder"));
    panel_ = new MoveGlobalPanel(ctx_.window);
    connect(panel_, &MoveGlobalPanel::upClicked, this, [this] { moveMainList(RowMove::up()); });
    connect(panel_, &MoveGlobalPanel::downClicked, this, [this] { moveMainList(RowMove::down()); });
    connect(panel_, &MoveGlobalPanel::positionEntered, this, &ChannelOrder::emoveEntered);
    connect(panel_, &MoveGlobalPanel::okClicked, this, &ChannelOrder::BtnValidMoveClick);
    connect(panel_, &MoveGlobalPanel::cancelClicked, this, &ChannelOrder::BtnCancelMoveClick);
    // Escape closes the host as Abandon does.
    connect(&ctx_.host, &QDialog::finished, this, &ChannelOrder::hostClosed);

    ContextMenus& menus = ctx_.menus;
    menus.addSeparator(Popup::Channel, 400);
    menus.add(Popup::Channel, 410, QStringLiteral("mnuMoveUp"), ctx_.text("mnuMoveUp"),
              [this] { mnuMoveUpClick(); });
    menus.add(Popup::Channel, 420, QStringLiteral("mnuMoveDown"), ctx_.text("mnuMoveDown"),
              [this] { mnuMoveDownClick(); });
    QAction* moveList = menus.add(
        Popup::Channel, 430, QStringLiteral("mnumovelist"), ctx_.text("mnumovelist"),
        [this] { mnumovelistClick(); }, QKeySequence(Qt::CTRL | Qt::Key_M));
    QAction* fix = menus.add(Popup::Channel, 440, QStringLiteral("mnufix"), ctx_.text("mnufix"),
                             [this] { mnufixClick(); });
    // Both entries work on the main list alone, so they are greyed out while another view is the
    // source.
    menus.onPrepare(Popup::Channel, [this, moveList, fix] {
        moveList->setEnabled(source() == kMainList);
        fix->setEnabled(source() == kMainList);
    });
    // The filter sees Ctrl+Up/Down before the view does, which would otherwise treat them as its
    // own navigation keys.
    views_.list()->installEventFilter(this);
    for (int n = 1; n <= layout::kFavouriteLists; ++n)
        if (QTreeView* view = sources_.view(n)) view->installEventFilter(this);
}

int ChannelOrder::source() const {
    return sources_.source();
}

bool ChannelOrder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int view = watched == views_.list() ? kMainList : sources_.sourceOf(watched);
        if (view != -1 && (key->modifiers() & Qt::ControlModifier) &&
            (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            // A key in a view acts on that view.
            if (ctx_.doc.loaded())
                upDown(view, key->key() == Qt::Key_Up ? RowMove::up() : RowMove::down());
            // The key is swallowed even when no document is loaded, so the view never reacts to it
            // in its own way.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ChannelOrder::moveFavourites(int n, RowMove move) {
    const SelectedRows rows = sources_.selectedRows(n);
    if (rows.empty()) return;
    // The command fills the plan through the pointer while it runs. Its selection is therefore
    // read only after run() has succeeded, and the rows are reselected only if something moved.
    RowBlockPlan plan;
    const QString name =
        ctx_.caption(move.kind == RowMove::Up ? "mnuMoveUp" : "mnuMoveDown");
    // The step name is the menu caption cut at its first bracket: a caption like "Move up
    // (Ctrl+Up)" would give "Move up".
    if (ctx_.runner.run(name.section(QLatin1Char('('), 0, 0).trimmed(),
                        [&](Document& doc) {
                            return moveFavouriteRows(doc, n, rows.positions, move, &plan);
                        }) &&
        plan.moved)
        sources_.selectRows(n, plan.selection);
}

void ChannelOrder::mnuMoveUpClick() {
    upDown(source(), RowMove::up());
}

void ChannelOrder::mnuMoveDownClick() {
    upDown(source(), RowMove::down());
}

void ChannelOrder::upDown(int view, RowMove move) {
    if (!ctx_.doc.loaded() || view == -1) return;
    if (view != kMainList) {
        moveFavourites(view, move);
        return;
    }
    // On the combined page the main list is rearranged inside panGL only.
    if (!panelOpen_ && main_.channelPages()->currentIndex() == 0) {
        // The key press that raises the question moves nothing itself: after Yes the panel opens,
        // and further moves happen there.
        if (redirect(false, false)) mnumovelistClick();
        return;
    }
    moveMainList(move);
}

// Returns true only after Yes, when the global list has already been switched on. The two flags
// change nothing but the wording of the question.
bool ChannelOrder::redirect(bool fix, bool trailingBreak) {
    const QString crlf = QStringLiteral("\r\n");
    QString question = ctx_.text("opd4_5") + crlf;
    if (fix) question += ctx_.text("opd4_6") + crlf;
    question += ctx_.text("opd0_5");
    if (trailingBreak) question += crlf;
    if (ctx_.prompter.question(ctx_.window, BoxKind::Information, ctx_.text("boxInformation"),
                               question, ctx_.text("opd2_2"), ctx_.text("opd2_1")) != Answer::Yes)
        return false;
    views_.showGlobalList(true);
    return true;
}

void ChannelOrder::mnumovelistClick() {
    // The panel already holds the list view while it is open, so a second opening is refused.
    if (!ctx_.doc.loaded() || panelOpen_) return;
    if (!views_.globalListShown()) {
        // The answer is not followed up here: Yes shows the global list, and the command has to be
        // chosen again to open the panel.
        redirect(false, true);
        return;
    }
    if (source() == kMainList) openPanel();
}

void ChannelOrder::openPanel() {
    const QString title = ctx_.caption("mnumovelist");
    ctx_.host.setWindowTitle(title);
    panel_->setCaption(title);
    panel_->positionField()->clear();
    QTreeView* list = views_.list();
    panel_->holdList(list);
    // Both flags are set before the host is shown, because hostClosed() reads them. Starting with
    // accepted_ false means that any way of closing other than the OK button discards the order.
    panelOpen_ = true;
    accepted_ = false;
    ctx_.host.showInCommon(panel_);
    // The list needs the focus for Ctrl+Up/Down to reach the event filter.
    list->setFocus();
}

std::vector<int> ChannelOrder::mainListChannels() const {
    // Groups are flattened in view order and blank rows are included: groups holding 5, 2 and then
    // 9 give 5, 2, 9.
    std::vector<int> out;
    for (const Group& g : views_.model()->list().groups)
        for (const Row& r : g.rows)
            out.push_back(r.channel);
    return out;
}

bool ChannelOrder::moveMainList(RowMove move) {
    QTreeView* view = views_.list();
    ChannelListModel* model = views_.model();
    QModelIndexList chosen = view->selectionModel()->selectedRows(0);
    if (chosen.isEmpty()) return false;
    // selectedRows() promises no order, so the rows are sorted by group and then by row. A group
    // heading has an invalid parent, whose row is -1, and so sorts before every channel row; the
    // check of the first entry relies on that.
    std::sort(chosen.begin(), chosen.end(), [](const QModelIndex& a, const QModelIndex& b) {
        return std::pair(a.parent().row(), a.row()) < std::pair(b.parent().row(), b.row());
    });
    if (model->isGroup(chosen.front())) return false; // a group heading comes first
    // The block moves inside the group of its first row.
    const int group = chosen.front().parent().row();
    // Selected rows in other groups are left out and stay where they are.
    std::vector<int> rows;
    for (const QModelIndex& i : chosen)
        if (!model->isGroup(i) && i.parent().row() == group) rows.push_back(i.row());

    // The move is worked out on a copy, so the model stays untouched unless the plan reports a
    // move.
    MainList list = model->list();
    const RowBlockPlan plan = moveRowBlock(list.groups[size_t(group)].rows, rows, move);
    if (plan.selection.empty()) return false;
    if (plan.moved) {
        // The model reset makes the tree forget which groups are open and which headings span the
        // row. The open state is noted beforehand, and both are restored afterwards by group
        // number, which a move inside one group does not change.
        std::vector<bool> expanded;
        for (int g = 0; g < model->rowCount(); ++g)
            expanded.push_back(view->isExpanded(model->index(g, 0)));
        view->setUpdatesEnabled(false);
        model->setList(std::move(list));
        for (int g = 0; g < model->rowCount(); ++g) {
            view->setFirstColumnSpanned(g, {}, true);
            view->setExpanded(model->index(g, 0), expanded[size_t(g)]);
        }
        view->setUpdatesEnabled(true);
    }
    // Indexes are built anew here, since those in chosen are stale after a reset.
    const QModelIndex parent = model->index(group, 0);
    QItemSelection selection;
    for (int r : plan.selection)
        selection.select(model->index(r, 0, parent),
                         model->index(r, ChannelListModel::kColumns - 1, parent));
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    const QModelIndex first = model->index(plan.selection.front(), 0, parent);
    // NoUpdate shifts the current row to the head of the block without disturbing the selection
    // just made.
    view->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    view->scrollTo(first);
    return plan.moved;
}

void ChannelOrder::emoveEntered(const QString& typed) {
    bool ok = false;
    const int position = typed.trimmed().toInt(&ok);
    // Text that is not a whole number, or is out of range, is ignored without a message;
    // surrounding spaces are allowed.
    if (!ok || position <= 0 || position > views_.model()->list().rowCount()) return;
    moveMainList(RowMove::to(position));
}

void ChannelOrder::BtnValidMoveClick() {
    // Must be set before closing, because hostClosed() uses it to tell OK from every other way
    // out.
    accepted_ = true;
    ctx_.host.closeInCommon(panel_);
}

void ChannelOrder::BtnCancelMoveClick() {
    panel_->positionField()->clear();
    ctx_.host.closeInCommon(panel_);
}

void ChannelOrder::hostClosed() {
    // The signal belongs to the host dialog rather than to the panel, so a close while the move
    // panel is not open is ignored.
    if (!panelOpen_) return;
    panelOpen_ = false;
    panel_->returnList();
    views_.list()->setFocus();
    if (accepted_) {
        accepted_ = false;
        saveOrder();
    } else {
        // The rearranged order is discarded.
        views_.UpdateMainList(modeNumber(ctx_.doc.view.displayMode));
    }
}

void ChannelOrder::mnufixClick() {
    if (!ctx_.doc.loaded()) return;
    if (!views_.globalListShown()) {
        redirect(true, true);
        return;
    }
    saveOrder();
}

void ChannelOrder::saveOrder() {
    // The sequence is copied before the command starts, so a refresh of the model during the run
    // cannot alter what is saved.
    const std::vector<int> channels = mainListChannels();
    ctx_.runner.run(ctx_.caption("mnufix"),
                    [&](Document& doc) { return saveGlobalOrder(doc, channels); });
    views_.list()->clearSelection();
}

} // namespace teshhd::gui
