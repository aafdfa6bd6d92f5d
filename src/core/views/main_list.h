// The main channel list as data: groups of channel rows and the state of the controls around it.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace teshhd {

class Document;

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
    bool bold = false; // added since the last save
    std::array<std::string, ColumnCount> columns; // UTF-8
};

struct Group {
    std::string title; // UTF-8, without the row count
    std::vector<Row> rows;
};

// The rebuilt list and what the window shows around it.
struct MainList {
    int mode = 100;
    std::vector<Group> groups;
    bool collapsed = false;            // groups collapsed after the build
    bool setsCollapseCaption = false;  // the build sets the toggle's caption ("c"/"g")
    bool searchVisible = false;        // quick-search box and rule shown
    bool focusSearch = false;          // keyboard focus to the search box
    bool transponderPickerVisible = false; // transponder picker enabled and its list shown
    bool dragEnabled = true;           // rows may be dragged out of the list
    int renamedChannels = 0;           // channels named "NoName SID <sid>" by this build

    int rowCount() const {
        int n = 0;
        for (const Group& g : groups) n += int(g.rows.size());
        return n;
    }
};

// Rebuilds the main list in `mode` (100, 0, 3..12, 14, 15) from the document's database and
// view choices. Filling a row may name an unnamed channel in the database; mode 14 writes
// the favourite views back first; mode 15 applies the stored multi choice.
MainList UpdateMainList(Document& doc, int mode);

// Modes the main list knows.
bool isDisplayMode(int mode);

} // namespace teshhd
