/*
 * Shows one satellite's transponders in a list so that the user can pick a destination; the panel
 * moves nothing itself. fill loads the list and the header from a picker, target reads back the
 * value stored with the current entry, and the buttons only emit signals. A double click on an
 * entry counts as OK. The caller fills the panel before opening it and reads target once okClicked
 * arrives.
 */
#include "lists/move_channels_panel.h"

#include "shell/text_bindings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace teshhd::gui {

MoveChannelsPanel::MoveChannelsPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("panMove2"));
    const i18n::Catalogue& texts = builtInCatalogue();
    auto* hint = new QLabel(texts.text(QStringLiteral("lbMove2")), this);
    hint->setObjectName(QStringLiteral("lbMove2"));
    header_ = new QLabel(this);
    header_->setObjectName(QStringLiteral("lbtp2"));
    QFont bold = header_->font();
    bold.setBold(true);
    header_->setFont(bold);
    // "<n> TP(s) - Sat: <name>" once filled.
    bindTexts(header_, [this](const i18n::Catalogue& c) {
        // The members are read each time this runs, so the same function serves a refill and a
        // change of language. The count is put in before the name, so a name that contains a place
        // marker cannot swallow the count.
        header_->setText(tpCount_ < 0
                             ? QString()
                             : c.text(QStringLiteral("tpMoveCount")).arg(tpCount_).arg(satName_));
    });
    cbtp2_ = new QListWidget(this);
    cbtp2_->setObjectName(QStringLiteral("cbtp2"));
    QFont mono = cbtp2_->font();
    mono.setFamily(QStringLiteral("DejaVu Sans Mono"));
    cbtp2_->setFont(mono);
    cbtp2_->setMinimumSize(360, 300);
    ok_ = new QPushButton(texts.text(QStringLiteral("BtnValidProv")), this);
    ok_->setObjectName(QStringLiteral("btnValidMove2"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(texts.text(QStringLiteral("opd2_1")), this);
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
    // The panel starts both disabled and hidden, so opening it takes setEnabled(true) as well as
    // show().
    setEnabled(false);
    hide();
}

// Replaces the former entries. A picker that is not enabled lists nothing, and target then returns
// -1.
void MoveChannelsPanel::fill(const TransponderPicker& picker, const i18n::Catalogue& texts) {
    cbtp2_->clear();
    if (picker.enabled) {
        for (const TransponderEntry& e : picker.entries) {
            auto* item = new QListWidgetItem(QString::fromStdString(e.caption), cbtp2_);
            item->setData(Qt::UserRole, e.value);
        }
    }
    tpCount_ = int(picker.entries.size());
    satName_ = QString::fromStdString(picker.satName);
    // Must come after both members are set, because the bound function builds the header from
    // them.
    applyBoundTexts(header_, texts);
    // Selects an entry at once, so OK has a target even if the user never clicks in the list.
    if (cbtp2_->count() > 0) cbtp2_->setCurrentRow(0);
}

// Returns the stored value, not the row: if the second row holds the value 7, the result is 7 and
// not 1. Callers must check for -1 before using it as a slot.
int MoveChannelsPanel::target() const {
    const QListWidgetItem* item = cbtp2_->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

} // namespace teshhd::gui
