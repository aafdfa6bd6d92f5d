/*
 * Takes the program from its command line to the event loop in two stages. answerWithoutWindow
 * looks through the raw arguments and handles a request for help or the version with a core
 * application. Otherwise runEditor, which needs an existing QApplication, parses the arguments
 * again, prepares the folders and opens the main window. Both stages get their options from
 * describe, so the help text matches what the editor accepts.
 */
#include "shell/startup.h"

#include "shell/main_window.h"
#include "shell/program_folders.h"
#include "shell/qt_prompter.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QTimer>
#include <exception>

namespace teshhd::gui {

namespace {

const QCommandLineOption kHomeOption(
    QStringLiteral("home"),
    QStringLiteral("Use DIR as the program folder and DIR/TeshHD408.ini as the settings."),
    QStringLiteral("DIR"));

void describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral("DRAV ZEROZ HD Channel Editor v4.08"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(kHomeOption);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A ZCL file to open."),
                                 QStringLiteral("[file.zcl]"));
}

} // namespace

std::optional<int> answerWithoutWindow(int argc, char** argv) {
    bool asked = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        asked |= a == "--help" || a == "-h" || a == "-?" || a == "--help-all" || a == "--version" ||
                 a == "-v";
    }
    if (!asked) return std::nullopt;
    // Created only when help or the version was asked for: Qt allows one application object at a
    // time, and the normal path needs a QApplication.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("teshhd"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.08"));
    QCommandLineParser parser;
    describe(parser);
    parser.process(app); // prints the help or the version and ends the program
    return 0;
}

int runEditor() {
    QCommandLineParser parser;
    describe(parser);
    // Ends the program with a message if an option is unknown, so the code below sees a valid
    // command line.
    parser.process(*qApp);
    const QCommandLineOption& homeOption = kHomeOption;

    const ProgramFolders folders = parser.isSet(homeOption)
                                       ? ProgramFolders::portable(parser.value(homeOption))
                                       : ProgramFolders::standard();
    // Declared outside the try block because the window is given a reference to it and the handler
    // still needs it after the window is gone.
    QtPrompter prompter;
    if (!folders.prepare()) {
        prompter.error(nullptr, QApplication::applicationDisplayName(),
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
            // The zero timer fires once exec() is running, so the file is opened from inside the
            // event loop. The name is captured by value since this block has ended by then; with
            // the window as context, the call is dropped if the window goes first.
            QTimer::singleShot(0, &window, [&window, file] { window.openFile(file); });
        }
        return QApplication::exec();
    } catch (const std::exception& e) {
        // Unwinding has already destroyed the window, so the message has no parent.
        prompter.error(nullptr, QApplication::applicationDisplayName(),
                       QString::fromLocal8Bit(e.what()));
        return 1;
    }
}

} // namespace teshhd::gui
