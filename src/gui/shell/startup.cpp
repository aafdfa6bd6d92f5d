#include "shell/startup.h"

#include "shell/about_box.h"
#include "shell/main_window.h"
#include "shell/program_folders.h"
#include "shell/qt_prompter.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <exception>

namespace teshhd::gui {

int runEditor() {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("DRAV ZEROZ HD Channel Editor v4.08"));
    parser.addHelpOption();
    const QCommandLineOption homeOption(
        QStringLiteral("home"),
        QStringLiteral("Use DIR as the program folder and DIR/TeshHD408.ini as the settings."),
        QStringLiteral("DIR"));
    parser.addOption(homeOption);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A ZCL file to open."),
                                 QStringLiteral("[file.zcl]"));
    parser.process(*qApp);

    const ProgramFolders folders = parser.isSet(homeOption)
                                       ? ProgramFolders::portable(parser.value(homeOption))
                                       : ProgramFolders::standard();
    QtPrompter prompter;
    if (!folders.prepare()) {
        prompter.error(nullptr, QApplication::applicationDisplayName(),
                       QStringLiteral("The application cannot run on a support such as DVD or "
                                      "CD or a read-only support."));
        return 1;
    }

    try {
        QApplication::setWindowIcon(AboutPicture().grab());
        MainWindow window(folders, prompter);
        window.show();
        const QStringList files = parser.positionalArguments();
        if (!files.isEmpty()) {
            const QString file = files.constFirst();
            QTimer::singleShot(0, &window, [&window, file] { window.openFile(file); });
        }
        return QApplication::exec();
    } catch (const std::exception& e) {
        prompter.error(nullptr, QApplication::applicationDisplayName(), QString::fromLocal8Bit(e.what()));
        return 1;
    }
}

} // namespace teshhd::gui
