// The rows a channel command acts on: its source view and the rows selected there.
#pragma once

#include "document/document.h"
#include "document/outcome.h"

#include <optional>
#include <vector>

namespace teshhd {

// Source views: the main list, the favourite views 1..10, or none.
constexpr int kMainListView = 99;
constexpr int kNoView = -1;
inline bool isFavouriteView(int source) {
    return source >= 1 && source <= layout::kFavouriteLists;
}

// Commands on selected rows take at most this many rows; a drop at most kDropLimit.
constexpr int kSelectionLimit = 1000;
constexpr int kDropLimit = 100;

struct ChannelSelection {
    int source = kNoView;
    // The channel slot of each selected row, in view order.
    std::vector<int> channels;
    // In a favourite view, the position of each selected row (parallel to channels); the rows of
    // the main list are named by their channels alone.
    std::vector<int> positions;

    bool empty() const { return channels.empty(); }
    // The selection of favourite view n: the rows at `positions` (in view order) with their
    // channels.
    static ChannelSelection ofFavouriteView(const Document& doc, int n, std::vector<int> positions);
    static ChannelSelection ofMainList(std::vector<int> channels);
};

// Checks a selection against the document: a known source, and in a favourite view positions
// inside the view (ascending, each once) whose rows hold the given channels. The message says
// what does not match; none when the selection is usable.
std::optional<std::string> selectionProblem(const Document& doc, const ChannelSelection& sel);

// The refusal of a selection that does not match the document (a list shown from an older
// state): nothing changes. None when the selection is usable.
std::optional<Outcome> refuseStaleSelection(const Document& doc, const ChannelSelection& sel);

// Takes the rows at `positions` (ascending) out of a view's rows.
void eraseRows(std::vector<int>& rows, const std::vector<int>& positions);

// The first `limit` rows of a selection; `cut` tells whether rows were left out.
ChannelSelection firstRows(const ChannelSelection& sel, int limit, bool* cut = nullptr);

// The note of a selection cut to its first rows ("Only the first 1000 of the 1500 ...").
Message cutNote(int taken, size_t selected);

} // namespace teshhd
