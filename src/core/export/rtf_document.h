// A .doc word-processor document (Rich Text Format) holding the print window's table.
#pragma once

#include "export/print_table.h"

#include <string>

namespace teshhd::exports {

// A landscape A4 page with one bordered table in Tahoma 8 points: a bold heading row that
// repeats on every page, then the rows. The title is the document's title property. The text
// is 7-bit: Windows-1252 characters as \'hh, any other character as \uN.
std::string rtfDocument(const PrintTable& table);

} // namespace teshhd::exports
