// The main channel list as data: groups of channel rows and the state of the controls around it.
#pragma once

#include "database/database.h"
#include "views/multi_choice.h"
#include "views/view_state.h"

#include <array>
#include <string>
#include <vector>

namespace teshhd {

// Columns of a channel row, in display order.
enum Column {
    ColId,
    ColCa,
    ColLock,
    ColName,
    ColProvider,
    ColTransponder,
    ColServiceId,
    ColAudioPid,
    ColVideoPid,
    ColTeletextPid,
    ColFavoris,
    ColSatellite,
    ColServiceType,
    ColNew,
    ColTpIndex,
    ColumnCount
};

// Header captions of the row columns (the list's own "Group" column excluded).
extern const std::array<const char*, ColumnCount> kColumnCaptions;

// One channel row. A blank row (its transponder slot not in use) has empty columns.
struct Row {
    int channel = -1; // channel slot
    bool blank = false;
    bool bold = false;                            // added since the last save
    std::array<std::string, ColumnCount> columns; // UTF-8
};

struct Group {
    std::string title; // UTF-8, without the row count
    std::vector<Row> rows;
};

// A channel that has no name and is shown as "NoName SID <sid>": the list asks its caller
// to store that name (views never write the database).
struct ChannelRename {
    int channel = -1;
    std::string name; // Windows-1252
    bool operator==(const ChannelRename&) const = default;
};

// The rebuilt list and what the window shows around it.
struct MainList {
    DisplayMode mode = DisplayMode::Global;
    std::vector<Group> groups;
    bool collapsed = false;                // groups collapsed after the build
    bool setsCollapseCaption = false;      // the build sets the toggle's caption ("c"/"g")
    bool searchVisible = false;            // quick-search box and rule shown
    bool focusSearch = false;              // keyboard focus to the search box
    bool transponderPickerVisible = false; // transponder picker enabled and its list shown
    bool dragEnabled = true;               // rows may be dragged out of the list
    std::vector<ChannelRename> renames;    // names the shown rows gave to unnamed channels

    int rowCount() const {
        int n = 0;
        for (const Group& g : groups)
            n += int(g.rows.size());
        return n;
    }
};

// Builds the main list in `mode` from the database and the view choices. Mode 14 shows the
// favourite lists as stored (the caller writes the favourite views back first); mode 15
// applies `multi`, the multi choice last confirmed.
MainList buildMainList(const Database& db, const ViewState& view, DisplayMode mode,
                       const MultiChoice& multi = {});

// The renames of the global list of all satellites on `page` without building its rows
// (buildMainList(db, view, DisplayMode::Global).renames with satChoice 0): what a load stores.
std::vector<ChannelRename> globalListRenames(const Database& db, ChannelPage page);

} // namespace teshhd
