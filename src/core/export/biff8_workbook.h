// The Workbook stream of a one-sheet BIFF8 spreadsheet (the content of an .xls file).
#pragma once

#include "export/print_table.h"

#include <string>

namespace teshhd::exports {

// Global records (fonts, formats, the sheet entry, the shared strings), then one worksheet:
// the first row holds the headings in bold, the following rows the table's rows, every cell
// a text. Hidden columns are written too (empty), at their document width. Throws
// std::length_error beyond the 65,536 rows of a sheet.
std::string biff8Workbook(const PrintTable& table);

// The sheet name for a title: characters a sheet name cannot hold dropped, at most 31
// characters, "Sheet1" when nothing is left.
std::u16string sheetName(const std::string& titleUtf8);

} // namespace teshhd::exports
