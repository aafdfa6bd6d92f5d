#include "export/html_document.h"

#include <QString>

namespace teshhd::exports {

namespace {

std::string escaped(const std::string& utf8) {
    std::string out;
    // A browser folds a run of blanks into one and drops blanks at the start of a line: every
    // blank after the first of a run, and one that starts the cell or a line, is written as a
    // no-break space, so "10709-L-01000  NONE" keeps its two blanks.
    bool plainBlankAllowed = false;
    for (char32_t ch : QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toStdU32String()) {
        if (ch == ' ') {
            out += plainBlankAllowed ? " " : "&nbsp;";
            plainBlankAllowed = false;
            continue;
        }
        if (ch >= 0x20 || ch == '\n') plainBlankAllowed = ch != '\n';
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\n':
            out += "<br>";
            break;
        default:
            if (ch < 0x20) break; // other control characters have no place in a page
            if (ch < 0x80)
                out += char(ch);
            else
                out += "&#" + std::to_string(uint32_t(ch)) + ";";
        }
    }
    return out;
}

} // namespace

std::string htmlDocument(const PrintTable& table) {
    std::string out = "<body bgcolor=\"#ffffff\"><font face=\"Tahoma\" size=\"2\">\r\n";
    out += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\r\n<tr>";
    for (const PrintColumnSpec& c : table.columns)
        out += "<th width=\"" + std::to_string(documentWidth(c)) + "\"><b>" + escaped(c.heading) +
               "</b></th>";
    out += "</tr>\r\n";
    for (const TextRow& row : table.rows) {
        out += "<tr>";
        for (size_t i = 0; i < table.columns.size(); ++i)
            out += "<td>" + (i < row.size() ? escaped(row[i]) : std::string()) + "</td>";
        out += "</tr>\r\n";
    }
    out += "</table>\r\n</font>";
    return out;
}

} // namespace teshhd::exports
