/*
 * Keeps one tree column filling the width that the other columns leave. A viewport resize or a
 * dragged section leads to fit(), which sets the larger of the base width and the spare width. The
 * fitting_ flag separates the class's own width changes from the user's.
 */
#include "widgets/spare_width_column.h"

#include <QEvent>
#include <QHeaderView>
#include <QTreeView>
#include <algorithm>

namespace teshhd::gui {

SpareWidthColumn::SpareWidthColumn(QTreeView* view, int column)
    : QObject(view), view_(view), column_(column), base_(view->columnWidth(column)) {
    view_->viewport()->installEventFilter(this);
    connect(view_->header(), &QHeaderView::sectionResized, this,
            [this](int c, int, int size) { resized(c, size); });
}

bool SpareWidthColumn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport() && event->type() == QEvent::Resize) fit();
    return QObject::eventFilter(watched, event);
}

void SpareWidthColumn::resized(int column, int newSize) {
    // setColumnWidth in fit() emits sectionResized; without this return the fitted width would
    // become the base and the column could not shrink back.
    if (fitting_) return;
    // A width the user gives the column is its new least width.
    if (column == column_) base_ = newSize;
    fit();
}

void SpareWidthColumn::fit() {
    const QHeaderView* header = view_->header();
    int others = 0;
    for (int c = 0; c < header->count(); ++c)
        if (c != column_ && !header->isSectionHidden(c)) others += header->sectionSize(c);
    // With base 100 and others 300, a viewport of 500 gives 200 and one of 350 gives 100.
    const int wanted = std::max(base_, view_->viewport()->width() - others);
    if (wanted == view_->columnWidth(column_)) return;
    fitting_ = true;
    view_->setColumnWidth(column_, wanted);
    fitting_ = false;
}

} // namespace teshhd::gui
