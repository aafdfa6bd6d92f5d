/*
 * Fills printf-style texts with arguments that are already strings. A message's key, or the text a
 * lookup finds for it, is scanned for conversions, and each one takes the next argument in order.
 * The conversion letter only steers cutting and padding, so a wrong letter cannot misread an
 * argument.
 */
#include "base/message.h"

#include <cctype>

namespace teshhd {

namespace {

// Puts `arg` into `out` as a conversion with these flags, width and precision would.
void putArg(std::string& out, const std::string& arg, bool left, bool zero, int width,
            int precision, char conv) {
    std::string s = arg;
    // Precision only shortens %s; for numbers it is parsed and then ignored.
    if (conv == 's' && precision >= 0 && int(s.size()) > precision) s.resize(size_t(precision));
    // Width counts characters: UTF-8 continuation bytes take no room.
    int shown = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++shown;
    const int pad = width > shown ? width - shown : 0;
    if (left) {
        out += s;
        out.append(size_t(pad), ' ');
    } else if (zero && conv != 's' && conv != 'c') {
        // The sign goes ahead of the zeros: "-5" under %04d becomes "-005".
        size_t sign = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
        out += s.substr(0, sign);
        out.append(size_t(pad), '0');
        out += s.substr(sign);
    } else {
        out.append(size_t(pad), ' ');
        out += s;
    }
}

} // namespace

std::string formatMessageText(std::string_view text, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(text.size() + 16);
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool left = false, zero = false;
        while (j < text.size() && std::string_view("-0+ #").find(text[j]) != std::string_view::npos) {
            left |= text[j] == '-';
            zero |= text[j] == '0';
            ++j;
        }
        int width = 0;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
            width = width * 10 + (text[j++] - '0');
        // -1 means no precision was given. A bare "." means 0, so "%.s" prints nothing.
        int precision = -1;
        if (j < text.size() && text[j] == '.') {
            precision = 0;
            ++j;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
                precision = precision * 10 + (text[j++] - '0');
        }
        while (j < text.size() && std::string_view("hlLqjzt").find(text[j]) != std::string_view::npos) ++j;
        // An unknown or cut-off conversion, or one with no argument left, stays as written: only
        // the '%' is copied, i does not move and the following characters go through as plain
        // text. "%d" without arguments prints "%d".
        if (j >= text.size() ||
            std::string_view("diouxXeEfgGcsp").find(text[j]) == std::string_view::npos ||
            next >= args.size()) {
            out.push_back('%');
            continue;
        }
        putArg(out, args[next++], left, zero, width, precision, text[j]);
        // Moves to the conversion letter; the loop's ++i then steps past it.
        i = j;
    }
    return out;
}

// Without a lookup, or when it finds nothing, the key itself is the text. The lead and trail are
// added after formatting, so a '%' in them is left alone and uses up no argument.
std::string renderMessage(const Message& m, const MessageLookup& lookup) {
    std::optional<std::string> found;
    if (lookup) found = lookup(m.key);
    return m.lead + formatMessageText(found ? *found : m.key, m.args) + m.trail;
}

} // namespace teshhd
