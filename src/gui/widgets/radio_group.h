// A titled group of radio buttons addressed by item index (the window's radio groups).
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

namespace teshhd::gui {

class RadioGroup : public QGroupBox {
    Q_OBJECT
  public:
    RadioGroup(const QString& name, const QString& title, const QStringList& items,
               QWidget* parent = nullptr);

    QStringList items() const;
    // Replaces the items' texts (adding or removing buttons as needed); the selection is kept
    // when its index still exists.
    void setItems(const QStringList& items);
    int itemIndex() const { return group_.checkedId(); }
    void setItemIndex(int index);
    // No item selected (itemIndex() -1).
    void clearSelection();

  signals:
    // A different item became selected (by the user or by setItemIndex).
    void itemIndexChanged(int index);

  private:
    QButtonGroup group_;
};

} // namespace teshhd::gui
