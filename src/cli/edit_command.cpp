// edit IN OUT OP...: the editing commands of the window, run in order on one file.
#include "edit_command.h"

#include <algorithm>

namespace teshhd::cli {

namespace {

// Built on first use, so that EditOpRegistration objects in other source files can add to it
// during static initialization in whatever order they run.
std::vector<EditOp>& registered() {
    static std::vector<EditOp> ops;
    return ops;
}

// Exposes every registered EditOp as an option of one command. The parser keeps options in the
// order given, and that order is the script which run() carries out on a single Document. The file
// is saved once, after the last operation.
class EditCommand : public Command {
  public:
    QString name() const override { return QStringLiteral("edit"); }
    QString synopsis() const override { return QStringLiteral("IN OUT OP [OP ...]"); }
    QString summary() const override {
        return QStringLiteral(
            "Runs editing operations on IN and saves the result to OUT.\n"
            "Opens IN, runs each OP in the order given as the editor's command would (every\n"
            "question answered Yes), then saves to OUT. Satellite and transponder slots are\n"
            "0-based; channels are named by their slot (the \"Id\" column). Stdout carries\n"
            "the texts the commands show in a plain message box.");
    }
    std::vector<OptionSpec> options() const override {
        std::vector<OptionSpec> out;
        // The `true` marks the option as repeatable; without it the parser would reject a script
        // that uses the same operation twice.
        for (const EditOp& op : editOps())
            out.push_back({op.name, op.valueName, op.help, true, op.valueCount});
        out.push_back({"--undo", "", "undo the previous operation of this call", true});
        out.push_back({"--redo", "", "redo the operation undone last", true});
        return out;
    }
    int minPositional() const override { return 2; }
    int maxPositional() const override { return 2; }

    int run(const Args& args) override {
        // Checked before IN is opened, so an empty script is a usage error even if the file would
        // be refused.
        if (args.options.empty()) throw UsageError{QStringLiteral("edit: no operation given")};
        Document doc;
        openOrRefuse(doc, args.positional[0]);
        // Per operation of this call: whether it changed anything (made a step of the history).
        // --undo takes back the previous operation, --redo the one taken back last; an
        // operation that changed nothing is undone and redone without touching the history.
        std::vector<bool> done, undone;
        for (const auto& [option, value] : args.options) {
            if (option == QStringLiteral("--undo") || option == QStringLiteral("--redo")) {
                const bool undo = option == QStringLiteral("--undo");
                std::vector<bool>& from = undo ? done : undone;
                // Only operations of this call can be undone, and only undone ones redone.
                if (from.empty())
                    throw UsageError{QStringLiteral("%1: there is nothing to %2")
                                         .arg(option, undo ? "undo" : "redo")};
                // If A changed something and B did not, `done` is {true, false}. The first --undo
                // pops false and leaves the document alone, the second pops true and calls
                // doc.undo(). The flag moves to the other list, so a later --redo treats the
                // operation the same way.
                const bool step = from.back();
                from.pop_back();
                if (step) undo ? doc.undo() : doc.redo();
                (undo ? undone : done).push_back(step);
                continue;
            }
            const QString name = option; // a lambda may not capture a structured binding
            // The result is used without a test for end(): parse() lets through only names from
            // options(), which are those of editOps() plus the two handled above.
            const EditOp& op = *std::find_if(editOps().begin(), editOps().end(),
                                             [&](const EditOp& o) { return o.name == name; });
            Outcome outcome;
            const size_t before = doc.history().position();
            {
                // One operation is one step of the history, as one command is in the window.
                EditScope scope(doc, op.name.mid(2).toStdString());
                // The braces end the scope before the history position is compared below. The
                // scope's name is the option without its leading "--".
                outcome = op.run(doc, value);
            }
            // Leaves before the save, so OUT is not written when an operation is refused, though
            // texts of earlier operations have been printed already.
            if (outcome.refusal) throw Refused{*outcome.refusal};
            done.push_back(doc.history().position() != before);
            // A new operation drops what could be redone, even if it changed nothing.
            undone.clear();
            // Notes are printed before reports, directly after their operation, so the output
            // follows the script.
            for (const auto* texts : {&outcome.notes, &outcome.reports})
                for (const Message& text : *texts)
                    printOut(render(text) + QLatin1Char('\n'));
        }
        saveOrRefuse(doc, args.positional[1]);
        return kOk;
    }
};

std::unique_ptr<Command> make() {
    return std::make_unique<EditCommand>();
}
CommandRegistration registration(make, 50);

} // namespace

EditOpRegistration::EditOpRegistration(EditOp op) {
    std::vector<EditOp>& ops = registered();
    ops.push_back(std::move(op));
    // Sorting at each registration keeps the list ordered whenever editOps() is called; equal
    // `order` values stay in order of registration.
    std::stable_sort(ops.begin(), ops.end(),
                     [](const EditOp& a, const EditOp& b) { return a.order < b.order; });
}

const std::vector<EditOp>& editOps() {
    return registered();
}

std::vector<int> parseSlotList(const QString& text, int lo, int hi, const QString& what) {
    std::vector<int> out;
    // Empty parts are kept and fail in parseInt, so "1,,2" and an empty text are usage errors.
    // Order and duplicates survive: "3,1,3" gives 3, 1, 3.
    for (const QString& part : text.split(QLatin1Char(',')))
        out.push_back(parseInt(part, lo, hi, what));
    return out;
}

std::pair<QString, QString> splitPair(const QString& text, const QString& what) {
    // The first colon separates: "0:1:2" gives "0" and "1:2". Either half may be empty; checking
    // them is left to the caller.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0) throw UsageError{QStringLiteral("%1: \"%2\" lacks its \":\"").arg(what, text)};
    return {text.left(colon), text.mid(colon + 1)};
}

// An unused slot counts as a wrong command line, status 1, not as a refusal; `what` opens the
// message to show which argument was meant.
void requireSatellite(const Database& db, int s, const QString& what) {
    if (!db.isSatUsed(s))
        throw UsageError{QStringLiteral("%1: satellite slot %2 is not in use").arg(what).arg(s)};
}

void requireChannel(const Database& db, int c, const QString& what) {
    if (!db.isChannelUsed(c))
        throw UsageError{QStringLiteral("%1: channel slot %2 is not in use").arg(what).arg(c)};
}

} // namespace teshhd::cli
