// The choices of the multi-choice filter (display mode 15), kept between list rebuilds.
#pragma once

#include "database/database.h"

#include <string>
#include <vector>

namespace teshhd {

struct MainList;
struct ViewState;

struct MultiChoice {
    std::vector<int> satellites;        // slots of the checked satellite rows, in row order
    std::vector<std::string> languages; // checked language entries in list order: "<ALL>" or a code
    int displayType = 2;                // 0 "TV", 1 " Radio", 2 "TV + Radios"
    int casType = 0;                    // 0 "Crypted", 1 "Free", 2 "Crypted + Free"
    std::vector<std::string> casSystems; // checked CAS system names (used unless casType is 1)
};

// The panel's state each time it opens: no satellite, only "<ALL>", "TV + Radios",
// "Crypted" and every CAS system of the database checked.
MultiChoice initialMultiChoice(const Database& db);

// Why OK keeps the panel open: no satellite row or no language checked.
enum class MultiChoiceProblem { None, NoSatellite, NoLanguage };
MultiChoiceProblem checkMultiChoice(const MultiChoice& choice);

// The list of a multi choice: per checked satellite row a group of its channels (once per
// matching language entry), " - unused -" for a free slot.
MainList buildMultiChoiceList(const Database& db, const ViewState& view, const MultiChoice& choice);

} // namespace teshhd
