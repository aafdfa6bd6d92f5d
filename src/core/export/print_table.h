// The table of the print window: one favourite list as headings and rows of texts.
#pragma once

#include "database/database.h"
#include "export/text_table.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace teshhd::exports {

inline constexpr int kPrintColumns = 9;

// Columns in order: "Index", "Ca", "Name", "Provider", "Transponder", "Satellite", "SID",
// "Audio ID", "Video ID".
enum PrintColumn : int {
    kColIndex,
    kColCa,
    kColName,
    kColProvider,
    kColTransponder,
    kColSatellite,
    kColSid,
    kColAudioId,
    kColVideoId,
};

struct PrintColumnSpec {
    std::string heading;
    int width = 0; // pixels; 0 while the column is hidden
};

// Documents keep every column, so the fields stay under their headings: a hidden column is
// written empty at this width (pixels).
inline constexpr int kHiddenColumnDocumentWidth = 64;
inline int documentWidth(const PrintColumnSpec& c) {
    return c.width > 0 ? c.width : kHiddenColumnDocumentWidth;
}

struct PrintOptions {
    bool satellites = false; // "Display Satellites"
    bool ids = false;        // "Display Service ID, Audio ID and  Video  ID"
};

struct PrintTable {
    std::string title; // UTF-8, the print title taken when the table was filled
    std::array<PrintColumnSpec, kPrintColumns> columns;
    TextTable rows; // kPrintColumns UTF-8 cells each; hidden columns hold empty cells
};

// The headings and widths for the options ("Satellite" 140, the identifiers 50 each when shown).
std::array<PrintColumnSpec, kPrintColumns> printColumns(const PrintOptions& options);

// FillExtra: one row per slot, in the order given, for slots 0 to 9,999 whose isUsed is set;
// other slots give no row. The window passes its favourite view's rows, the batch tool the
// valid entries of the stored list.
PrintTable buildPrintTable(const Database& db, std::span<const int> channels, std::string titleUtf8,
                           const PrintOptions& options);

// The title field for a list title as its view shows it (Windows-1252): trimmed, as UTF-8.
std::string printTitle(std::string_view viewTitle);

} // namespace teshhd::exports
