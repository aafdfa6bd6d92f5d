/*
 * Builds a small rename form with an old name, a new name, OK and Cancel, and reports the user's
 * choice only as signals. The panel changes no provider data itself: a host can read the two
 * fields through the accessors when okClicked arrives. It starts disabled and hidden, so a host
 * has to enable and show it, and start() loads the fields for each use.
 */
#include "lists/provider_panel.h"

#include "shell/text_bindings.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace teshhd::gui {

ProviderPanel::ProviderPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("panProv"));
    eOldName_ = new QLineEdit(this);
    eOldName_->setObjectName(QStringLiteral("eOldName"));
    eNewName_ = new QLineEdit(this);
    eNewName_->setObjectName(QStringLiteral("eNewName"));
    // The limit applies to the new name only, so a longer old name still appears in full.
    eNewName_->setMaxLength(32);
    const i18n::Catalogue& texts = builtInCatalogue();
    auto* oldLabel = new QLabel(texts.text(QStringLiteral("lbOldName")), this);
    oldLabel->setObjectName(QStringLiteral("lbOldName"));
    auto* newLabel = new QLabel(texts.text(QStringLiteral("lbNewName")), this);
    newLabel->setObjectName(QStringLiteral("lbNewName"));
    ok_ = new QPushButton(texts.text(QStringLiteral("BtnValidProv")), this);
    ok_->setObjectName(QStringLiteral("BtnValidProv"));
    cancel_ = new QPushButton(texts.text(QStringLiteral("opd2_1")), this);
    cancel_->setObjectName(QStringLiteral("BtnCancelProv"));
    // In a dialog an auto-default button would answer Enter too, and Enter in the old name would
    // press OK instead of just moving on.
    for (QPushButton* b : {ok_, cancel_})
        b->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(oldLabel, eOldName_);
    form->addRow(newLabel, eNewName_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(440);

    // Enter in the old name goes on to the new name; Enter in the new name is OK. Escape
    // closes the host, which is Cancel.
    connect(eOldName_, &QLineEdit::returnPressed, eNewName_, [this] { eNewName_->setFocus(); });
    connect(eNewName_, &QLineEdit::returnPressed, this, &ProviderPanel::okClicked);
    connect(ok_, &QPushButton::clicked, this, &ProviderPanel::okClicked);
    connect(cancel_, &QPushButton::clicked, this, &ProviderPanel::cancelClicked);
    setEnabled(false);
    hide();
}

// Call it on an enabled panel: Qt ignores setFocus() on a widget whose parent is disabled, and the
// constructor leaves the panel so.
void ProviderPanel::start(const QString& oldName) {
    eOldName_->setText(oldName);
    eNewName_->clear();
    eNewName_->setFocus();
}

} // namespace teshhd::gui
