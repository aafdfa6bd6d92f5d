/*
 * Borrows a list widget from its usual layout and shows it in a panel of its own, with buttons to
 * move items and a field for a position. holdList notes the layout, index and stretch the list
 * came from, and returnList uses them to put it back, so the two calls belong in pairs. The panel
 * changes no order itself: buttons and field only emit signals for the owner to act on. It starts
 * disabled and hidden, and the owner has to undo both.
 */
#include "lists/move_global_panel.h"

#include "shell/text_bindings.h"
#include "widgets/panel_button.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace teshhd::gui {

MoveGlobalPanel::MoveGlobalPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("panGL"));
    lbmove_ = new QLabel(this);
    lbmove_->setObjectName(QStringLiteral("lbmove"));
    QFont big = lbmove_->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.2);
    lbmove_->setFont(big);

    listArea_ = new QWidget(this);
    listArea_->setObjectName(QStringLiteral("panGLList"));
    auto* listLayout = new QVBoxLayout(listArea_);
    listLayout->setContentsMargins(0, 0, 0, 0);

    const i18n::Catalogue& texts = builtInCatalogue();
    auto text = [&texts](const char* label) { return texts.text(QString::fromLatin1(label)); };
    up_ = panelButton(QStringLiteral("btnMoveUp"), text("btnMoveUp"), this);
    down_ = panelButton(QStringLiteral("btnMoveDown"), text("btnMoveDown"), this);
    auto* position = new QLabel(text("lbmovePos"), this);
    position->setObjectName(QStringLiteral("lbmovePos"));
    emove_ = new QLineEdit(this);
    emove_->setObjectName(QStringLiteral("emove"));
    emove_->setMaxLength(4);
    emove_->setFixedWidth(70);
    emove_->setToolTip(texts.hint(emove_->objectName()));
    emove_->setPlaceholderText(QStringLiteral("1"));
    ok_ = panelButton(QStringLiteral("BtnValidMove"), text("BtnCancelImport"), this);
    cancel_ = panelButton(QStringLiteral("BtnCancelMove"), text("opd2_1"), this);

    auto* bar = new QHBoxLayout;
    bar->addWidget(up_);
    bar->addWidget(down_);
    bar->addSpacing(16);
    bar->addWidget(position);
    bar->addWidget(emove_);
    bar->addStretch(1);
    bar->addWidget(ok_);
    bar->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(lbmove_);
    layout->addWidget(listArea_, 1);
    layout->addLayout(bar);
    setMinimumSize(1180, 640);

    connect(up_, &QPushButton::clicked, this, &MoveGlobalPanel::upClicked);
    connect(down_, &QPushButton::clicked, this, &MoveGlobalPanel::downClicked);
    // The text is passed on as typed. The field limits it to four characters but has no validator,
    // so the receiver must cope with letters or an empty string.
    connect(emove_, &QLineEdit::returnPressed, this,
            [this] { emit positionEntered(emove_->text()); });
    connect(ok_, &QPushButton::clicked, this, &MoveGlobalPanel::okClicked);
    connect(cancel_, &QPushButton::clicked, this, &MoveGlobalPanel::cancelClicked);
    setEnabled(false);
    hide();
}

void MoveGlobalPanel::setCaption(const QString& caption) {
    lbmove_->setText(caption);
}

// Does nothing for a null list or while another list is held, so the remembered place cannot be
// overwritten before returnList has used it.
void MoveGlobalPanel::holdList(QWidget* list) {
    if (!list || list_) return;
    QWidget* parent = list->parentWidget();
    // The place must be read before the list is added below, since that takes it out of its old
    // layout. Only a box layout is remembered; with any other kind home_ stays null and returnList
    // cannot reinsert the list.
    home_ = parent ? qobject_cast<QBoxLayout*>(parent->layout()) : nullptr;
    homeIndex_ = home_ ? home_->indexOf(list) : -1;
    homeStretch_ = home_ && homeIndex_ >= 0 ? home_->stretch(homeIndex_) : 0;
    list_ = list;
    listArea_->layout()->addWidget(list);
    // The change of parent hides the list, so it has to be shown again.
    list->show();
}

// Does nothing when no list is held or when the held list has been destroyed meanwhile, as the
// guarded pointer is then null.
void MoveGlobalPanel::returnList() {
    if (!list_) return;
    QWidget* list = list_;
    // Cleared first, so holdsList() already answers false while the list goes back.
    list_ = nullptr;
    // A list taken from index 1 with stretch 1 returns to exactly that place, provided the
    // layout's other items have not changed in between. If the layout no longer exists, the list
    // stays in this panel.
    if (home_ && homeIndex_ >= 0) home_->insertWidget(homeIndex_, list, homeStretch_);
    list->show();
}

} // namespace teshhd::gui
