/*
 * Holds what the subcommands share: their registry, the argument parser, and the output and file
 * helpers. Static CommandRegistration objects fill the registry before main's work starts, and the
 * first call of commands() sorts it and takes the objects over. A command's parse() checks its
 * arguments against its own options() and positional limits and gives the Args that its run()
 * reads. Errors leave as UsageError or Refused exceptions; nothing here ends the program.
 */
#include "command.h"

#include "document/file_commands.h"
#include "export/export_target.h"
#include "i18n/catalogue.h"

#include <algorithm>
#include <cstdio>

namespace teshhd::cli {

namespace {

// A static inside a function is built on first use. Registrations run during static
// initialization, whose order across source files is not fixed, so a plain global might not exist
// yet.
std::vector<std::pair<int, std::unique_ptr<Command>>>& registered() {
    static std::vector<std::pair<int, std::unique_ptr<Command>>> list;
    return list;
}

// An argument that names an option ("--lock", "--mode=3", "--"), never an option's value.
bool isOptionWord(const QString& a) {
    return a.startsWith(QStringLiteral("--"));
}

} // namespace

CommandRegistration::CommandRegistration(std::unique_ptr<Command> (*make)(), int order) {
    registered().emplace_back(order, make());
}

const CommandList& commands() {
    // Built once: the commands are moved out of registered(), which keeps only empty pointers. A
    // registration made after the first call would not appear. Commands with equal `order` keep
    // the order of their registration.
    static const CommandList list = [] {
        auto& r = registered();
        std::stable_sort(r.begin(), r.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        CommandList l;
        for (auto& [order, c] : r)
            l.push_back(std::move(c));
        return l;
    }();
    return list;
}

bool Args::has(const QString& name) const {
    for (const auto& o : options)
        if (o.first == name) return true;
    return false;
}

// A switch that was given yields an empty string, not nullopt; only an absent option yields
// nullopt.
std::optional<QString> Args::value(const QString& name) const {
    std::optional<QString> v;
    for (const auto& o : options)
        if (o.first == name) v = o.second;
    return v;
}

// `fallback` is returned as it is, without a check against lo..hi.
int Args::intValue(const QString& name, int lo, int hi, int fallback) const {
    const std::optional<QString> v = value(name);
    return v ? parseInt(*v, lo, hi, name) : fallback;
}

int parseInt(const QString& text, int lo, int hi, const QString& what) {
    // Digits only (a leading minus allowed): no blanks, signs or other forms.
    bool digits = !text.isEmpty();
    // "-5" passes, while "-" alone, "+5" and " 5" do not.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!text[i].isDigit() && !(i == 0 && text[i] == '-' && text.size() > 1)) digits = false;
    bool ok = false;
    // The wider type lets a number beyond int reach the range check: "3000000000" is called out of
    // range instead of wrapping. One too long even for long long leaves `ok` false and is reported
    // as not a whole number, as is empty text.
    const long long v = digits ? text.toLongLong(&ok) : 0;
    if (!ok) throw UsageError{QStringLiteral("%1: \"%2\" is not a whole number").arg(what, text)};
    if (v < lo || v > hi)
        throw UsageError{
            QStringLiteral("%1: %2 is out of range (%3 to %4)").arg(what, text).arg(lo).arg(hi)};
    return int(v);
}

Args Command::parse(const QStringList& argv) const {
    const std::vector<OptionSpec> known = options();
    Args args;
    for (qsizetype i = 0; i < argv.size(); ++i) {
        const QString& a = argv[i];
        // Words with a single dash, such as "-5", count as positional arguments.
        if (!a.startsWith(QStringLiteral("--")) || a == QStringLiteral("-")) {
            args.positional << a;
            continue;
        }
        if (a == QStringLiteral("--"))
            throw UsageError{QStringLiteral("\"--\" is not an option of %1").arg(name())};
        // Only the first "=" separates, so "--mode=a=b" gives the name "--mode" and the value
        // "a=b".
        const qsizetype eq = a.indexOf('=');
        const QString optName = eq < 0 ? a : a.left(eq);
        const OptionSpec* option = nullptr;
        for (const OptionSpec& s : known)
            if (s.name == optName) option = &s;
        if (!option) throw UsageError{QStringLiteral("%1: unknown option %2").arg(name(), optName)};
        // args holds only the options read so far, so this fires at the second occurrence.
        if (!option->repeatable && args.has(optName))
            throw UsageError{QStringLiteral("%1 is given more than once").arg(optName)};
        QString value;
        if (option->takesValue()) {
            // This form takes everything after the "=", even nothing, and consumes no further
            // argument, also when the option has two values.
            if (eq >= 0) {
                value = a.mid(eq + 1);
            } else {
                // The next argument is the value unless it is an option itself: "--lock
                // --unlock 1" lacks the value of --lock. A value that starts with "--" is given
                // as --name=VALUE.
                auto missing = [&](const char* what) {
                    // `i` is captured by reference. When the second value is missing, `i` has
                    // already moved to the first one, so the hint looks at the argument after it.
                    QString text = QStringLiteral("%1 needs %2 (%1 %3)")
                                       .arg(optName, QLatin1String(what), option->valueName);
                    if (i + 1 < argv.size() && isOptionWord(argv[i + 1]))
                        text += QStringLiteral("; \"%1\" is an option, not its value (write "
                                               "%2=VALUE for a value that starts with \"--\")")
                                    .arg(argv[i + 1], optName);
                    return UsageError{text};
                };
                if (i + 1 >= argv.size() || isOptionWord(argv[i + 1])) throw missing("a value");
                value = argv[++i];
                // A first argument that contains a blank already holds both values. Otherwise the
                // next one is appended: "0:1" and "5,6" become "0:1 5,6", the same text as the
                // quoted form gives.
                if (option->valueCount == 2 && !value.contains(QLatin1Char(' '))) {
                    if (i + 1 >= argv.size() || isOptionWord(argv[i + 1]))
                        throw missing("two values");
                    value += QLatin1Char(' ') + argv[++i];
                }
            }
        } else if (eq >= 0) {
            throw UsageError{QStringLiteral("%1 takes no value").arg(optName)};
        }
        args.options.emplace_back(optName, value);
    }
    // Counted after the whole line is read, because options may stand between positional
    // arguments. A bad option is therefore reported before a wrong count.
    if (args.positional.size() < minPositional())
        throw UsageError{QStringLiteral("%1: missing arguments").arg(name())};
    // The index maxPositional() is the first surplus argument: with a limit of 2 it is the third
    // one.
    if (args.positional.size() > maxPositional())
        throw UsageError{QStringLiteral("%1: unexpected argument \"%2\"")
                             .arg(name(), args.positional[maxPositional()])};
    return args;
}

QString Command::usageLine() const {
    return QStringLiteral("teshhd-cli ") + name() + QLatin1Char(' ') + synopsis();
}

QString Command::help() const {
    QString h = QStringLiteral("usage: ") + usageLine() + QStringLiteral("\n\n") + summary() +
                QLatin1Char('\n');
    const std::vector<OptionSpec> known = options();
    if (!known.empty()) {
        h += QStringLiteral("\noptions:\n");
        for (const OptionSpec& s : known) {
            const QString left =
                s.name + (s.takesValue() ? QLatin1Char(' ') + s.valueName : QString());
            // The negative width pads the left column to 22 characters; a longer entry is not cut
            // and pushes its help text to the right.
            h += QStringLiteral("  %1  %2\n").arg(left, -22).arg(s.help);
        }
    }
    return h;
}

void printOut(const QString& s) {
    printOut(s.toStdString());
}
void printOut(const std::string& s) {
    std::fwrite(s.data(), 1, s.size(), stdout);
}
void printErr(const QString& s) {
    const QByteArray b = s.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
}

QString render(const Message& m) {
    // The catalogue is built at the first message and kept for later ones.
    static const i18n::Catalogue catalogue = i18n::Catalogue::builtIn();
    return catalogue.render(m);
}

// Throws UsageError, not Refused, so a bad target ends with status 1.
void requireExportTarget(const QString& out, const QString& in) {
    if (const std::optional<Message> refusal = exports::exportTargetRefusal(out, in))
        throw UsageError{QStringLiteral("OUT: ") + render(*refusal)};
}

void openOrRefuse(Document& doc, const QString& path, CrcCheck crc) {
    if (auto refused = openContainer(doc, path, crc)) throw Refused{*refused};
}

void saveOrRefuse(Document& doc, const QString& path) {
    const SaveOutcome saved = saveContainer(doc, path);
    // Both failing outcomes become exceptions, so a normal return means that neither was reported.
    // The failed write names the path before the reason, as "path: reason".
    if (saved.status == SaveStatus::NoData) throw Refused{Refusal{"opd1_0", "Warning"}};
    if (saved.status == SaveStatus::Failed)
        throw Refused{
            Refusal{Message("%s: %s", {path.toStdString(), saved.error.toStdString()}), "Error"}};
}

} // namespace teshhd::cli
