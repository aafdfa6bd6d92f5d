// An .xls spreadsheet: the BIFF8 workbook stream inside an OLE2 compound file.
#pragma once

#include "export/print_table.h"

#include <string>

namespace teshhd::exports {

// The whole .xls file. Throws std::runtime_error when the compound file cannot be built.
std::string xlsDocument(const PrintTable& table);

} // namespace teshhd::exports
