/*
 * Builds the text by passing each cell through csvField, which decides on quoting while it copies
 * the bytes.
 */
#include "export/csv.h"

namespace teshhd::exports {

std::string csvField(std::string_view utf8) {
    if (utf8.empty()) return "\"\"";
    std::string field;
    field.reserve(utf8.size() + 2);
    bool enclose = false;
    for (char ch : utf8) {
        switch (ch) {
        case '"':
            field += "\"\"";
            enclose = true;
            break;
        case ',':
            field += ch;
            enclose = true;
            break;
        // The CR itself is dropped but still causes quoting, so "a", CR, LF, "b" becomes a, 0x0B,
        // b within double quotes.
        case '\r':
            enclose = true;
            break;
        case '\n':
            field += '\x0B';
            enclose = true;
            break;
        default:
            field += ch;
        }
    }
    // Quotes are added last because the need for them is known only after the whole field has been
    // read.
    return enclose ? "\"" + field + "\"" : field;
}

std::string csvText(const TextTable& table) {
    std::string out = "\xEF\xBB\xBF";
    for (const TextRow& row : table) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0) out += ',';
            out += csvField(row[i]);
        }
        out += "\r\n";
    }
    return out;
}

} // namespace teshhd::exports
