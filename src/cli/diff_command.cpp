// diff OLD NEW [--json]: what NEW changes against OLD, matched by identity.
#include "command.h"

#include "compare/comparison.h"
#include "compare/comparison_text.h"

namespace teshhd::cli {

namespace {

// Exit status when something differs (the same number as a usage error, as the contract has it).
constexpr int kDifferent = 1;

// Compares two files without writing either. The result exists once as a DatabaseComparison, and
// --json only selects how it is printed.
class DiffCommand : public Command {
  public:
    QString name() const override { return QStringLiteral("diff"); }
    QString synopsis() const override { return QStringLiteral("OLD NEW [--json]"); }
    QString summary() const override {
        return QStringLiteral(
            "Reports what NEW changes against OLD (both opened as the editor does).\n"
            "Satellites, transponders and channels are matched by identity, not by slot.\n"
            "One line per difference: \"+\", \"-\", \"~\" or \">\" (added, removed, changed,\n"
            "moved), the kind (sat, tp, ch, fav) and the item as the main list shows it.\n"
            "Exit status: 0 nothing differs, 1 something differs, 2 a file is refused.");
    }
    std::vector<OptionSpec> options() const override {
        return {{"--json", "", "one JSON object instead of the lines"}};
    }
    int minPositional() const override { return 2; }
    int maxPositional() const override { return 2; }

    int run(const Args& args) override {
        Document oldDoc, newDoc;
        // OLD is opened first, so when both files would be refused, only the refusal of OLD is
        // reported.
        openOrRefuse(oldDoc, args.positional[0]);
        openOrRefuse(newDoc, args.positional[1]);
        const DatabaseComparison diff = compareDatabases(oldDoc.db(), newDoc.db());
        if (args.has(QStringLiteral("--json"))) {
            printOut(comparisonJson(diff) + "\n");
        } else {
            // The lines need both databases besides the comparison, so both documents stay open
            // until the text is complete. It is gathered first and written in one call.
            std::string out;
            for (const std::string& line : comparisonLines(diff, oldDoc.db(), newDoc.db())) {
                out += line;
                out += '\n';
            }
            printOut(out);
        }
        // The status depends on the comparison alone, so it is the same with and without --json.
        return diff.same() ? kOk : kDifferent;
    }
};

std::unique_ptr<Command> make() {
    return std::make_unique<DiffCommand>();
}
// Runs make() during static initialization. The number 60 places diff after edit, which registers
// with 50.
CommandRegistration registration(make, 60);

} // namespace

} // namespace teshhd::cli
