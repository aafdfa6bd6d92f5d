/*
 * Offers three radio choices with OK and Cancel buttons, and turns the clicks into signals. OK
 * sends the index of the current choice with accepted, while Cancel sends abandoned with no value.
 * The panel acts on no choice itself and does not close itself, so both are left to the receiver
 * of the signals.
 */
#include "panels/new_file_panel.h"

#include "shell/text_bindings.h"
#include "widgets/radio_group.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace teshhd::gui {

NewFilePanel::NewFilePanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("pannewfile"));
    // The texts the derived captions copy into the panel after every language file.
    const i18n::Catalogue& texts = builtInCatalogue();
    auto text = [&texts](const char* label) { return texts.text(QString::fromLatin1(label)); };
    rgimport2_ = new RadioGroup(QStringLiteral("rgimport2"), text("rgimport"),
                                {text("opd1_24"), text("opd1_25"), text("opd1_25_1")}, this);
    rgimport2_->setItemIndex(0);
    ok_ = new QPushButton(text("BtnValidProv"), this);
    ok_->setObjectName(QStringLiteral("BtnNewOk"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(text("opd2_1"), this);
    cancel_->setObjectName(QStringLiteral("BtnNewCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addWidget(rgimport2_);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    connect(ok_, &QPushButton::clicked, this, [this] { emit accepted(option()); });
    connect(cancel_, &QPushButton::clicked, this, &NewFilePanel::abandoned);
    // Starts hidden and disabled, so showing it is not enough: it must be enabled too.
    setEnabled(false);
    hide();
}

// A negative index is raised to 0, so accepted carries no value below the first choice: -1 gives
// 0, 2 stays 2.
int NewFilePanel::option() const { return qMax(0, rgimport2_->itemIndex()); }

} // namespace teshhd::gui
