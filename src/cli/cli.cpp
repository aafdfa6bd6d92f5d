#include "cli.h"

#include "command.h"

#include <exception>

namespace teshhd::cli {

namespace {

const char* const kVersion = "teshhd-cli 4.08\n";

const Command* find(const QString& name) {
    for (const auto& c : commands())
        if (c->name() == name) return c.get();
    return nullptr;
}

QString overview() {
    QString s = QStringLiteral("usage: teshhd-cli COMMAND [ARGUMENTS]\n\ncommands:\n");
    for (const auto& c : commands())
        s += QStringLiteral("  %1  %2\n").arg(c->name(), -10).arg(c->summary().section('\n', 0, 0));
    s += QStringLiteral(
        "\n\"teshhd-cli help COMMAND\" or \"teshhd-cli COMMAND --help\" shows a command's "
        "arguments.\nExit status: 0 done, 1 usage error, 2 refused.\n");
    return s;
}

int usageError(const QString& message, const Command* c) {
    printErr(QStringLiteral("teshhd-cli: ") + message + QLatin1Char('\n'));
    printErr(c ? QStringLiteral("usage: ") + c->usageLine() + QLatin1Char('\n')
               : QStringLiteral("Try \"teshhd-cli --help\".\n"));
    return kUsage;
}

int refuse(const Refusal& r) {
    QString message = render(r.message);
    if (!message.endsWith('\n')) message += '\n';
    printErr(message + render(r.title) + QLatin1Char('\n'));
    return kRefused;
}

} // namespace

int run(const QStringList& args) {
    if (args.isEmpty()) return usageError(QStringLiteral("no command given"), nullptr);
    const QString& first = args[0];
    if (first == QStringLiteral("--help") || first == QStringLiteral("-h")) {
        printOut(overview());
        return kOk;
    }
    if (first == QStringLiteral("--version")) {
        printOut(std::string(kVersion));
        return kOk;
    }
    if (first == QStringLiteral("help")) {
        if (args.size() == 1) {
            printOut(overview());
            return kOk;
        }
        const Command* c = find(args[1]);
        if (!c || args.size() > 2)
            return usageError(
                QStringLiteral("help: unknown command \"%1\"").arg(args.mid(1).join(' ')), nullptr);
        printOut(c->help());
        return kOk;
    }
    Command* c = const_cast<Command*>(find(first));
    if (!c) return usageError(QStringLiteral("unknown command \"%1\"").arg(first), nullptr);
    const QStringList rest = args.mid(1);
    if (rest.contains(QStringLiteral("--help"))) {
        printOut(c->help());
        return kOk;
    }
    try {
        return c->run(c->parse(rest));
    } catch (const UsageError& e) {
        return usageError(e.message, c);
    } catch (const Refused& r) {
        return refuse(r.refusal);
    } catch (const std::exception& e) {
        return refuse(Refusal{
            Message("%s stopped on an unexpected error: %s", {first.toStdString(), e.what()}),
            "Error"});
    }
}

} // namespace teshhd::cli
