/*
 * Keeps track of which channel view the user last worked in and turns a view's selection into a
 * list of channels for commands. Event filters on the watched views feed setSource(), and
 * selectedRows() reads a view by its number. The views are trees of groups with rows below, so a
 * row is addressed by one running position across all groups; rowAt() and positionOf() convert
 * between that and model indexes. Positions are computed from the model at each call and go stale
 * once rows are added or removed.
 */
#include "lists/selection.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QItemSelectionModel>
#include <QTreeView>
#include <algorithm>

namespace teshhd::gui {

namespace {

// First view-order position of each group's rows; the last entry is the number of rows.
std::vector<int> groupOffsets(const QAbstractItemModel* m) {
    // Groups of 3, 0 and 2 rows give {0, 3, 3, 5}; a model with no groups gives {0}, so back() is
    // valid on any result.
    std::vector<int> offsets;
    const int groups = m->rowCount();
    offsets.reserve(size_t(groups) + 1);
    int at = 0;
    for (int g = 0; g < groups; ++g) {
        offsets.push_back(at);
        at += m->rowCount(m->index(g, 0));
    }
    offsets.push_back(at);
    return offsets;
}

} // namespace

SourceViews::SourceViews(QTreeView* mainList, int channelRole, int showsRole, int mainNameColumn,
                         QObject* parent)
    : QObject(parent), main_(mainList), role_(channelRole), showsRole_(showsRole) {
    // Entry 0 belongs to the main list and entry n to favourite view n, hence the extra element in
    // the array.
    nameColumns_[0] = mainNameColumn;
    watch(main_);
}

void SourceViews::addFavouriteView(int n, QTreeView* view, int nameColumn) {
    if (!isFavouriteView(n)) return;
    favourites_[size_t(n - 1)] = view;
    nameColumns_[size_t(n)] = nameColumn;
    watch(view);
}

// Both objects are needed: Qt delivers mouse presses to the viewport, but focus events to the view
// itself.
void SourceViews::watch(QTreeView* view) {
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
}

bool SourceViews::eventFilter(QObject* watched, QEvent* event) {
    // The press comes before the context menu, so the menu sees the view it was opened in.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn) {
        const int s = sourceOf(watched);
        if (s != kNoView) setSource(s);
    }
    return QObject::eventFilter(watched, event);
}

void SourceViews::setSource(int source) {
    // One click can bring both a focus event and a press; the signal still goes out once.
    if (source == source_) return;
    source_ = source;
    emit sourceChanged(source);
}

QTreeView* SourceViews::view(int source) const {
    if (source == kMainListView) return main_;
    if (isFavouriteView(source)) return favourites_[size_t(source - 1)];
    return nullptr;
}

int SourceViews::sourceOf(const QObject* widget) const {
    if (!widget) return kNoView;
    if (widget == main_ || widget == main_->viewport()) return kMainListView;
    for (int n = 1; n <= layout::kFavouriteLists; ++n) {
        const QTreeView* v = favourites_[size_t(n - 1)];
        if (v && (widget == v || widget == v->viewport())) return n;
    }
    return kNoView;
}

SelectedRows SourceViews::selectedRows(int source, int limit) const {
    SelectedRows out;
    out.selection.source = source;
    QTreeView* v = view(source);
    if (!v || !v->model() || !v->selectionModel()) return out;
    const QAbstractItemModel* m = v->model();
    const std::vector<int> offsets = groupOffsets(m);
    std::vector<std::pair<int, QModelIndex>> rows;
    for (const QModelIndex& i : v->selectionModel()->selectedRows()) {
        const QModelIndex parent = i.parent();
        if (!parent.isValid() || parent.row() >= int(offsets.size()) - 1) continue;
        if (!i.data(showsRole_).toBool()) continue; // a blank row: its channel is hidden
        rows.emplace_back(offsets[size_t(parent.row())] + i.row(), i);
    }
    // The selection model's order need not be that of the view, and the limit below must keep the
    // topmost rows.
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // Counted before the limit is applied: 5 usable rows with a limit of 3 give total 5 and 3
    // channels, so cut() is true.
    out.total = int(rows.size());
    const int nameColumn = nameColumns_[size_t(source == kMainListView ? 0 : source)];
    for (const auto& [position, index] : rows) {
        if (int(out.selection.channels.size()) >= limit) break;
        out.selection.channels.push_back(index.data(role_).toInt());
        out.positions.push_back(position);
        if (source != kMainListView) out.selection.positions.push_back(position);
        out.names.append(index.sibling(index.row(), nameColumn).data().toString());
    }
    return out;
}

int SourceViews::rowCount(int source) const {
    QTreeView* v = view(source);
    return v && v->model() ? groupOffsets(v->model()).back() : 0;
}

QModelIndex SourceViews::rowAt(int source, int position) const {
    QTreeView* v = view(source);
    if (!v || !v->model() || position < 0) return {};
    const QAbstractItemModel* m = v->model();
    // With groups of 3, 0 and 2 rows, position 4 becomes 1 after the first group, stays 1 after
    // the empty one and lands on the last row of the third.
    for (int g = 0; g < m->rowCount(); ++g) {
        const QModelIndex group = m->index(g, 0);
        const int n = m->rowCount(group);
        if (position < n) return m->index(position, 0, group);
        position -= n;
    }
    return {};
}

// The inverse of rowAt(): adds up the rows of the groups before this one. A group heading or an
// invalid index gives -1.
int SourceViews::positionOf(int source, const QModelIndex& row) const {
    QTreeView* v = view(source);
    if (!v || !v->model() || !row.isValid() || !row.parent().isValid()) return -1;
    const QAbstractItemModel* m = v->model();
    int at = 0;
    for (int g = 0; g < row.parent().row(); ++g)
        at += m->rowCount(m->index(g, 0));
    return at + row.row();
}

int SourceViews::positionOfChannel(int source, int c) const {
    QTreeView* v = view(source);
    if (!v || !v->model()) return -1;
    const QAbstractItemModel* m = v->model();
    int at = 0;
    for (int g = 0; g < m->rowCount(); ++g) {
        const QModelIndex group = m->index(g, 0);
        const int n = m->rowCount(group);
        for (int r = 0; r < n; ++r)
            if (m->index(r, 0, group).data(role_).toInt() == c) return at + r;
        at += n;
    }
    return -1;
}

void SourceViews::clearSelection(int source) {
    if (QTreeView* v = view(source)) v->clearSelection();
}

void SourceViews::selectRows(int source, const std::vector<int>& positions) {
    QTreeView* v = view(source);
    if (!v || !v->model() || !v->selectionModel()) return;
    QItemSelection selection;
    QModelIndex first;
    for (int p : positions) {
        const QModelIndex row = rowAt(source, p);
        if (!row.isValid()) continue;
        if (!first.isValid()) first = row;
        selection.select(row, row);
    }
    // Rows widens each index to its whole row, which selectedRows() needs, since Qt reports a row
    // there only when all its columns are selected. With no valid position this just clears the
    // selection.
    v->selectionModel()->select(selection,
                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!first.isValid()) return;
    // NoUpdate moves the current row without touching the selection just made.
    v->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    v->scrollTo(first);
}

} // namespace teshhd::gui
