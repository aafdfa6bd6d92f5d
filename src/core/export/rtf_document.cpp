/*
 * Turns a filled print table into the text of one RTF document. rtfDocument writes the prologue
 * and page setup, then the heading row, then the data rows, and closes the outer group. Before the
 * cells of a row comes a definition from rowDefinition that fixes the column edges. Titles,
 * headings and cells go through escaped, so their characters cannot be read as RTF control words
 * or group braces.
 */
#include "export/rtf_document.h"

#include "base/cp1252.h"

#include <QString>
#include <cstdio>

namespace teshhd::exports {

namespace {

// A twip is 1/1440 inch, so 1440 / 96 gives 15.
constexpr int kTwipsPerPixel = 15; // at 96 pixels per inch

std::string escaped(const std::string& utf8) {
    std::string out;
    for (char32_t ch : QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toStdU32String()) {
        if (ch == '\\' || ch == '{' || ch == '}') {
            out += '\\';
            out += char(ch);
        } else if (ch == '\t') {
            out += "\\tab ";
        } else if (ch == '\n') {
            out += "\\line ";
        } else if (ch < 0x20) {
            // other control characters are dropped
        } else if (ch < 0x80) {
            out += char(ch);
        } else {
            const QString character = QString::fromUcs4(&ch, 1);
            const std::string single = text::utf8ToCp1252(character.toStdString());
            char buf[16];
            // The character here is at least 0x80, so a "?" can only be the code page's substitute
            // for one it lacks. The euro sign becomes \'80.
            if (single.size() == 1 && single[0] != '?') {
                std::snprintf(buf, sizeof buf, "\\'%02x", unsigned(uint8_t(single[0])));
                out += buf;
            } else {
                // \uN takes a signed 16-bit unit; "?" is the fallback of readers without Unicode.
                for (char16_t unit : character.toStdU16String()) {
                    std::snprintf(buf, sizeof buf, "\\u%d?", int(int16_t(unit)));
                    out += buf;
                }
            }
        }
    }
    return out;
}

// \cellx takes the right edge of a cell measured from the row's start, not its width, so the
// widths are summed. A 50 pixel column followed by a hidden one gives edges 750 and 750 + 64 * 15
// = 1710.
std::string rowDefinition(const PrintTable& table, bool heading) {
    std::string out = "\\trowd\\trgaph57\\trleft0";
    if (heading) out += "\\trhdr";
    int right = 0;
    for (const PrintColumnSpec& c : table.columns) {
        right += documentWidth(c) * kTwipsPerPixel;
        out += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
               "\\clbrdrr\\brdrs\\brdrw10\\cellx" +
               std::to_string(right);
    }
    return out + "\r\n";
}

} // namespace

std::string rtfDocument(const PrintTable& table) {
    std::string out =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n"
        "{\\fonttbl{\\f0\\fswiss\\fcharset0 Tahoma;}}\r\n"
        "{\\info{\\title " +
        escaped(table.title) +
        "}}\r\n"
        "\\paperw16838\\paperh11906\\landscape\\margl1134\\margr1134\\margt1134\\margb1134\r\n";
    out += rowDefinition(table, true);
    out += "\\pard\\intbl\\plain\\f0\\fs16\\b ";
    for (const PrintColumnSpec& c : table.columns)
        out += escaped(c.heading) + "\\cell ";
    out += "\\b0\\row\r\n";
    // The edges depend on the columns alone, so one definition serves the data rows.
    const std::string definition = rowDefinition(table, false);
    for (const TextRow& row : table.rows) {
        out += definition;
        out += "\\pard\\intbl\\plain\\f0\\fs16 ";
        // The loop runs over the columns, not the row's cells: a short row is filled up with empty
        // cells and surplus cells are left out, which keeps the cell count equal to the \cellx
        // count.
        for (size_t i = 0; i < table.columns.size(); ++i)
            out += (i < row.size() ? escaped(row[i]) : std::string()) + "\\cell ";
        out += "\\row\r\n";
    }
    out += "\\pard\\plain\\f0\\fs16\\par\r\n}";
    return out;
}

} // namespace teshhd::exports
