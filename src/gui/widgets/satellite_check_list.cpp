/*
 * Fills a one-column tree with checkable satellite rows and reads the user's choice back from it.
 * Each row keeps its slot as item data, so a row's position and its satellite's slot may differ.
 * The check boxes themselves hold the choice, so filling the list again loses it.
 */
#include "widgets/satellite_check_list.h"

#include "views/satellite_picker.h"

#include <QHeaderView>

namespace teshhd::gui {

SatelliteCheckList::SatelliteCheckList(const QString& objectName, QWidget* parent)
    : QTreeWidget(parent) {
    setObjectName(objectName);
    setColumnCount(1);
    setHeaderLabels({QStringLiteral("Satellites")});
    QFont bold = header()->font();
    bold.setBold(true);
    headerItem()->setFont(0, bold);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void SatelliteCheckList::fill(const Database* db) {
    clear();
    // The old rows are gone by now, so a null database leaves an empty list.
    if (!db) return;
    const SatellitePicker picker = buildSatellitePicker(*db, SatelliteOrder::Default);
    for (const SatelliteRow& row : picker.panelRows) {
        auto* item = new QTreeWidgetItem(this, {QString::fromStdString(row.caption)});
        item->setData(0, Qt::UserRole, row.slot);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
}

void SatelliteCheckList::uncheckAll() {
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setCheckState(0, Qt::Unchecked);
}

QList<int> SatelliteCheckList::checkedSlots() const {
    QList<int> out;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->checkState(0) == Qt::Checked) out.append(slotOf(i));
    return out;
}

// The row must exist, since topLevelItem gives null for a row out of range.
int SatelliteCheckList::slotOf(int row) const {
    return topLevelItem(row)->data(0, Qt::UserRole).toInt();
}

} // namespace teshhd::gui
