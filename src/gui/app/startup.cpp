/*
 * Describes the command line and answers help and version requests on a plain QCoreApplication,
 * which needs no display. answerWithoutWindow() names the application before parsing, because the
 * version text is built from that name and version.
 */
#include "app/startup.h"

#include <QCoreApplication>

namespace teshhd::gui {

void nameApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("teshhd"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.08"));
}

const QCommandLineOption& homeOption() {
    // One shared object, built on the first call, so the returned reference stays valid until the
    // program ends.
    static const QCommandLineOption option(
        QStringLiteral("home"),
        QStringLiteral("Use DIR as the program folder and DIR/TeshHD408.ini as the settings."),
        QStringLiteral("DIR"));
    return option;
}

void describeCommandLine(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral("DRAV ZEROZ HD Channel Editor v4.08"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(homeOption());
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A ZCL file to open."),
                                 QStringLiteral("[file.zcl]"));
}

std::optional<int> answerWithoutWindow(int argc, char** argv) {
    bool asked = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        asked |= a == "--help" || a == "-h" || a == "-?" || a == "--help-all" || a == "--version" ||
                 a == "-v";
    }
    // Leaves before an application object exists, so the caller can still create its own; Qt
    // allows one at a time.
    if (!asked) return std::nullopt;
    QCoreApplication app(argc, argv);
    nameApplication();
    QCommandLineParser parser;
    describeCommandLine(parser);
    parser.process(app); // prints the help or the version and ends the program
    return 0;
}

} // namespace teshhd::gui
