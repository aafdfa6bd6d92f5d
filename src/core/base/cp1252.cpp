/*
 * Converts text between Windows-1252 and UTF-8 one code point at a time, and upper-cases, compares
 * and trims it byte by byte. One table of 32 code points serves both directions: it is indexed
 * when decoding and searched when encoding. Comparison and upper-casing share one byte mapping, so
 * two texts compare equal exactly when their upper-case forms are the same. Nothing here reports
 * failure: what cannot be converted turns into a replacement character.
 */
#include "base/cp1252.h"

#include <cstdint>

namespace teshhd::text {

namespace {

// Code points of bytes 0x80..0x9F; 0 marks the unassigned bytes.
constexpr char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80..0x9F the byte is its own code point. Byte 0x80 gives U+20AC; 0x81 finds a 0 in the
// table and gives U+FFFD.
char32_t toUnicode(uint8_t b) {
    if (b >= 0x80 && b < 0xA0) return kHigh[b - 0x80] ? kHigh[b - 0x80] : 0xFFFD;
    return b;
}

// U+20AC takes the three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

char fromUnicode(char32_t cp) {
    // Code points 0x80..0x9F are left out on purpose: those byte values stand for the table's
    // characters, so the controls end as '?'.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return char(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] && kHigh[i] == cp) return char(0x80 + i);
    return '?';
}

uint8_t upperByte(uint8_t b) {
    if (b >= 'a' && b <= 'z') return uint8_t(b - 32);
    // 0xF7 is the division sign; subtracting 32 would turn it into the multiplication sign 0xD7.
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return uint8_t(b - 32);
    if (b == 0x9A || b == 0x9C || b == 0x9E) return uint8_t(b - 16); // š œ ž
    if (b == 0xFF) return 0x9F;                                      // ÿ -> Ÿ
    return b;
}

} // namespace

std::string cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + 8);
    for (char c : bytes)
        appendUtf8(out, toUnicode(uint8_t(c)));
    return out;
}

std::string utf8ToCp1252(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        uint8_t b = uint8_t(s[i]);
        // The lead byte's top bits give the length: 110 is two bytes, 1110 three, 11110 four. A
        // continuation byte gives 0, and the size test below stops a cut-off sequence from being
        // read past the end.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + size_t(len) > s.size()) {
            out.push_back('?');
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four.
        char32_t cp = len == 1 ? b : (b & (0x7F >> len));
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            uint8_t cb = uint8_t(s[i + size_t(k)]);
            if ((cb & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cb & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are malformed too:
        // each of their bytes becomes '?', as a lone lead or continuation byte does.
        static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kLeast[len] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            out.push_back('?');
            ++i;
            continue;
        }
        out.push_back(fromUnicode(cp));
        i += size_t(len);
    }
    return out;
}

std::string upperCp1252(std::string_view bytes) {
    std::string out(bytes);
    for (char& c : out)
        c = char(upperByte(uint8_t(c)));
    return out;
}

int compareNoCaseCp1252(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared as unsigned bytes, so accented letters come after Z; the order is that of the
        // byte values, not alphabetical.
        uint8_t x = upperByte(uint8_t(a[i])), y = upperByte(uint8_t(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The result points into the caller's text and must not outlive it. The cast keeps bytes from 0x80
// up from looking negative and being trimmed where char is signed.
std::string_view trimmed(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && uint8_t(s[b]) <= 0x20)
        ++b;
    while (e > b && uint8_t(s[e - 1]) <= 0x20)
        --e;
    return s.substr(b, e - b);
}

} // namespace teshhd::text
