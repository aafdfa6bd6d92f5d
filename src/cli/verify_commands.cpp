// optimize and dedupe: the optimise-and-verify pass and the duplicates of one satellite,
// printing the lines the verify panel's log shows.
#include "command.h"

#include "verify/verify_pass.h"

namespace teshhd::cli {

namespace {

// Log lines on standard output as the pass writes them.
VerifyHooks printingHooks() {
    VerifyHooks hooks;
    hooks.pass.finding = [](const Finding& f) { printOut(render(f.message) + QLatin1Char('\n')); };
    return hooks;
}

// Goes through the whole option list instead of asking for one value, because --set may be
// repeated. The settings are applied in list order on top of the defaults, so with cbv3=0 followed
// by cbv3=1 the option ends up on.
VerifyOptions parseOptions(const Args& args) {
    VerifyOptions options;
    for (const auto& [name, value] : args.options) {
        if (name != QStringLiteral("--set")) continue;
        // The first '=' splits the text: in "cbv8=1" eq is 4, the name is "cbv8" and the value
        // "1". Without a '=' eq is -1 and n stays empty, so it ends in the same usage error as an
        // unknown name.
        const qsizetype eq = value.indexOf(QLatin1Char('='));
        const std::optional<int> n =
            eq < 0 ? std::nullopt : VerifyOptions::number(value.left(eq).toStdString());
        if (!n)
            throw UsageError{
                QStringLiteral("--set: \"%1\" is not NAME=0|1 with NAME cbv1 ... cbv9").arg(value)};
        // The name is passed along as the label for parseInt, where other callers pass the
        // option's own name. An empty value, as in "cbv8=", is handed over as empty text.
        options.set(*n, parseInt(value.mid(eq + 1), 0, 1, value.left(eq)) == 1);
    }
    return options;
}

// Runs the pass either as a preview or for real, with the same options and the same printing
// hooks, so the two modes differ in the function called and in whether the document is saved.
class OptimizeCommand : public Command {
  public:
    QString name() const override { return QStringLiteral("optimize"); }
    QString synopsis() const override {
        return QStringLiteral("IN OUT [--set NAME=0|1 ...] [--dry-run]");
    }
    QString summary() const override {
        return QStringLiteral(
            "The optimise-and-verify pass: prints its log and saves the result to OUT.\n"
            "NAME is one of cbv1 ... cbv9 (cbv1-cbv7 on, cbv8 and cbv9 off unless set).\n"
            "With --dry-run the log is printed and nothing is written (OUT may be omitted).");
    }
    std::vector<OptionSpec> options() const override {
        return {{"--set", "NAME=0|1", "switch an option of the verify panel on or off", true},
                {"--dry-run", "", "print the log only; write nothing"}};
    }
    int minPositional() const override { return 1; }
    int maxPositional() const override { return 2; }
    int run(const Args& args) override {
        const bool dryRun = args.has(QStringLiteral("--dry-run"));
        // A lone IN is enough for a dry run only; this test keeps positional[1] valid for the save
        // below.
        if (!dryRun && args.positional.size() < 2)
            throw UsageError{QStringLiteral("optimize: missing OUT (or --dry-run)")};
        // Parsed before the open, so a mistyped --set ends the command without reading IN.
        const VerifyOptions options = parseOptions(args);
        Document doc;
        openOrRefuse(doc, args.positional[0]);
        if (dryRun) {
            // Returns straight after the preview: no outcome is examined and the save is not
            // reached.
            previewOptimizeAndVerify(doc, options, printingHooks());
            return kOk;
        }
        // The hooks print while the pass works, so log lines may already be on standard output
        // when a refusal is thrown.
        const Outcome outcome = optimizeAndVerify(doc, options, printingHooks());
        if (outcome.refusal) throw Refused{*outcome.refusal};
        saveOrRefuse(doc, args.positional[1]);
        return kOk;
    }
};

// Works on a single satellite and has no dry run, so both IN and OUT are required.
class DedupeCommand : public Command {
  public:
    QString name() const override { return QStringLiteral("dedupe"); }
    QString synopsis() const override { return QStringLiteral("IN OUT --sat S"); }
    QString summary() const override {
        return QStringLiteral(
            "Removes the duplicate channels of one satellite: prints the log, saves to OUT.\n"
            "\"Delete duplicate chanells from this satellite\" with satellite choice S (k+1 =\n"
            "slot k).");
    }
    std::vector<OptionSpec> options() const override {
        return {{"--sat", "S", "the satellite choice: k+1 for slot k (1 to 80)"}};
    }
    int minPositional() const override { return 2; }
    int maxPositional() const override { return 2; }
    int run(const Args& args) override {
        // Without this test an absent --sat would take intValue's fallback 0 and be looked up as
        // slot -1.
        if (!args.has(QStringLiteral("--sat")))
            throw UsageError{QStringLiteral("dedupe: --sat S is required")};
        // One satellite, named as its choice k+1: "all satellites" (0) is out of range like
        // any other number that names no slot.
        const int choice = args.intValue(QStringLiteral("--sat"), 1, layout::kMaxSatellites, 0);
        Document doc;
        openOrRefuse(doc, args.positional[0]);
        // The choice counts from 1 and the slots from 0: --sat 5 asks about slot 4, and the
        // message names slot 4. The test needs the loaded database, so it cannot join the option
        // checks above.
        if (!doc.db().isSatUsed(choice - 1))
            throw UsageError{
                QStringLiteral("--sat: satellite slot %1 is not in use").arg(choice - 1)};
        // Takes the choice, not the slot; passing choice - 1 would name the satellite before it,
        // and for slot 0 it would mean all satellites.
        const Outcome outcome = deleteDuplicateChannels(doc, choice, printingHooks());
        if (outcome.refusal) throw Refused{*outcome.refusal};
        saveOrRefuse(doc, args.positional[1]);
        return kOk;
    }
};

template <typename C> std::unique_ptr<Command> make() {
    return std::make_unique<C>();
}
// Each object registers its command through its constructor, with its own instantiation of make.
CommandRegistration optimize(make<OptimizeCommand>, 60);
CommandRegistration dedupe(make<DedupeCommand>, 61);

} // namespace

} // namespace teshhd::cli
