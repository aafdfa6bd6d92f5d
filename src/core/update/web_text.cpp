/*
 * Trims, recases, compares, parses and escapes single-byte text. The parsers take a text only as a
 * whole and do not trim, so surrounding blanks make them fail unless trimWeb runs first.
 */
#include "update/web_text.h"

#include "base/cp1252.h"

#include <cstdint>

namespace teshhd::update {

namespace {
bool isTrimmed(char c) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the <= 0x20 test
    // without the cast.
    return uint8_t(c) <= 0x20 || uint8_t(c) == 0xA0;
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
char lowerByte(char c) {
    const uint8_t b = uint8_t(c);
    if (b >= 'A' && b <= 'Z') return char(b + 32);
    // Accented capitals lie 32 below their small forms, as 0xC4 and 0xE4; 0xD7 is the
    // multiplication sign and must stay.
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return char(b + 32);
    return c;
}
} // namespace

// The result points into the caller's text and must not outlive it.
std::string_view trimWeb(std::string_view s) {
    while (!s.empty() && isTrimmed(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isTrimmed(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string upperWeb(std::string_view s) {
    return text::upperCp1252(s);
}

std::string lowerWeb(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = lowerByte(c);
    return out;
}

// Bytes outside ASCII must match exactly: 0xC4 and 0xE4 differ here, though lowerWeb makes them
// equal.
bool equalsNoCaseAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x + 32);
        if (y >= 'A' && y <= 'Z') y = char(y + 32);
        if (x != y) return false;
    }
    return true;
}

bool isWholeNumber(std::string_view s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (!isDigit(c)) return false;
    return true;
}

std::optional<long> parseInteger(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return std::nullopt;
    long v = 0;
    for (char c : s) {
        if (!isDigit(c)) return std::nullopt;
        v = v * 10 + (c - '0');
        if (v > 2147483648L) return std::nullopt;
    }
    if (!negative && v > 2147483647L) return std::nullopt;
    return negative ? -v : v;
}

std::optional<double> parseNumber(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    double v = 0;
    size_t i = 0;
    int digits = 0;
    for (; i < s.size() && isDigit(s[i]); ++i, ++digits)
        v = v * 10 + (s[i] - '0');
    if (i < s.size() && s[i] == '.') {
        double scale = 0.1;
        for (++i; i < s.size() && isDigit(s[i]); ++i, ++digits, scale /= 10)
            v += (s[i] - '0') * scale;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass, while "." and
    // "1e3" fail.
    if (digits == 0 || i != s.size()) return std::nullopt;
    return negative ? -v : v;
}

std::string xmlAttribute(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        // Each source byte is looked at once, so the ampersand of an inserted entity is not
        // escaped again.
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '"')
            out += "&quot;";
        else
            out.push_back(c);
    }
    return out;
}

} // namespace teshhd::update
