/*
 * Shows a list of texts as radio buttons of which one at most is checked. A button's id in the
 * group equals its position, and setItems keeps that true by adding and removing at the end only.
 */
#include "widgets/radio_group.h"

#include <QRadioButton>
#include <QVBoxLayout>

namespace teshhd::gui {

RadioGroup::RadioGroup(const QString& name, const QString& title, const QStringList& items,
                       QWidget* parent)
    : QGroupBox(title, parent) {
    setObjectName(name);
    new QVBoxLayout(this);
    setItems(items);
    connect(&group_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // A change from item 0 to item 2 toggles both buttons; passing on just the one switched on
        // gives a single signal, with 2.
        if (on) emit itemIndexChanged(id);
    });
}

QStringList RadioGroup::items() const {
    QStringList out;
    for (QAbstractButton* b : group_.buttons()) out.append(b->text());
    return out;
}

void RadioGroup::setItems(const QStringList& items) {
    const int selected = itemIndex();
    QList<QAbstractButton*> buttons = group_.buttons();
    while (buttons.size() > items.size()) {
        QAbstractButton* last = buttons.takeLast();
        group_.removeButton(last);
        // Deleting the button also takes it out of the layout.
        delete last;
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i < buttons.size()) {
            buttons[i]->setText(items[i]);
            continue;
        }
        auto* b = new QRadioButton(items[i], this);
        group_.addButton(b, int(i));
        layout()->addWidget(b);
    }
    // If the selected button was among those removed, nothing is selected afterwards.
    if (selected >= 0 && selected < items.size()) setItemIndex(selected);
}

void RadioGroup::setItemIndex(int index) {
    // An index without a button, -1 included, leaves the selection as it is.
    if (QAbstractButton* b = group_.button(index)) b->setChecked(true);
}

void RadioGroup::clearSelection() {
    // An exclusive group keeps one button checked; it lets go only while not exclusive.
    group_.setExclusive(false);
    // Unchecking sends no itemIndexChanged, as the handler skips buttons going off.
    for (QAbstractButton* b : group_.buttons()) b->setChecked(false);
    group_.setExclusive(true);
}

} // namespace teshhd::gui
