// teshhd-cli: the editor's file commands, views and editing commands without a window.
#include "cli.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    return teshhd::cli::run(args);
}
