// reference-export and apply-reference: writing a reference list, and putting a database back
// in the order, favourite lists, names and locks of a reference.
#include "command.h"

#include "reference/apply_reference.h"
#include "reference/reference_file.h"

namespace teshhd::cli {

namespace {

// Reads a 0|1 option as a bool. The default travels as a number too: with fallback true an absent
// --order yields 1, and 1 == 1 gives true.
bool flag(const Args& args, const QString& name, bool fallback) {
    return args.intValue(name, 0, 1, fallback ? 1 : 0) == 1;
}

// Opens FILE, then hands the document and the OUT path to exportReferenceList. There is no
// saveOrRefuse here: the list is the only thing this command sets out to write.
class ReferenceExportCommand : public Command {
  public:
    QString name() const override { return QStringLiteral("reference-export"); }
    QString synopsis() const override { return QStringLiteral("FILE OUT"); }
    QString summary() const override {
        return QStringLiteral(
            "Writes FILE's channels as a reference list to OUT (OUT is replaced).\n"
            "One line per channel in channel table order: number;name;satellite;frequency;\n"
            "polarisation;symbol_rate;service_id;lock;favourites, after a \"#title\" line\n"
            "for each favourite list. apply-reference puts a database back in its order.");
    }
    int minPositional() const override { return 2; }
    int maxPositional() const override { return 2; }

    int run(const Args& args) override {
        Document doc;
        openOrRefuse(doc, args.positional[0]);
        // An empty optional means the list was written. A refusal is thrown, so kOk is reached
        // only after a successful export.
        if (std::optional<Refusal> refused = exportReferenceList(doc, args.positional[1]))
            throw Refused{*refused};
        return kOk;
    }
};

// Loads the container and the reference, pairs their channels, prints the counts and, outside a
// dry run, saves the edited document. Each refusal is thrown before the save, so a failed load or
// a refused apply never gets as far as OUT.
class ApplyReferenceCommand : public Command {
  public:
    QString name() const override { return QStringLiteral("apply-reference"); }
    QString synopsis() const override {
        return QStringLiteral("IN REF OUT [--order 0|1] [--favourites 0|1] [--names 0|1] "
                              "[--locks 0|1] [--dry-run]");
    }
    QString summary() const override {
        return QStringLiteral(
            "Puts IN back in the order of the reference REF and saves the result to OUT.\n"
            "REF is a container when its name ends in \".zcl\", else a reference list.\n"
            "Channels pair on transponder and service id, then satellite and service id,\n"
            "then satellite and name; the five counts of the pairing go to standard output.\n"
            "With --dry-run the counts are printed and nothing is written (OUT may be\n"
            "omitted).");
    }
    std::vector<OptionSpec> options() const override {
        return {{"--order", "0|1", "the channel table in REF's order; default 1"},
                {"--favourites", "0|1", "REF's favourite lists and titles; default 1"},
                {"--names", "0|1", "paired channels take REF's names; default 0"},
                {"--locks", "0|1", "paired channels take REF's locks; default 0"},
                {"--dry-run", "", "print the counts only; write nothing"}};
    }
    // Two is the minimum because a dry run needs no OUT; run() asks for the third argument in the
    // other case.
    int minPositional() const override { return 2; }
    int maxPositional() const override { return 3; }

    int run(const Args& args) override {
        const bool dryRun = args.has(QStringLiteral("--dry-run"));
        // Checked before any file is opened. IN and REF alone give size 2, which passes only with
        // --dry-run; without this test the save at the end would index positional[2] past the end.
        if (!dryRun && args.positional.size() < 3)
            throw UsageError{QStringLiteral("apply-reference: missing OUT (or --dry-run)")};
        ReferenceOptions options;
        options.order = flag(args, QStringLiteral("--order"), true);
        options.favourites = flag(args, QStringLiteral("--favourites"), true);
        options.names = flag(args, QStringLiteral("--names"), false);
        options.locks = flag(args, QStringLiteral("--locks"), false);

        Document doc;
        openOrRefuse(doc, args.positional[0]);
        Reference ref;
        if (std::optional<Refusal> refused = loadReference(args.positional[1], ref))
            throw Refused{*refused};
        ReferenceCounts counts;
        // The preview is given no options: the four 0|1 switches are still parsed above, but they
        // have no influence on the counts of a dry run.
        if (dryRun) {
            counts = previewReference(doc, ref);
        } else {
            // The changes are made to the document in memory, and the counts come back through the
            // last argument. A refusal leaves here before anything is printed or saved.
            const Outcome outcome = applyReference(doc, ref, options, &counts);
            if (outcome.refusal) throw Refused{*outcome.refusal};
        }
        // The lines are collected and printed in one call ahead of the save, so the counts are
        // already on standard output if the save is then refused.
        QString lines;
        for (const Message& m : referenceCountLines(counts))
            lines += render(m) + QLatin1Char('\n');
        printOut(lines);
        if (!dryRun) saveOrRefuse(doc, args.positional[2]);
        return kOk;
    }
};

// One factory body for both commands; a command object exists only once its factory is called.
template <typename C> std::unique_ptr<Command> make() {
    return std::make_unique<C>();
}
// Constructing these objects is what registers the commands. Nothing else here refers to them, so
// removing one drops its command without a compile error.
CommandRegistration referenceExport(make<ReferenceExportCommand>, 66);
CommandRegistration applyReference(make<ApplyReferenceCommand>, 67);

} // namespace

} // namespace teshhd::cli
