// import: the import from a second file of chosen satellites, with the import wizard's options.
#include "command.h"
#include "edit_command.h"

#include "document/fixups.h"
#include "import/import_run.h"
#include "views/main_list.h"

namespace teshhd::cli {

namespace {

using namespace teshhd::import;

// Works in three stages: all options are read into an ImportRequest, then both files are opened
// and the satellites checked against IN, and finally the import runs, reporting through hooks, and
// the result is saved to OUT. Option errors therefore appear before any file is opened.
class ImportCommand : public Command {
  public:
    QString name() const override { return QStringLiteral("import"); }
    QString synopsis() const override {
        return QStringLiteral("IN OTHER OUT --sat S[,S...] [--type 0|1|2] [--new-tp 0|1] "
                              "[--fav 0|1] [--only-fav 0|1] [--fav-titles 0|1] [--upper off|0|1] "
                              "[--fav-copy n:k[,n:k...]]");
    }
    QString summary() const override {
        return QStringLiteral(
            "Imports transponders, channels and favourites of the chosen satellites from\n"
            "OTHER into IN, as the import wizard does (satellites matched by orbital\n"
            "position), prints the wizard's log lines, runs the rebuild and saves to OUT.");
    }
    std::vector<OptionSpec> options() const override {
        return {{"--sat", "S[,S...]", "satellite choices: k+1 for slot k of IN (in use)"},
                {"--type", "0|1|2", "import type: TV, Radio, TV + Radios (default 2)"},
                {"--new-tp", "0|1", "import new transponders (default 1)"},
                {"--fav", "0|1", "import favourites (default 0)"},
                {"--only-fav", "0|1", "only channels of the favourite lists (needs --fav 1)"},
                {"--fav-titles", "0|1", "import the list titles too (needs --fav 1)"},
                {"--upper", "off|0|1", "capitalize names: off, 0 imported or new, 1 all"},
                {"--fav-copy", "n:k[,...]",
                 "copy list n of OTHER into list k of IN (1..10; needs --fav 1)"}};
    }
    int minPositional() const override { return 3; }
    int maxPositional() const override { return 3; }

    int run(const Args& args) override {
        const std::optional<QString> satText = args.value("--sat");
        if (!satText) throw UsageError{QStringLiteral("import: --sat S[,S...] is required")};
        // Choices start at 1, so 0, which means all satellites in other commands, is out of range
        // here and the satellites must be named one by one.
        const std::vector<int> choices =
            parseSlotList(*satText, 1, layout::kMaxSatellites, QStringLiteral("--sat"));

        ImportRequest request;
        ImportOptions& o = request.options;
        // The range 0..2 is enforced before the cast, so only the three import types can result;
        // 2, TV and radio, is the default.
        o.types = ImportType(args.intValue("--type", 0, 2, 2));
        o.addTransponders = args.intValue("--new-tp", 0, 1, 1) == 1;
        o.copyFavourites = args.intValue("--fav", 0, 1, 0) == 1;
        o.onlyFavouriteChannels = args.intValue("--only-fav", 0, 1, 0) == 1;
        o.favouriteTitles = args.intValue("--fav-titles", 0, 1, 0) == 1;
        // A missing option and "off" both leave the capitalisation defaults alone; only a number
        // switches it on, and that number is the scope.
        if (const std::optional<QString> upper = args.value("--upper");
            upper && *upper != QLatin1String("off")) {
            o.capitalise = true;
            o.capitalScope = CapitalScope(parseInt(*upper, 0, 1, "--upper"));
        }
        if (const std::optional<QString> copies = args.value("--fav-copy")) {
            // Clears whatever the options preset, so only the lists named in the value are copied.
            // Without --fav-copy the presets stay.
            o.copyList.fill(false);
            // Every pair maps one list of OTHER to one list of IN: "1:3,2:5" copies list 1 to 3
            // and list 2 to 5.
            for (const QString& pair : copies->split(QLatin1Char(','))) {
                const auto [from, to] = splitPair(pair, QStringLiteral("--fav-copy"));
                const int n = parseInt(from, 1, layout::kFavouriteLists, "--fav-copy");
                const int k = parseInt(to, 1, layout::kFavouriteLists, "--fav-copy");
                // Both arrays are indexed by the source list counted from 0: "2:5" sets
                // copyList[1] and listTarget[1] = 4. If a source is named twice, as in "2:5,2:6",
                // the later target replaces the earlier one.
                o.copyList[size_t(n - 1)] = true;
                o.listTarget[size_t(n - 1)] = k - 1;
            }
        }

        // The wizard offers these only with favourites on; without them they would do nothing.
        if (!o.copyFavourites) {
            // The first two are tested by their value, so "--only-fav 0" is accepted without --fav
            // 1; --fav-copy has no off value and counts as soon as it is given. The error names
            // the first option that applies.
            for (const auto& [option, given] : {std::pair{"--only-fav 1", o.onlyFavouriteChannels},
                                                std::pair{"--fav-titles 1", o.favouriteTitles},
                                                std::pair{"--fav-copy", args.has("--fav-copy")}})
                if (given)
                    throw UsageError{QStringLiteral("%1 needs --fav 1").arg(QLatin1String(option))};
        }
        Document doc;
        openOrRefuse(doc, args.positional[0]);
        // This check has to wait until IN is open, since only its database knows which slots are
        // in use. The request takes slots counted from 0: choices "2,5" become 1 and 4.
        for (int s : choices) {
            requireSatellite(doc.db(), s - 1, QStringLiteral("--sat"));
            request.satellites.push_back(s - 1);
        }
        ImportedFile file;
        // OTHER is read only after the satellites have passed, and a refusal throws before the
        // import has changed the document.
        if (std::optional<Refusal> refused = readImportedFile(args.positional[1], file))
            throw Refused{*refused};

        ImportHooks hooks;
        // Findings are printed as they arrive: log lines go to standard output and notices to
        // standard error, so redirected output holds only the log.
        hooks.pass.finding = [](const Finding& f) {
            // The window shows a notice in a message box, not in the log.
            const QString line = render(f.message) + QLatin1Char('\n');
            if (f.kind == FindingKind::Notice)
                printErr(line);
            else
                printOut(line);
        };
        // The message comes first and the title of its box on the line below, both on standard
        // error.
        hooks.refused = [](const Refusal& r) {
            printErr(render(r.message) + QLatin1Char('\n') + render(r.title) + QLatin1Char('\n'));
        };
        importFromFile(doc, file, request, hooks);
        // The wizard ends on the global list, which names the channels that have no name.
        applyChannelRenames(doc, globalListRenames(doc.db(), doc.view.page));
        // The changed document is written here to OUT; IN is not written unless both arguments
        // name the same file.
        saveOrRefuse(doc, args.positional[2]);
        return kOk;
    }
};

std::unique_ptr<Command> make() {
    return std::make_unique<ImportCommand>();
}
// The unnamed namespace keeps `make` and this object local to the file, so other command files can
// use the same names.
CommandRegistration registration(make, 65);

} // namespace

} // namespace teshhd::cli
