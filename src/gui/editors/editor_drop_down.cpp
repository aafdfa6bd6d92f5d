#include "editors/editor_drop_down.h"

#include "document/fixups.h"
#include "shell/command_runner.h"
#include "shell/text_bindings.h"

#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>

namespace teshhd::gui {

EditorDropDown::EditorDropDown(const QString& name, const QString& next, const QString& prev,
                               QWidget* parent)
    : DropDownPanel(name, {next, prev}, {builtInCatalogue().text(QStringLiteral("opd5_0"))},
                    parent) {
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(18);
    shadow->setOffset(3, 4);
    setGraphicsEffect(shadow);
    connect(nextButton(), &QPushButton::clicked, this, &EditorDropDown::nextClicked);
    connect(prevButton(), &QPushButton::clicked, this, &EditorDropDown::prevClicked);
    connect(closeButton(), &QPushButton::clicked, this, &EditorDropDown::closeClicked);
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
    DropDownPanel::dropDown();
}

void EditorDropDown::fitContents() {
    if (!isVisible()) return;
    // Fields just shown have posted their layout requests: take them into account now.
    const QSize wanted = size().expandedTo(settledSizeHint());
    if (wanted != size()) setGeometry(fitted(pos(), wanted, parentWidget()));
}

void showEditorChanges(CommandRunner& runner, bool& changes, Refresh list, bool writeBack) {
    if (!changes) return;
    changes = false;
    if (writeBack)
        runner.fixUp(runner.catalogue().text(QStringLiteral("fixFavourites")),
                     writeBackAndRebuildFavourites);
    runner.refresh(list | Refresh::MainList | Refresh::Favourites | Refresh::WorkingLists);
}

void EditorDropDown::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        emit closeClicked();
        return;
    }
    QFrame::keyPressEvent(event);
}

} // namespace teshhd::gui
