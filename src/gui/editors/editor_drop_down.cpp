#include "editors/editor_drop_down.h"

#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace teshhd::gui {

namespace {

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Enter in a field never presses a button of the panel.
    b->setAutoDefault(false);
    return b;
}

} // namespace

EditorDropDown::EditorDropDown(const QString& name, const QString& next, const QString& prev,
                               QWidget* parent)
    : QFrame(parent) {
    setObjectName(name);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(18);
    shadow->setOffset(3, 4);
    setGraphicsEffect(shadow);

    auto* header = new QWidget(this);
    header->setObjectName(name + QStringLiteral("Header"));
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Mid);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(8, 4, 4, 4);
    title_ = new QLabel(header);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    headerLayout->addWidget(title_, 1);
    prev_ = button(QStringLiteral("header1"), prev, header);
    next_ = button(QStringLiteral("header0"), next, header);
    headerLayout->addWidget(prev_);
    headerLayout->addWidget(next_);

    body_ = new QWidget(this);
    body_->setObjectName(name + QStringLiteral("Body"));

    auto* footer = new QWidget(this);
    auto* footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(8, 0, 8, 8);
    footerLayout->addStretch(1);
    close_ = button(QStringLiteral("footer0"), QStringLiteral("Close"), footer);
    footerLayout->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(header);
    layout->addWidget(body_, 1);
    layout->addWidget(footer);

    connect(next_, &QPushButton::clicked, this, &EditorDropDown::nextClicked);
    connect(prev_, &QPushButton::clicked, this, &EditorDropDown::prevClicked);
    connect(close_, &QPushButton::clicked, this, &EditorDropDown::closeClicked);
    hide();
}

void EditorDropDown::setTitle(const QString& title) {
    title_->setText(title);
}

QString EditorDropDown::title() const {
    return title_->text();
}

namespace {

// The rectangle of `size` at `at`, moved left and up as far as needed to fit into `host`.
QRect fitted(QPoint at, QSize size, const QWidget* host) {
    if (host) {
        size = size.boundedTo(host->size());
        at.setX(qBound(0, at.x(), host->width() - size.width()));
        at.setY(qBound(0, at.y(), host->height() - size.height()));
    }
    return QRect(at, size);
}

} // namespace

QSize EditorDropDown::settledSizeHint() {
    // Fields just shown or hidden have posted their layout requests, and each level of nested
    // layouts posts its own to the next: take them all into account now.
    for (int level = 0; level < 6; ++level)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    layout()->activate();
    return sizeHint();
}

void EditorDropDown::dropDown(QWidget* anchor) {
    QWidget* host = parentWidget();
    const QSize size = settledSizeHint().expandedTo(minimumSizeHint());
    const QPoint at = anchor ? anchor->mapTo(host, QPoint(0, 0)) : QPoint(0, 0);
    setGeometry(fitted(at, size, host));
    show();
    raise();
}

void EditorDropDown::fitContents() {
    if (!isVisible()) return;
    // Fields just shown have posted their layout requests: take them into account now.
    const QSize wanted = size().expandedTo(settledSizeHint());
    if (wanted != size()) setGeometry(fitted(pos(), wanted, parentWidget()));
}

void closeEditorDropDowns(QWidget* window) {
    for (EditorDropDown* d : window->findChildren<EditorDropDown*>())
        if (d->isDropped()) emit d->closeClicked();
}

void EditorDropDown::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        emit closeClicked();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace teshhd::gui
