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

// Runs `program`; one still running after `ms` is killed and the result has exit code -1.
inline CliResult runCliWithin(const QString& program, const QStringList& args, int ms) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished();
        return {-1, p.readAllStandardOutput(), p.readAllStandardError()};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

inline CliResult runCli(const QString& program, const QStringList& args) {
    return runCliWithin(program, args, 120000);
}

#ifdef TESHHD_CLI
inline CliResult cli(const QStringList& args) {
    return runCli(QStringLiteral(TESHHD_CLI), args);
}
inline CliResult cliWithin(const QStringList& args, int ms) {
    return runCliWithin(QStringLiteral(TESHHD_CLI), args, ms);
}
inline CliText cliText(const QStringList& args) {
    CliResult r = cli(args);
    return {r.exitCode, r.out.toStdString(), r.err.toStdString()};
}
#endif

} // namespace teshhd::test
