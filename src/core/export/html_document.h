// An .htm page holding the print window's table.
#pragma once

#include "export/print_table.h"

#include <string>

namespace teshhd::exports {

// The page text opens with <body bgcolor="#ffffff"><font face="Tahoma" size="2"> and closes
// with </font>; between them one table: a heading row in bold, then the rows. The text is
// plain ASCII: markup characters are escaped and other characters written as numeric
// references, so the page reads the same whatever encoding a browser assumes. Blanks that a
// browser would fold or drop (after the first of a run, at the start of a line) are &nbsp;.
std::string htmlDocument(const PrintTable& table);

} // namespace teshhd::exports
