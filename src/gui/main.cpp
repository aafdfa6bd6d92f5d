// The desktop editor.
#include "shell/editor_application.h"
#include "shell/startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (std::optional<int> status = teshhd::gui::answerWithoutWindow(argc, argv)) return *status;
    teshhd::gui::EditorApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("teshhd"));
    QApplication::setApplicationDisplayName(QStringLiteral("DRAV Vantor HD v4.07"));
    QApplication::setApplicationVersion(QStringLiteral("4.08"));
    return teshhd::gui::runEditor();
}
