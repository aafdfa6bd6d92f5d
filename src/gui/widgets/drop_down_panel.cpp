/*
 * Builds a framed panel of four parts, from top to bottom: a title row, a separating line, a body
 * for the caller's fields, and a footer row. The constructor creates them all and leaves the panel
 * hidden. dropDown and closeUp just change visibility, so the fields keep their contents in
 * between.
 */
#include "widgets/drop_down_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace teshhd::gui {

DropDownPanel::DropDownPanel(const QString& name, const QStringList& headerButtons,
                             const QStringList& footerButtons, QWidget* parent)
    : QFrame(parent) {
    setObjectName(name);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 4, 6, 6);
    outer->setSpacing(4);

    auto* head = new QHBoxLayout;
    title_ = new QLabel(this);
    title_->setObjectName(name + QStringLiteral("Title"));
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    // The stretch gives the title the spare width and pushes the header buttons to the right edge.
    head->addWidget(title_, 1);
    for (qsizetype i = 0; i < headerButtons.size(); ++i) {
        auto* b = new QPushButton(headerButtons[i], this);
        b->setObjectName(QStringLiteral("header%1").arg(i));
        // Inside a dialog a push button is otherwise auto-default, and Enter in a field could
        // press it.
        b->setAutoDefault(false);
        head->addWidget(b);
        header_.append(b);
    }
    outer->addLayout(head);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line);

    body_ = new QWidget(this);
    body_->setObjectName(name + QStringLiteral("Body"));
    outer->addWidget(body_, 1);

    footerLayout_ = new QHBoxLayout;
    // This stretch must stay the first item of the footer: it pushes the buttons right, and
    // addToFooter counts on its place.
    footerLayout_->addStretch(1);
    for (qsizetype i = 0; i < footerButtons.size(); ++i) {
        auto* b = new QPushButton(footerButtons[i], this);
        b->setObjectName(QStringLiteral("footer%1").arg(i));
        b->setAutoDefault(false);
        footerLayout_->addWidget(b);
        footer_.append(b);
    }
    outer->addLayout(footerLayout_);
    // An explicit hide keeps the panel closed when its parent is shown.
    hide();
}

QString DropDownPanel::title() const {
    return title_->text();
}

void DropDownPanel::setTitle(const QString& title) {
    title_->setText(title);
}

void DropDownPanel::addToFooter(QWidget* w) {
    // A later widget goes in front of an earlier one: adding A, then B gives stretch, B, A,
    // buttons.
    footerLayout_->insertWidget(1, w); // behind the stretch
}

void DropDownPanel::dropDown() {
    show();
    raise();
}

void DropDownPanel::closeUp() {
    hide();
}

} // namespace teshhd::gui
