#include "list_command.h"

#include "editing/file_commands.h"
#include "base/cp1252.h"
#include "views/main_list.h"

#include <cstdio>
#include <optional>
#include <string>

namespace teshhd::cli {

namespace {

constexpr int kUsage = 1;
constexpr int kRefused = 2;

int usage(const char* why) {
    std::fprintf(stderr,
                 "teshhd-cli list: %s\nusage: teshhd-cli list FILE [--mode M] [--sat S] [--tp T] "
                 "[--page all|tv|radio] [--search TEXT] [--rule 0|1|2] [--decimal]\n",
                 why);
    return kUsage;
}

std::optional<int> intIn(const QString& s, int lo, int hi) {
    bool ok = false;
    int v = s.toInt(&ok);
    if (!ok || v < lo || v > hi) return std::nullopt;
    return v;
}

// Modes the list offers: the main list's modes without the multi choice.
bool isListMode(int mode) { return isDisplayMode(mode) && mode != 15; }

void write(const std::string& s) { std::fwrite(s.data(), 1, s.size(), stdout); }

} // namespace

int listCommand(const QStringList& a) {
    QString file;
    ViewState view;
    int mode = 100;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QString& arg = a[i];
        if (arg == "--decimal") {
            view.decimal = true;
            continue;
        }
        if (!arg.startsWith("--")) {
            if (!file.isEmpty()) return usage("more than one file");
            file = arg;
            continue;
        }
        if (i + 1 >= a.size()) return usage("an option lacks its value");
        const QString value = a[++i];
        if (arg == "--mode") {
            auto m = intIn(value, 0, 100);
            if (!m || !isListMode(*m)) return usage("unknown mode");
            mode = *m;
        } else if (arg == "--sat") {
            auto s = intIn(value, 0, layout::kMaxSatellites);
            if (!s) return usage("satellite choice out of range");
            view.satChoice = *s;
        } else if (arg == "--tp") {
            auto t = intIn(value, 0, layout::kMaxTransponders - 1);
            if (!t) return usage("transponder choice out of range");
            view.tpChoice = *t;
        } else if (arg == "--page") {
            if (value == "all") view.page = ChannelPage::All;
            else if (value == "tv") view.page = ChannelPage::Tv;
            else if (value == "radio") view.page = ChannelPage::Radio;
            else return usage("unknown page");
        } else if (arg == "--search") {
            // The search box forces upper case.
            view.searchText = text::upperCp1252(text::utf8ToCp1252(value.toStdString()));
        } else if (arg == "--rule") {
            auto r = intIn(value, 0, 2);
            if (!r) return usage("unknown search rule");
            view.searchRule = *r;
        } else {
            return usage("unknown option");
        }
    }
    if (file.isEmpty()) return usage("no file");

    Document doc;
    if (auto refused = openContainer(doc, file)) {
        std::fputs(refused->message.c_str(), stderr);
        if (!refused->message.empty() && refused->message.back() != '\n') std::fputs("\n", stderr);
        std::fprintf(stderr, "%s\n", refused->title.c_str());
        return kRefused;
    }
    view.displayMode = mode;
    doc.view = view;
    const MainList list = UpdateMainList(doc, mode);
    std::string out;
    for (const Group& g : list.groups) {
        out += "#\t" + g.title + "\t" + std::to_string(g.rows.size()) + "\n";
        for (const Row& r : g.rows) {
            if (!r.blank) {
                for (int c = 0; c < ColumnCount; ++c) {
                    if (c) out += '\t';
                    out += r.columns[size_t(c)];
                }
            }
            out += '\n';
        }
    }
    write(out);
    return 0;
}

} // namespace teshhd::cli
