/*
 * Turns typed text into unsigned integers digit by digit, without floating point, so no binary
 * rounding enters. Both readers strip blanks first and then build the value through push, giving
 * nothing at the first character that is not a digit.
 */
#include "editing/typed_numbers.h"

namespace teshhd {

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Appends one digit to v; false once v would pass `max`.
bool push(uint64_t& v, char digit, uint64_t max) {
    const uint64_t d = uint64_t(digit - '0');
    if (v > (max - d) / 10) return false;
    v = v * 10 + d;
    return true;
}

} // namespace

std::optional<uint64_t> readScaled(std::string_view text, char separator, int scale, uint64_t max) {
    text = trimmed(text);
    const size_t sep = text.find(separator);
    const std::string_view whole = text.substr(0, sep);
    const std::string_view fraction =
        sep == std::string_view::npos ? std::string_view() : text.substr(sep + 1);
    // One side may be empty: ".5" and "5." are read, "." alone is not.
    if (whole.empty() && fraction.empty()) return std::nullopt;
    uint64_t v = 0;
    for (char c : whole)
        if (!isDigit(c) || !push(v, c, max)) return std::nullopt;
    // Digits beyond the scale are checked too, and a second separator, which find leaves in the
    // fraction, is refused here.
    for (char c : fraction)
        if (!isDigit(c)) return std::nullopt;
    // Missing decimals count as 0, so "7" with scale 2 gives 700.
    for (int i = 0; i < scale; ++i)
        if (!push(v, i < int(fraction.size()) ? fraction[size_t(i)] : '0', max))
            return std::nullopt;
    return v;
}

std::optional<uint64_t> readWhole(std::string_view text, uint64_t max) {
    text = trimmed(text);
    // Without this test, blank text would skip the loop and be read as 0.
    if (text.empty()) return std::nullopt;
    uint64_t v = 0;
    for (char c : text)
        if (!isDigit(c) || !push(v, c, max)) return std::nullopt;
    return v;
}

} // namespace teshhd
