/*
 * Turns the argument list into one action and an exit status. run() answers the general help and
 * version words itself, looks up any other first word among the registered commands, and hands the
 * remaining words to that command's parse() and then its run(). Both report trouble by throwing,
 * and the handlers at the end of run() turn what was thrown into text on standard error and status
 * 1 or 2.
 */
#include "cli.h"

#include "command.h"

#include <algorithm>
#include <exception>

namespace teshhd::cli {

namespace {

const char* const kVersion = "teshhd-cli 4.08\n";

const Command* find(const QString& name) {
    for (const auto& c : commands())
        if (c->name() == name) return c.get();
    return nullptr;
}

// The first sentence of a command's summary with its line breaks undone: the summary wraps
// its paragraph at fixed places, which the overview's narrower column cannot keep.
QString leadSentence(const QString& summary) {
    const QString flat = summary.simplified();
    for (qsizetype i = 0; i < flat.size(); ++i) {
        // A full stop ends the sentence when a blank or the end follows; "..." does not.
        const bool stop = flat[i] == '.' && (i + 1 == flat.size() || flat[i + 1] == ' ') &&
                          (i == 0 || flat[i - 1] != '.');
        if (stop) return flat.left(i + 1);
    }
    // Without a closing full stop the whole flattened summary serves as the sentence.
    return flat;
}

// `text` broken into lines of at most `width` characters at blanks; lines after the first
// start with `indent` blanks (a word longer than a line stands alone).
QString wrapped(const QString& text, qsizetype indent, qsizetype width) {
    QString out;
    // The caller has already filled `indent` columns of the first line, so counting starts there.
    // column > indent therefore means that the line holds a word. With indent 4 and width 10, "abc
    // def" breaks: "abc" ends at column 7, and 7 + 1 + 3 is 11.
    qsizetype column = indent;
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
        if (column > indent && column + 1 + word.size() > width) {
            out += '\n' + QString(indent, ' ');
            column = indent;
        } else if (column > indent) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
    }
    return out;
}

QString overview() {
    constexpr qsizetype kWidth = 79;
    // The longest name sets the column of the summaries. The negative field width below pads names
    // on the right, and the indent adds 4 for the two blanks on each side of the name.
    qsizetype nameWidth = 0;
    for (const auto& c : commands())
        nameWidth = std::max(nameWidth, c->name().size());
    QString s = QStringLiteral("usage: teshhd-cli COMMAND [ARGUMENTS]\n\ncommands:\n");
    for (const auto& c : commands())
        s += QStringLiteral("  %1  %2\n")
                 .arg(c->name(), -int(nameWidth))
                 .arg(wrapped(leadSentence(c->summary()), nameWidth + 4, kWidth));
    s += QStringLiteral(
        "\n\"teshhd-cli help COMMAND\" or \"teshhd-cli COMMAND --help\" shows a command's\n"
        "arguments. Exit status: 0 done, 1 usage error, 2 refused.\n");
    return s;
}

// With a command the second line is that command's usage; a null `c` gives the general hint
// instead.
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
        // Surplus words are reported together with the name: "help edit diff" complains about
        // "edit diff".
        if (!c || args.size() > 2)
            return usageError(
                QStringLiteral("help: unknown command \"%1\"").arg(args.mid(1).join(' ')), nullptr);
        printOut(c->help());
        return kOk;
    }
    // find() hands out a const pointer, but Command::run() is not const. The objects themselves
    // are not const, so the cast is allowed.
    Command* c = const_cast<Command*>(find(first));
    if (!c) return usageError(QStringLiteral("unknown command \"%1\"").arg(first), nullptr);
    const QStringList rest = args.mid(1);
    // Looked for before parsing, so that help appears even when required arguments are missing or
    // other options are wrong.
    if (rest.contains(QStringLiteral("--help"))) {
        printOut(c->help());
        return kOk;
    }
    // UsageError and Refused do not derive from std::exception, so each needs its own handler.
    // parse() has to stay inside the try because it throws UsageError too.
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
