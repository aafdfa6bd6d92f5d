// update: the Internet update of one satellite with its page read from a file.
#include "command.h"
#include "edit_command.h"

#include "document/fixups.h"
#include "update/page_file.h"
#include "update/update_run.h"
#include "views/main_list.h"

#include <QDir>

namespace teshhd::cli {

namespace {

using namespace teshhd::update;

// Carries out one satellite's update from start to finish: options are checked first, then the
// container, the slot and the page, then the merge, the rebuild and the naming run on the document
// in memory. The save comes last, so any throw on the way leaves OUT unwritten.
class UpdateCommand : public Command {
  public:
    QString name() const override { return QStringLiteral("update"); }
    QString synopsis() const override {
        return QStringLiteral(
            "IN OUT --sat SLOT --page FILE [--method 0|1] [--type 0|1|2] [--upd 0|1] "
            "[--keep-old-names 0|1] [--upper off|0|1] [--contiguous 0|1] [--bonus DIR] "
            "[--any-position]");
    }
    QString summary() const override {
        return QStringLiteral(
            "Updates satellite SLOT of IN from a page of the satellite listing web site\n"
            "saved to FILE, as the update wizard does, prints the wizard's log lines, runs\n"
            "the channel table rebuild and saves the result to OUT. A page whose transponders\n"
            "name positions, none of them the satellite's, is refused unless --any-position\n"
            "is given.");
    }
    std::vector<OptionSpec> options() const override {
        return {{"--sat", "SLOT", "satellite slot to update (0-based, in use)"},
                {"--page", "FILE", "the satellite's page, saved from the site"},
                {"--method", "0|1", "update method (the page kind; no effect on a saved page)"},
                {"--type", "0|1|2", "download type: TV, Radio, TV + Radios (default 0)"},
                {"--upd", "0|1", "0 only transponders, 1 transponders and channels (default 1)"},
                {"--keep-old-names", "0|1", "keep changed channel names (default 1)"},
                {"--upper", "off|0|1", "capitalize names: off, 0 updated or new, 1 all"},
                {"--contiguous", "0|1", "standardize contiguous transponders (default 0)"},
                {"--bonus", "DIR", "write the XML and INI bonus files into DIR"},
                {"--any-position", "", "update even from a page of another position"}};
    }
    int minPositional() const override { return 2; }
    int maxPositional() const override { return 2; }

    int run(const Args& args) override {
        // These two have no default, so they are read as optionals and an absent one can be told
        // from a given one. Both are required before any file is opened.
        const std::optional<QString> satText = args.value("--sat");
        const std::optional<QString> pagePath = args.value("--page");
        if (!satText) throw UsageError{QStringLiteral("update: --sat SLOT is required")};
        if (!pagePath) throw UsageError{QStringLiteral("update: --page FILE is required")};

        SatelliteUpdate run;
        // Slots count from 0, so the highest valid one is kMaxSatellites - 1. Whether the slot is
        // in use can only be asked once the container is open, which requireSatellite does below.
        run.slot = parseInt(*satText, 0, layout::kMaxSatellites - 1, "--sat");
        UpdateOptions& o = run.options;
        o.method = args.intValue("--method", 0, 1, 0);
        // The bounds given to intValue match the choices listed in options(), so the cast receives
        // 0, 1 or 2. Widen both together when a type is added.
        o.downloadType = DownloadType(args.intValue("--type", 0, 2, 0));
        o.scope = UpdateScope(args.intValue("--upd", 0, 1, 1));
        o.keepOldNames = args.intValue("--keep-old-names", 0, 1, 1) == 1;
        o.foldContiguous = args.intValue("--contiguous", 0, 1, 0) == 1;
        // An absent --upper and "off" both leave the capitalizing fields at their defaults. "0" is
        // not off: it switches capitalizing on with scope 0, and "1" does so with scope 1.
        if (const std::optional<QString> upper = args.value("--upper");
            upper && *upper != QLatin1String("off")) {
            o.capitalizeNames = true;
            o.capitalizeScope = UpperNameScope(parseInt(*upper, 0, 1, "--upper"));
        }

        Document doc;
        openOrRefuse(doc, args.positional[0]);
        // Must follow the open, since it looks at the loaded database, and precede the update,
        // which works on this slot.
        requireSatellite(doc.db(), run.slot, "--sat");

        const PageFile pageFile = readPageFile(*pagePath);
        if (!pageFile.problem.empty()) throw Refused{Refusal{pageFile.problem, "Error"}};
        // A reference into pageFile, not a copy. The update gets a view of these bytes, so
        // pageFile has to stay alive until updateSatellite returns.
        const QByteArray& page = pageFile.bytes;

        // The folder is made before the update starts, so one that cannot be created is refused
        // while the document is still unchanged. mkpath also creates missing parents and succeeds
        // when the folder already exists. The XML and INI files are asked for together, and only
        // with --bonus.
        if (const std::optional<QString> dir = args.value("--bonus")) {
            if (!QDir().mkpath(*dir))
                throw Refused{Refusal{
                    Message("The folder %s cannot be created.", {dir->toStdString()}), "Error"}};
            run.bonusDir = *dir;
            o.saveXml = o.saveIni = true;
        }
        // The wizard asks before updating a satellite from a page of another position; here
        // the answer is --any-position.
        const bool anyPosition = args.has("--any-position");
        // The question's text is ignored and the flag is captured by value, so the answer is fixed
        // before the update begins.
        run.confirmPosition = [anyPosition](const Message&) { return anyPosition; };

        // Only the finding hook is filled. With progress and cancelled left empty, report() does
        // nothing and cancelRequested() is false, so the command runs without progress output or a
        // way to cancel.
        PassHooks hooks;
        hooks.finding = [](const Finding& f) { printOut(render(f.message) + QLatin1Char('\n')); };
        // The view carries the page's size, so a zero byte inside the page does not cut it short.
        const SatelliteUpdateResult result = updateSatellite(
            doc, run, std::string_view(page.constData(), size_t(page.size())), hooks);
        // A page of another position, or a bonus file that cannot be written, ends the
        // satellite before its merge; the command then saves nothing.
        if (result.positionRefused) throw Refused{Refusal{result.problem, "Update"}};
        // The order of these tests matters: a refused position also explains itself in
        // result.problem, and tested second it would be reported under the title "Error" instead
        // of "Update".
        if (!result.problem.empty()) throw Refused{Refusal{result.problem, "Error"}};
        // A problem of the merge itself is not fatal: it is printed, and the run goes on to the
        // rebuild and the save.
        if (!result.merge.problem.empty()) printOut(render(result.merge.problem) + '\n');

        // Runs before the renames, which are worked out from the database as this step leaves it.
        finishUpdateRun(doc, hooks);
        // The wizard ends on the global list, which names the channels that have no name.
        applyChannelRenames(doc, globalListRenames(doc.db(), doc.view.page));
        saveOrRefuse(doc, args.positional[1]);
        return kOk;
    }
};

std::unique_ptr<Command> make() {
    return std::make_unique<UpdateCommand>();
}
// The constructor registers the factory; the command object itself is created when the factory is
// called.
CommandRegistration registration(make, 60);

} // namespace

} // namespace teshhd::cli
