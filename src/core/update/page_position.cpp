/*
 * Compares the positions a page names with that of the satellite to be updated, and builds a
 * question when none agrees. Both sides are parsed to tenths of a degree plus a direction letter,
 * so differences in spelling do not count. A page without positions raises no question; otherwise
 * a satellite key that cannot be parsed always does.
 */
#include "update/page_position.h"

#include "update/satellite_texts.h"

namespace teshhd::update {

namespace {

constexpr std::string_view kDegree = "\xC2\xB0";  // U+00B0 in UTF-8
constexpr std::string_view kOrdinal = "\xC2\xBA"; // U+00BA, written for a degree at times
constexpr size_t kPositionsShown = 4;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Blanks and two-byte no-break spaces may alternate, so the loop runs until neither is in front.
void skipBlanks(std::string_view& s) {
    for (;;) {
        while (!s.empty() && isBlank(s.front()))
            s.remove_prefix(1);
        if (s.substr(0, 2) == "\xC2\xA0") // no-break space
            s.remove_prefix(2);
        else
            return;
    }
}

// "64.6W" -> "64.6°W".
std::string withDegree(std::string_view key) {
    // The last byte is taken as the direction letter, which an empty key does not have.
    if (key.empty()) return {};
    std::string out(key.substr(0, key.size() - 1));
    out += kDegree;
    out += key.back();
    return out;
}

} // namespace

std::optional<SkyPosition> parseSkyPosition(std::string_view s) {
    skipBlanks(s);
    long whole = 0;
    int digits = 0;
    while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
        // Leading zeros count towards the four digits; the cap keeps the tenths within an int.
        if (++digits > 4) return std::nullopt;
        whole = whole * 10 + (s.front() - '0');
        s.remove_prefix(1);
    }
    if (digits == 0) return std::nullopt;
    int tenth = 0;
    if (!s.empty() && (s.front() == '.' || s.front() == ',')) {
        s.remove_prefix(1);
        if (s.empty() || s.front() < '0' || s.front() > '9') return std::nullopt;
        tenth = s.front() - '0';
        s.remove_prefix(1);
        // Further decimals must be zeros: the receiver stores tenths.
        while (!s.empty() && s.front() >= '0' && s.front() <= '9') {
            // "19.20" passes as 192 tenths, while "19.25" is refused rather than rounded.
            if (s.front() != '0') return std::nullopt;
            s.remove_prefix(1);
        }
    }
    skipBlanks(s);
    // Either sign takes two bytes, and neither is required, so "64.6W" parses too.
    if (s.substr(0, kDegree.size()) == kDegree || s.substr(0, kOrdinal.size()) == kOrdinal)
        s.remove_prefix(2);
    skipBlanks(s);
    if (s.empty()) return std::nullopt;
    char d = s.front();
    if (d >= 'a' && d <= 'z') d = char(d - 'a' + 'A');
    if (d != 'E' && d != 'W' && d != 'N') return std::nullopt;
    s.remove_prefix(1);
    skipBlanks(s);
    if (!s.empty()) return std::nullopt;
    // "28,2° e" arrives here as 28 * 10 + 2 = 282 with 'E'.
    return SkyPosition{int(whole * 10 + tenth), d};
}

std::optional<Message> positionQuestion(const std::vector<std::string>& pagePositions,
                                        std::string_view satelliteKey) {
    if (pagePositions.empty()) return std::nullopt;
    const std::optional<SkyPosition> satellite = parseSkyPosition(satelliteKey);
    // Without this test, an unparsable key would equal an unparsable page position, both being
    // empty optionals.
    if (satellite) {
        for (const std::string& p : pagePositions)
            if (parseSkyPosition(p) == satellite) return std::nullopt;
    }
    std::string listed;
    for (size_t i = 0; i < pagePositions.size() && i < kPositionsShown; ++i) {
        if (i) listed += ", ";
        listed += pagePositions[i];
    }
    if (pagePositions.size() > kPositionsShown) listed += ", ...";
    return Message("This page lists %s; the satellite is at %s. Update it from this page anyway?",
                   {listed, withDegree(satelliteKey)});
}

std::optional<Message> positionQuestion(const PageExtraction& page, const Database& db, int slot) {
    return positionQuestion(page.positions, satelliteTexts(db, slot).key);
}

} // namespace teshhd::update
