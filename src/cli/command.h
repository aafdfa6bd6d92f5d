// teshhd-cli's subcommands: one type per subcommand, one argument parser, one exit path.
#pragma once

#include "base/message.h"
#include "document/document.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace teshhd::cli {

// Exit statuses: done, usage error, refused (the editor's message on standard error).
enum Exit { kOk = 0, kUsage = 1, kRefused = 2 };

// A wrong command line: the message names the option and what is wrong with it.
struct UsageError {
    QString message;
};
// A refusal with the editor's message and box title.
struct Refused {
    Refusal refusal;
};

struct OptionSpec {
    QString name;      // "--mode"
    QString valueName; // "M"; empty for a switch
    QString help;
    bool repeatable = false;
    // An option with two values ("--move-to-tp S:T C,...") takes the next two arguments,
    // joined by a blank (or one argument that holds both, separated by a blank).
    int valueCount = 1;
    bool takesValue() const { return !valueName.isEmpty(); }
};

// A parsed command line: positional arguments, and options in the order given.
class Args {
  public:
    QStringList positional;
    std::vector<std::pair<QString, QString>> options; // name, value (empty for a switch)

    bool has(const QString& name) const;
    // The last value given for `name`.
    std::optional<QString> value(const QString& name) const;
    // A whole number in lo..hi given for `name`, or `fallback` when the option is absent.
    int intValue(const QString& name, int lo, int hi, int fallback) const;
};

// A whole decimal number in lo..hi, or a usage error naming `what`.
int parseInt(const QString& text, int lo, int hi, const QString& what);

class Command {
  public:
    virtual ~Command() = default;
    virtual QString name() const = 0;
    // The arguments after the name, as the usage line shows them.
    virtual QString synopsis() const = 0;
    virtual QString summary() const = 0;
    virtual std::vector<OptionSpec> options() const { return {}; }
    // How many positional arguments the command takes.
    virtual int minPositional() const = 0;
    virtual int maxPositional() const = 0;
    // Runs with parsed arguments; throws UsageError or Refused to end with their status.
    virtual int run(const Args& args) = 0;

    // Parses `argv` (the arguments after the command's name) against options().
    Args parse(const QStringList& argv) const;
    QString usageLine() const;
    QString help() const;
};

using CommandList = std::vector<std::unique_ptr<Command>>;
// Every command, in the order of their registrations' `order`.
const CommandList& commands();

// Registers a command: one static object in the file that implements it.
struct CommandRegistration {
    CommandRegistration(std::unique_ptr<Command> (*make)(), int order);
};

// Output: UTF-8 on standard output and standard error.
void printOut(const QString& s);
void printOut(const std::string& s);
void printErr(const QString& s);

// An export to `out` (a file that is not a container) of the database in `in`: a usage error
// when `out` is `in` (also through a link) or has a container's name.
void requireExportTarget(const QString& out, const QString& in);

// Opens a container as the editor does; a refusal ends the command with status 2.
void openOrRefuse(Document& doc, const QString& path, CrcCheck crc = CrcCheck::Skip);
// Saves as "Save as ZCL File" does; a refusal or a failed write ends with status 2.
void saveOrRefuse(Document& doc, const QString& path);
// The built-in English text of a message, as the window would show it.
QString render(const Message& m);

} // namespace teshhd::cli
