// Prints the print window's table on pages: the date at the top centre, the title centred
// below it, the heading row on every page, bordered rows and "page n/m" at the bottom.
#pragma once

#include "export/print_table.h"

#include <QDate>
#include <QFont>

class QPagedPaintDevice;

namespace teshhd::gui {

// Paints every page of `table` on `device` (a printer or a PDF writer) in Tahoma 8 points.
// Hidden columns are left out; the shown ones share the page width in the proportions of
// their widths in the window, and a text too long for its cell wraps inside it. Returns the
// number of pages, 0 when the device cannot be painted on.
int printTable(QPagedPaintDevice& device, const exports::PrintTable& table, const QDate& date);

// Tahoma, or where it is missing a sans-serif font of similar width (not a wide fallback).
QFont tahomaFont(int points, bool bold = false);
// "MS Serif", or a similar serif font.
QFont msSerifFont(int points);

// "page 2/5".
QString pageNumberText(int page, int pages);

} // namespace teshhd::gui
