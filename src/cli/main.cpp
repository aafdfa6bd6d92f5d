// teshhd-cli: the editor's file commands and views without a window.
#include "cli_commands.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    return teshhd::cli::run(args);
}
