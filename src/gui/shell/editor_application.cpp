/*
 * Turns an exception that reaches Qt's event dispatch into a message to the user, through the
 * installed handler or a plain box.
 */
#include "shell/editor_application.h"

#include <QMessageBox>
#include <exception>

namespace teshhd::gui {

namespace {

// Created at first use, so a handler can be installed at any point of the start.
EditorApplication::Handler& handler() {
    static EditorApplication::Handler h;
    return h;
}

} // namespace

void EditorApplication::setUnexpectedHandler(Handler h) {
    handler() = std::move(h);
}

bool EditorApplication::notify(QObject* receiver, QEvent* event) {
    QString failure;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    // Runs outside the first try block, so it needs its own guard against a throwing handler.
    try {
        if (handler()) {
            handler()(failure);
            return false;
        }
    } catch (...) {
        // The handler failed too: the plain box below still tells the user.
    }
    QMessageBox::critical(
        activeWindow(), QStringLiteral("Error"),
        QStringLiteral("An unexpected error stopped the last action:\n%1").arg(failure));
    return false;
}

} // namespace teshhd::gui
