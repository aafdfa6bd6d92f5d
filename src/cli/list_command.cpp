// list: the main list of a container in one display mode.
#include "command.h"

#include "base/cp1252.h"
#include "views/main_list.h"

namespace teshhd::cli {

namespace {

// Translates the options into a ViewState, builds the main list for it and prints the groups as
// text. Every option is checked before the file is opened, and the file is only read.
class ListCommand : public Command {
  public:
    QString name() const override { return QStringLiteral("list"); }
    QString synopsis() const override {
        return QStringLiteral(
            "FILE [--mode M] [--sat S] [--tp T] [--page all|tv|radio] [--search TEXT] "
            "[--rule 0|1|2] [--decimal]");
    }
    QString summary() const override {
        return QStringLiteral(
            "Prints the main list of FILE in one display mode.\n"
            "Mode M defaults to 100, the global list. Output: a\n"
            "\"#\" line with title and row count per group, then the 15 column texts of\n"
            "each row, TAB-separated.");
    }
    std::vector<OptionSpec> options() const override {
        return {{"--mode", "M", "display mode: 100, 0, 3..12 or 14"},
                {"--sat", "S", "satellite choice: 0 all satellites, k+1 slot k"},
                {"--tp", "T", "transponder slot of the chosen satellite"},
                {"--page", "all|tv|radio", "channel page"},
                {"--search", "TEXT", "quick-search text (upper-cased)"},
                {"--rule", "0|1|2", "search rule: whole words, related words, exclude"},
                {"--decimal", "", "ids and PIDs in decimal"}};
    }
    int minPositional() const override { return 1; }
    int maxPositional() const override { return 1; }

    int run(const Args& args) override {
        ViewState view;
        // The range is only a coarse limit. The modes in the help have gaps, so a number such as
        // 50 gets through here and is left to displayModeOf.
        const int number = args.intValue("--mode", 0, 100, 100);
        const std::optional<DisplayMode> mode = displayModeOf(number);
        // The empty case is tested first because reading an empty optional is undefined.
        // MultiChoice is a known mode but is refused here with the same message.
        if (!mode || *mode == DisplayMode::MultiChoice)
            throw UsageError{
                QStringLiteral("--mode: %1 is not a display mode of the list").arg(number)};
        view.displayMode = *mode;
        // The two numbers count differently: the satellite choice is the slot plus one, with 0 for
        // all, while the transponder is a plain slot. "--sat 3 --tp 0" means transponder slot 0 of
        // satellite slot 2.
        view.satChoice = args.intValue("--sat", 0, layout::kMaxSatellites, 0);
        view.tpChoice = args.intValue("--tp", 0, layout::kMaxTransponders - 1, 0);
        // The words are matched exactly, so "TV" is a usage error. Without the option the page
        // stays at ViewState's default.
        if (auto page = args.value("--page")) {
            if (*page == "all")
                view.page = ChannelPage::All;
            else if (*page == "tv")
                view.page = ChannelPage::Tv;
            else if (*page == "radio")
                view.page = ChannelPage::Radio;
            else
                throw UsageError{
                    QStringLiteral("--page: \"%1\" is not all, tv or radio").arg(*page)};
        }
        // The search box forces upper case.
        if (auto search = args.value("--search"))
            view.searchText = text::upperCp1252(text::utf8ToCp1252(search->toStdString()));
        view.searchRule = args.intValue("--rule", 0, 2, 0);
        // This option takes no value, so its presence alone switches it on.
        view.decimal = args.has("--decimal");

        Document doc;
        openOrRefuse(doc, args.positional[0]);
        const MainList list = buildMainList(doc.db(), view, view.displayMode);
        std::string out;
        for (const Group& g : list.groups) {
            // The count includes blank rows, so it equals the number of lines that follow before
            // the next group, and a reader can use it to find the group's end.
            out += "#\t" + g.title + "\t" + std::to_string(g.rows.size()) + "\n";
            for (const Row& r : g.rows) {
                // A blank row still gets its line end below and appears as an empty line; skipping
                // it would make the count in the group's header wrong.
                if (!r.blank) {
                    for (int c = 0; c < ColumnCount; ++c) {
                        // The tab goes before every column but the first, so 15 columns give 14
                        // tabs. Empty columns keep their tabs, and the fields stay in place.
                        if (c) out += '\t';
                        out += r.columns[size_t(c)];
                    }
                }
                out += '\n';
            }
        }
        // The text is gathered first and printed in one call.
        printOut(out);
        return kOk;
    }
};

std::unique_ptr<Command> make() {
    return std::make_unique<ListCommand>();
}
CommandRegistration registration(make, 40);

} // namespace

} // namespace teshhd::cli
