// edit operations on the channel order of the global list: a block of rows moved to a
// position and saved, or the list's order saved as it is.
#include "edit_command.h"

#include "document/fixups.h"
#include "editing/channel_order.h"
#include "views/main_list.h"

#include <algorithm>

namespace teshhd::cli {

namespace {

// The global list (all satellites, both pages) as the window shows it, the names it gives
// unnamed channels stored as the window stores them.
std::vector<Row> globalRows(Document& doc) {
    MainList list = buildMainList(doc.db(), ViewState{}, DisplayMode::Global);
    applyChannelRenames(doc, list.renames);
    std::vector<Row> rows;
    for (Group& g : list.groups)
        for (Row& r : g.rows)
            rows.push_back(std::move(r));
    return rows;
}

std::vector<int> channelsOf(const std::vector<Row>& rows) {
    std::vector<int> out;
    out.reserve(rows.size());
    for (const Row& r : rows)
        out.push_back(r.channel);
    return out;
}

EditOpRegistration moveGlobal(
    {"--move-global", "C,...:P",
     "in the global list, the rows of those channels moved as one block to position P "
     "(1-based), then OK, which saves the order",
     [](Document& doc, const QString& value) {
         const QString what = QStringLiteral("--move-global");
         const qsizetype colon = value.lastIndexOf(QLatin1Char(':'));
         if (colon < 0)
             throw UsageError{QStringLiteral("%1: \"%2\" lacks its \":\"").arg(what, value)};
         const std::vector<int> chosen =
             parseSlotList(value.left(colon), 0, layout::kMaxChannels - 1, what);
         std::vector<Row> rows = globalRows(doc);
         const int position = parseInt(value.mid(colon + 1), 1, int(rows.size()), what);
         std::vector<int> selected;
         for (int c : chosen) {
             requireChannel(doc.db(), c, what);
             auto it = std::find_if(rows.begin(), rows.end(),
                                    [c](const Row& r) { return r.channel == c; });
             if (it == rows.end())
                 throw UsageError{QStringLiteral("%1: the global list does not show channel %2")
                                      .arg(what)
                                      .arg(c)};
             selected.push_back(int(it - rows.begin()));
         }
         moveRowBlock(rows, selected, RowMove::to(position));
         return saveGlobalOrder(doc, channelsOf(rows));
     },
     400});

EditOpRegistration saveGlobal({"--save-global-order", "",
                               "\"Save the global list with current sort\" on the global list",
                               [](Document& doc, const QString&) {
                                   return saveGlobalOrder(doc, channelsOf(globalRows(doc)));
                               },
                               410});

} // namespace

} // namespace teshhd::cli
