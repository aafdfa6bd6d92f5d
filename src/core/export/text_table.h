// A table of texts as the exports build it: rows of UTF-8 cells.
#pragma once

#include <string>
#include <vector>

namespace teshhd::exports {

using TextRow = std::vector<std::string>;
using TextTable = std::vector<TextRow>;

} // namespace teshhd::exports
