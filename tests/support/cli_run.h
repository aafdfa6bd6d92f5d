// Runs teshhd-cli (the path the CLI tests are built with) and collects what it printed.
#pragma once

#include <QProcess>
#include <QStringList>
#include <string>

namespace teshhd::test {

struct CliResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The same, with the output as text.
struct CliText {
    int exit = -1;
    std::string out;
    std::string err;
};

inline CliResult runCli(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

#ifdef TESHHD_CLI
inline CliResult cli(const QStringList& args) {
    return runCli(QStringLiteral(TESHHD_CLI), args);
}
inline CliText cliText(const QStringList& args) {
    CliResult r = cli(args);
    return {r.exitCode, r.out.toStdString(), r.err.toStdString()};
}
#endif

} // namespace teshhd::test
