#include "lists/move_channels_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace teshhd::gui {

MoveChannelsPanel::MoveChannelsPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("panMove2"));
    auto* hint = new QLabel(QStringLiteral("Select the transponder to move the channels(s)"), this);
    hint->setObjectName(QStringLiteral("lbMove2"));
    header_ = new QLabel(this);
    header_->setObjectName(QStringLiteral("lbtp2"));
    QFont bold = header_->font();
    bold.setBold(true);
    header_->setFont(bold);
    cbtp2_ = new QListWidget(this);
    cbtp2_->setObjectName(QStringLiteral("cbtp2"));
    QFont mono = cbtp2_->font();
    mono.setFamily(QStringLiteral("DejaVu Sans Mono"));
    cbtp2_->setFont(mono);
    cbtp2_->setMinimumSize(360, 300);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("btnValidMove2"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("btnCancelMove2"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(hint);
    layout->addWidget(header_);
    layout->addWidget(cbtp2_, 1);
    layout->addLayout(buttons);

    connect(ok_, &QPushButton::clicked, this, &MoveChannelsPanel::okClicked);
    connect(cancel_, &QPushButton::clicked, this, &MoveChannelsPanel::cancelClicked);
    connect(cbtp2_, &QListWidget::itemDoubleClicked, this, &MoveChannelsPanel::okClicked);
    setEnabled(false);
    hide();
}

void MoveChannelsPanel::fill(const TransponderPicker& picker) {
    cbtp2_->clear();
    if (picker.enabled) {
        for (const TransponderEntry& e : picker.entries) {
            auto* item = new QListWidgetItem(QString::fromStdString(e.caption), cbtp2_);
            item->setData(Qt::UserRole, e.value);
        }
    }
    header_->setText(QString::fromStdString(picker.moveHeader));
    if (cbtp2_->count() > 0) cbtp2_->setCurrentRow(0);
}

int MoveChannelsPanel::target() const {
    const QListWidgetItem* item = cbtp2_->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

} // namespace teshhd::gui
