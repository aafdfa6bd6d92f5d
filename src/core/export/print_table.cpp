/*
 * Turns channel slots of the database into rows of UTF-8 text for the document writers. Each row
 * has kPrintColumns cells whatever the options are; a switched-off column gets width 0 and empty
 * cells, so column positions never shift.
 */
#include "export/print_table.h"

#include "base/cp1252.h"
#include "database/layout.h"
#include "text/labels.h"

#include <cstdio>

namespace teshhd::exports {

namespace {

std::string hex4(unsigned v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X", v);
    return buf;
}

// "%05d-%s-%05d  %s": MHz, polarisation letter, symbol rate, FEC label (two blanks before it).
std::string transponderText(ConstTransponder tp) {
    char buf[64];
    // The label is a string_view, which need not end in a zero byte, so it is printed with its
    // length. The frequency is cut to whole thousands: 10709400 prints as 10709.
    const std::string_view fec = text::fecLabel(tp.fec());
    std::snprintf(buf, sizeof buf, "%05u-%c-%05u  %.*s", unsigned(tp.frequency() / 1000),
                  text::polLabel(tp.pol())[0], unsigned(tp.symbolRate()), int(fec.size()),
                  fec.data());
    return buf;
}

} // namespace

std::array<PrintColumnSpec, kPrintColumns> printColumns(const PrintOptions& options) {
    // Width 0 marks a hidden column. The entries must stay in the order of the kCol indexes with
    // which buildPrintTable fills its rows.
    const int ids = options.ids ? 50 : 0;
    return {{{"Index", 34},
             {"Ca", 25},
             {"Name", 140},
             {"Provider", 115},
             {"Transponder", 140},
             {"Satellite", options.satellites ? 140 : 0},
             {"SID", ids},
             {"Audio ID", ids},
             {"Video ID", ids}}};
}

PrintTable buildPrintTable(const Database& db, std::span<const int> channels, std::string titleUtf8,
                           const PrintOptions& options) {
    PrintTable table;
    table.title = std::move(titleUtf8);
    table.columns = printColumns(options);
    // Rows follow the order of the given slots, and a slot given twice appears twice. The range is
    // tested before the record is read, and unused slots are skipped.
    for (int c : channels) {
        // Any slot of the channel table, those above 8,000 included.
        if (c < 0 || c >= layout::kMaxChannels || db.channel(c).isUsed() == 0) continue;
        ConstChannel ch = db.channel(c);
        TextRow row(kPrintColumns);
        char slot[16];
        std::snprintf(slot, sizeof slot, "%04d", c);
        row[kColIndex] = slot;
        // Only the value 1 is marked; any other prints a blank, so this cell is never empty.
        row[kColCa].assign(1, ch.crypted() == 1 ? '$' : ' ');
        row[kColName] = text::cp1252ToUtf8(ch.servicename());
        row[kColProvider] = text::cp1252ToUtf8(ch.provider());
        // A channel whose references name no slot (a damaged record) gets empty texts.
        if (auto tp = db.transponderOf(c))
            row[kColTransponder] = transponderText(db.transponder(tp->first, tp->second));
        if (options.satellites) {
            if (auto sat = db.satelliteOf(c))
                row[kColSatellite] = text::cp1252ToUtf8(db.satellite(*sat).name());
        }
        if (options.ids) {
            row[kColSid] = hex4(ch.serviceId());
            row[kColAudioId] = hex4(ch.audiopid());
            row[kColVideoId] = hex4(ch.videopid());
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

std::string printTitle(std::string_view viewTitle) {
    // Trimming is done on the cp1252 bytes, before the conversion to UTF-8.
    return text::cp1252ToUtf8(text::trimmed(viewTitle));
}

} // namespace teshhd::exports
