// The desktop editor: the command line, the program folder check, the main window (the
// composition root of the window's features) and an optional file to open.
#include "app/main_window.h"
#include "app/startup.h"
#include "shell/editor_application.h"
#include "shell/program_folders.h"
#include "shell/program_names.h"
#include "shell/qt_prompter.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>
#include <exception>

namespace {

int runEditor() {
    using namespace teshhd::gui;
    QCommandLineParser parser;
    describeCommandLine(parser);
    // process() needs the application object, and it ends the program itself on an unknown option
    // or a help or version request.
    parser.process(*qApp);

    const ProgramFolders folders = parser.isSet(homeOption())
                                       ? ProgramFolders::portable(parser.value(homeOption()))
                                       : ProgramFolders::standard();
    // Declared outside the try block so that it outlives the window that uses it and can still
    // show the exception's message.
    QtPrompter prompter;
    if (!folders.prepare()) {
        prompter.error(nullptr, QString::fromLatin1(kApplicationTitle),
                       QStringLiteral("The application cannot run on a support such as DVD or "
                                      "CD or a read-only support."));
        return 1;
    }

    try {
        QIcon icon(QStringLiteral(":/icons/teshhd-256.png"));
        icon.addFile(QStringLiteral(":/icons/teshhd-64.png"));
        QApplication::setWindowIcon(icon);
        MainWindow window(folders, prompter);
        window.show();
        const QStringList files = parser.positionalArguments();
        if (!files.isEmpty()) {
            const QString file = files.constFirst();
            // Runs once the event loop has started, with the window already shown. The name is
            // copied because this block ends first, and &window as context drops the call if the
            // window is gone. Further file arguments are ignored.
            QTimer::singleShot(0, &window, [&window, file] { window.openFile(file); });
        }
        return QApplication::exec();
    } catch (const std::exception& e) {
        prompter.error(nullptr, QString::fromLatin1(kApplicationTitle),
                       QString::fromLocal8Bit(e.what()));
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    // Comes first so that no application object is created here for such a command line. The test
    // asks whether there is a status, not its value, so a status of 0 also ends the program.
    if (std::optional<int> status = teshhd::gui::answerWithoutWindow(argc, argv)) return *status;
    teshhd::gui::EditorApplication app(argc, argv);
    teshhd::gui::nameApplication();
    return runEditor();
}
