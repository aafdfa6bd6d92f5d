// The check list of the wizards that run over chosen satellites: one row per satellite in the
// satellite list's default order, each with a check box and its slot.
#pragma once

#include <QList>
#include <QTreeWidget>

namespace teshhd {
class Database;
}

namespace teshhd::gui {

class SatelliteCheckList : public QTreeWidget {
  public:
    SatelliteCheckList(const QString& objectName, QWidget* parent);

    // One unchecked row per satellite of `db`; none without a database.
    void fill(const Database* db);
    void uncheckAll();
    // The slots of the checked rows, in list order.
    QList<int> checkedSlots() const;
    int slotOf(int row) const;
};

} // namespace teshhd::gui
