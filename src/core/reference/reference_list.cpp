/*
 * Converts between the text of a reference list and a Reference. Reading checks the UTF-8 first,
 * then lets Scanner cut the text into records, which readTitle, readChannel and readPlaces check
 * and convert; readAll finally sorts the channels by number and turns line indexes into channel
 * indexes. A problem found on the way is thrown by refuse and becomes a returned message in
 * readReferenceList, so the helpers need no error results. Writing walks the Reference once and
 * uses the same letter tables, so that codes and letters agree in both directions.
 */
#include "reference/reference_list.h"

#include "base/cp1252.h"
#include "compare/identities.h"
#include "text/site_address.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

namespace teshhd {

using namespace layout;

namespace {

// The order is that of the columns: readChannel takes f[0] to f[7] and readPlaces f[8] by
// position, so a change here must be made there and in the heading text too.
constexpr std::array<std::string_view, 9> kHeadingFields = {
    "number",      "name",       "satellite", "frequency", "polarisation",
    "symbol_rate", "service_id", "lock",      "favourites"};
constexpr size_t kTextWidth = 33; // bytes of a channel name or a list title
// One slot more than a channel line has; surplus fields all land in that last slot, one over the
// other.
constexpr size_t kKeptFields = kHeadingFields.size() + 1;
// The index of a letter is the stored polarisation code: H is 0, V 1, L 2 and R 3. Reordering
// would change the meaning of lists and references alike.
constexpr char kPolLetters[] = {'H', 'V', 'L', 'R'};
// The index is the direction flag handed to satelliteIdentity: N is 0, W 1 and E 2.
constexpr char kDirectionLetters[] = {'N', 'W', 'E'};

// A refusal: the reason, with the line as its first argument.
struct Refused {
    Message message;
};

// A field as a refusal quotes it: at most 40 bytes, cut where a character starts.
std::string shown(std::string_view field) {
    constexpr size_t kShown = 40;
    if (field.size() <= kShown) return std::string(field);
    size_t cut = kShown;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to its first byte and
    // no half character gets into the message.
    while (cut > 0 && (uint8_t(field[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(field.substr(0, cut)) + "...";
}

[[noreturn]] void refuse(int line, const char* text, std::vector<std::string> args = {}) {
    // The line goes in front of the other arguments, so each text passed here must begin with the
    // line's placeholder. The exception ends the reading at the first problem.
    args.insert(args.begin(), std::to_string(line));
    throw Refused{Message(text, std::move(args))};
}

// The line of the first byte that does not belong to well-formed UTF-8; 0 when all do.
int badUtf8Line(std::string_view s) {
    size_t i = 0;
    auto lineOf = [&](size_t at) {
        // Lines count from 1, so the number of line feeds before the byte is one short of its
        // line. This also leaves 0 free to mean that no bad byte was found.
        return 1 + int(std::count(s.begin(), s.begin() + long(at), '\n'));
    };
    while (i < s.size()) {
        // Most of a list is ASCII: eight bytes at a time.
        if (i + 8 <= s.size()) {
            // Copying the bytes into a word avoids an unaligned read. The mask picks the top bit
            // of each of the eight bytes; when none is set, all eight are ASCII.
            uint64_t word;
            std::memcpy(&word, s.data() + i, 8);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const uint8_t b = uint8_t(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        int len = 0;
        // min is the smallest code point that needs this length. It exposes overlong forms: C0 AF
        // decodes to 0x2F, which is below 0x80 and so is refused.
        uint32_t cp = 0, min = 0;
        if ((b & 0xE0) == 0xC0) {
            len = 2, cp = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3, cp = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4, cp = b & 0x07, min = 0x10000;
        } else {
            // A continuation byte cannot start a character, and F8 to FF occur nowhere in UTF-8.
            return lineOf(i);
        }
        // A character cut off by the end of the text is refused before its missing bytes are
        // touched.
        if (i + size_t(len) > s.size()) return lineOf(i);
        for (int k = 1; k < len; ++k) {
            const uint8_t c = uint8_t(s[i + size_t(k)]);
            if ((c & 0xC0) != 0x80) return lineOf(i);
            cp = (cp << 6) | (c & 0x3F);
        }
        // Besides overlong forms, this refuses values past the end of Unicode and the surrogates
        // D800 to DFFF, which UTF-8 may not encode.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return lineOf(i);
        i += size_t(len);
    }
    return 0;
}

// Bytes 0x80..0x9F that Windows-1252 leaves unassigned travel as the control characters of
// the same number, so that every stored byte survives a list.
bool isUnassigned(uint32_t b) {
    return b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

// Well-formed UTF-8 as Windows-1252; none when a character has no byte there (or is NUL,
// which would end the stored text).
std::optional<std::string> toCp1252(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        // The length is taken from the first byte and the following bytes are read unchecked, so
        // the text must have passed badUtf8Line, as readAll sees to.
        const uint8_t b = uint8_t(s[i]);
        const size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // Shifting 0x7F by the length leaves the payload bits of the first byte: 0x1F for two
        // bytes, 0x0F for three and 0x07 for four.
        uint32_t cp = len == 1 ? b : b & (0x7F >> len);
        for (size_t k = 1; k < len; ++k)
            cp = (cp << 6) | (uint8_t(s[i + k]) & 0x3F);
        if (cp == 0) return std::nullopt;
        // ASCII and A0 to FF have the same number in Unicode and in Windows-1252, so the code
        // point is the byte. For example, C3 A9 gives E9.
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF) || isUnassigned(cp)) {
            out.push_back(char(cp));
        } else {
            const std::string one = text::utf8ToCp1252(s.substr(i, len));
            // A real question mark is ASCII and was taken above, so a "?" at this point is read as
            // a character without a byte of its own.
            if (one.size() != 1 || one[0] == '?') return std::nullopt;
            out += one;
        }
        i += len;
    }
    return out;
}

std::string toUtf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size() + 8);
    for (char c : cp1252) {
        const uint8_t b = uint8_t(c);
        // These bytes go out as the two-byte UTF-8 form of the control character, 81 as C2 81,
        // which toCp1252 turns back into 81.
        if (isUnassigned(b)) {
            out.push_back(char(0xC2));
            out.push_back(char(b));
        } else if (b < 0x80) {
            out.push_back(c);
        } else {
            out += text::cp1252ToUtf8(std::string_view(&c, 1));
        }
    }
    return out;
}

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// A whole decimal number in lo..hi (blanks around it allowed).
std::optional<uint32_t> wholeNumber(std::string_view s, uint32_t lo, uint32_t hi) {
    s = trimBlanks(s);
    // Ten digits hold any 32-bit value and cannot overflow the 64-bit sum, so the range check
    // below sees the true number. Leading zeros count towards the ten.
    if (s.empty() || s.size() > 10) return std::nullopt;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + uint64_t(c - '0');
    }
    if (v < lo || v > hi) return std::nullopt;
    return uint32_t(v);
}

// "19.2E", "13E", "0.8W", "0N": tenths of a degree and the direction letter.
std::optional<uint64_t> positionIdentity(std::string_view s) {
    s = trimBlanks(s);
    if (s.size() < 2) return std::nullopt;
    // Clearing bit 0x20 turns a lower-case letter into its capital, so "19.2e" is read like
    // "19.2E".
    const char letter = char(s.back() & ~0x20);
    const char* found =
        std::find(std::begin(kDirectionLetters), std::end(kDirectionLetters), letter);
    if (found == std::end(kDirectionLetters)) return std::nullopt;
    s.remove_suffix(1);
    uint32_t tenths = 0;
    const size_t dot = s.find('.');
    // Without a dot, find returns npos and the whole part is everything before the letter. For
    // "19.2E" it is "19", which gives 190 tenths, and the "2" makes it 192.
    const std::string_view whole = s.substr(0, dot);
    // Five digits keep the sum far inside 32 bits, 99999 becoming 999990, so the limit can be
    // tested once at the end.
    if (whole.empty() || whole.size() > 5) return std::nullopt;
    for (char c : whole) {
        if (c < '0' || c > '9') return std::nullopt;
        tenths = tenths * 10 + uint32_t(c - '0');
    }
    tenths *= 10;
    if (dot != std::string_view::npos) {
        const std::string_view frac = s.substr(dot + 1);
        // Exactly one decimal is accepted: "19.E" and "19.25E" are both refused, since a position
        // is kept in tenths.
        if (frac.size() != 1 || frac[0] < '0' || frac[0] > '9') return std::nullopt;
        tenths += uint32_t(frac[0] - '0');
    }
    // The tenths are passed on in 16 bits, so 6553.5 degrees is the largest number that gets
    // through; a larger one would wrap to another position.
    if (tenths > 0xFFFF) return std::nullopt;
    return satelliteIdentity(uint16_t(tenths), uint32_t(found - std::begin(kDirectionLetters)));
}

// One record of the list: its fields and the line it starts on.
struct Record {
    std::vector<std::string> fields; // the first kKeptFields of them
    size_t count = 0;                // how many the record has
    int line = 0;
    bool title = false;
};

// Splits the text into records: ";"-separated fields, a quoted field holding what it likes
// (inner quotes doubled); blank lines and "#" comments are passed over.
class Scanner {
  public:
    explicit Scanner(std::string_view s) : s_(s) {}

    bool next(Record& r) {
        while (pos_ < s_.size()) {
            // The line is noted before the fields are read, because a quoted field may carry the
            // record over several lines. Skipped lines simply overwrite it.
            r.line = line_;
            if (lineEnd()) {
                skipLineEnd();
                continue;
            }
            if (s_[pos_] == '#') {
                // A title line looks like a comment and is told apart by this exact start;
                // "#Title;" or "# title;" is passed over as a comment.
                if (s_.substr(pos_).starts_with("#title;")) {
                    r.title = true;
                    fields(r);
                    return true;
                }
                while (pos_ < s_.size() && s_[pos_] != '\n')
                    ++pos_;
                skipLineEnd();
                continue;
            }
            r.title = false;
            fields(r);
            return true;
        }
        return false;
    }
    int line() const { return line_; }

  private:
    // At LF, CR LF, or a CR that ends the text.
    bool lineEnd() const {
        // A CR with other text after it is no line end and stays part of the field. Callers must
        // make sure that pos_ is inside the text.
        return s_[pos_] == '\n' ||
               (s_[pos_] == '\r' && (pos_ + 1 == s_.size() || s_[pos_ + 1] == '\n'));
    }
    void skipLineEnd() {
        if (pos_ >= s_.size()) return;
        // At a CR, two bytes are stepped over for CR LF and one when it ends the text. A last line
        // without a line end changes nothing here, not even the line number.
        pos_ += s_[pos_] == '\r' && pos_ + 1 < s_.size() ? 2 : 1;
        ++line_;
    }

    // The record's fields reuse the strings of the previous record. Fields beyond the ones
    // any record may have are counted but not kept.
    void fields(Record& r) {
        size_t count = 0;
        while (true) {
            // A record of 12 fields fills slots 0 to 8 and then writes slot 9 three times, while
            // count still reaches 12 for the message. Memory thus does not grow with the number of
            // fields.
            const size_t slot = std::min(count++, kKeptFields - 1);
            if (slot == r.fields.size()) r.fields.emplace_back();
            std::string& f = r.fields[slot];
            f.clear();
            if (pos_ < s_.size() && s_[pos_] == '"') {
                ++pos_;
                while (true) {
                    // The open quote has swallowed the rest of the text by now, so the line where
                    // the record starts is more use than the last line.
                    if (pos_ >= s_.size()) refuse(r.line, "line %d: a quoted field is not closed");
                    const char c = s_[pos_];
                    if (c == '"') {
                        if (pos_ + 1 < s_.size() && s_[pos_ + 1] == '"') {
                            f.push_back('"');
                            pos_ += 2;
                            continue;
                        }
                        ++pos_;
                        break;
                    }
                    // Line breaks inside quotes are counted too, or the line numbers of later
                    // messages would be too small.
                    if (c == '\n') ++line_;
                    f.push_back(c);
                    ++pos_;
                }
                // After the closing quote, a separator, a line end or the end of the text must
                // follow; blanks are refused as well.
                if (pos_ < s_.size() && s_[pos_] != ';' && !lineEnd())
                    refuse(line_, "line %d: text follows the closing quote of a field");
            } else {
                const size_t from = pos_;
                while (pos_ < s_.size() && s_[pos_] != ';' && !lineEnd())
                    ++pos_;
                f.assign(s_.substr(from, pos_ - from));
            }
            // A separator promises another field even at the end of a line, so "a;" has two
            // fields, the second empty. A channel line without favourites needs its last separator
            // for this reason.
            if (pos_ < s_.size() && s_[pos_] == ';') {
                ++pos_;
                continue;
            }
            skipLineEnd();
            // Strings left from a longer record before this one are dropped, so a title line after
            // a channel line has 3 fields and not 9.
            r.fields.resize(std::min(count, kKeptFields));
            r.count = count;
            return;
        }
    }

    std::string_view s_;
    size_t pos_ = 0;
    int line_ = 1;
};

// A channel line as read, before the lines are put in the order of their numbers.
struct Line {
    uint32_t number = 0;
    int line = 0;
    bool hasSatellite = false;
    uint64_t satellite = 0;
    ReferenceChannel channel;
};

// A name or title field as stored: Windows-1252, at most the field's 33 bytes.
std::string storedText(int line, const std::string& field, const char* lacking,
                       const char* tooLong) {
    std::optional<std::string> t = toCp1252(field);
    if (!t) refuse(line, lacking, {shown(field)});
    // The length is measured after the conversion, in stored bytes: 33 accented letters fit,
    // though they take 66 bytes in the UTF-8 text.
    if (t->size() > kTextWidth) refuse(line, tooLong, {shown(field)});
    return *t;
}

void readTitle(const Record& r, Reference& ref, std::array<int, kFavouriteLists>& titleLine) {
    if (r.count != 3) refuse(r.line, "line %d: a title line is #title;N;TEXT");
    // The full 32-bit range is let through here so that a number such as 12 gets the more exact
    // message that the list does not exist.
    const std::optional<uint32_t> n = wholeNumber(r.fields[1], 0, 0xFFFFFFFFu);
    if (!n)
        refuse(r.line, "line %d: \"%s\" is not the number of a favourite list",
               {shown(r.fields[1])});
    if (*n < 1 || *n > uint32_t(kFavouriteLists))
        refuse(r.line, "line %d: list %s does not exist (lists 1 to 10)", {std::to_string(*n)});
    // The line of the first title is kept for the message about a second one; 0 means none so far,
    // as lines count from 1.
    int& seen = titleLine[size_t(*n - 1)];
    if (seen)
        refuse(r.line, "line %d: the title of list %s was given on line %s already",
               {std::to_string(*n), std::to_string(seen)});
    seen = r.line;
    // An empty text is stored as an empty title, which is not the same as a list without a title
    // line: referenceListText writes a line for the first and none for the second.
    ref.titles[size_t(*n - 1)] =
        storedText(r.line, r.fields[2],
                   "line %d: the title \"%s\" holds a character Windows-1252 does not have",
                   "line %d: the title \"%s\" is longer than the 33 characters a title holds");
}

Line readChannel(const Record& r) {
    const std::vector<std::string>& f = r.fields;
    if (r.count != kHeadingFields.size())
        refuse(r.line, "line %d: 9 fields expected, %s found", {std::to_string(r.count)});
    // The satellite stays an identity in the Line for now. Its index in the reference can be given
    // only when readAll has sorted the channels.
    Line l;
    l.line = r.line;
    const std::optional<uint32_t> number = wholeNumber(f[0], 1, 0x7FFFFFFF);
    if (!number)
        refuse(r.line, "line %d: the number \"%s\" is not a whole number from 1", {shown(f[0])});
    l.number = *number;
    ReferenceChannel& ch = l.channel;
    ch.name = storedText(r.line, f[1],
                         "line %d: the name \"%s\" holds a character Windows-1252 does not have",
                         "line %d: the name \"%s\" is longer than the 33 characters a name holds");

    if (!trimBlanks(f[2]).empty()) {
        const std::optional<uint64_t> position = positionIdentity(f[2]);
        if (!position)
            refuse(r.line,
                   "line %d: \"%s\" is no satellite position (such as 19.2E, 13E, 0.8W or 0N)",
                   {shown(f[2])});
        l.hasSatellite = true;
        l.satellite = *position;
    }

    // The three fields describe one transponder, so the number filled in must be 0 or 3; a
    // frequency alone, for instance, gives 1 and is refused.
    const int given = int(!trimBlanks(f[3]).empty()) + int(!trimBlanks(f[4]).empty()) +
                      int(!trimBlanks(f[5]).empty());
    if (given != 0 && given != 3)
        refuse(r.line,
               "line %d: frequency, polarisation and symbol rate are given together or not at all");
    if (given == 3) {
        if (!l.hasSatellite) refuse(r.line, "line %d: a transponder needs its satellite");
        // The limit is 4294967, the largest number of MHz that still fits 32 bits when multiplied
        // by 1000.
        const std::optional<uint32_t> mhz = wholeNumber(f[3], 0, 0xFFFFFFFFu / 1000);
        if (!mhz)
            refuse(r.line, "line %d: the frequency \"%s\" is not a whole number of MHz",
                   {shown(f[3])});
        const std::string_view pol = trimBlanks(f[4]);
        const char* letter =
            pol.size() == 1
                ? std::find(std::begin(kPolLetters), std::end(kPolLetters), char(pol[0] & ~0x20))
                : std::end(kPolLetters);
        if (letter == std::end(kPolLetters))
            refuse(r.line, "line %d: the polarisation \"%s\" is not H, V, L or R", {shown(f[4])});
        const std::optional<uint32_t> sr = wholeNumber(f[5], 0, 0xFFFF);
        if (!sr)
            refuse(r.line, "line %d: the symbol rate \"%s\" is not a whole number from 0 to 65535",
                   {shown(f[5])});
        ch.hasTransponder = true;
        ch.mhz = *mhz;
        ch.pol = uint32_t(letter - std::begin(kPolLetters));
        ch.symbolRate = uint16_t(*sr);
    }

    // An empty field means that no service id is known, while "0" is a service id with the value
    // 0. hasServiceId keeps the two apart.
    if (!trimBlanks(f[6]).empty()) {
        const std::optional<uint32_t> sid = wholeNumber(f[6], 0, 0xFFFF);
        if (!sid)
            refuse(r.line, "line %d: the service id \"%s\" is not a whole number from 0 to 65535",
                   {shown(f[6])});
        ch.hasServiceId = true;
        ch.serviceId = uint16_t(*sid);
    }

    const std::string_view lock = trimBlanks(f[7]);
    if (lock != "0" && lock != "1")
        refuse(r.line, "line %d: the lock \"%s\" is not 0 or 1", {shown(f[7])});
    // A set lock is held as 255. The writer turns any value other than 0 into 1, so a lock of
    // another value comes back from a list as 255.
    ch.lock = lock == "1" ? 255 : 0;
    return l;
}

// The "N:K" places of a line, checked against the places taken by earlier lines.
void readPlaces(const Record& r, int channelLine,
                std::array<std::vector<std::pair<int, int>>, kFavouriteLists>& places,
                std::vector<int>& placeLine) {
    std::string_view s = r.fields[8];
    while (true) {
        s = trimBlanks(s);
        if (s.empty()) return;
        // npos is the largest size_t, so the smaller result is the nearer blank, or npos when the
        // token runs to the end. Since blanks part the tokens, "1 :5" is refused at "1".
        const size_t end = std::min(s.find(' '), s.find('\t'));
        const std::string_view token = s.substr(0, end);
        s = end == std::string_view::npos ? std::string_view() : s.substr(end);
        const size_t colon = token.find(':');
        const std::optional<uint32_t> n = colon == std::string_view::npos
                                              ? std::nullopt
                                              : wholeNumber(token.substr(0, colon), 0, 0xFFFFFFFFu);
        const std::optional<uint32_t> k =
            colon == std::string_view::npos ? std::nullopt
                                            : wholeNumber(token.substr(colon + 1), 0, 0xFFFFFFFFu);
        if (!n || !k)
            refuse(r.line, "line %d: \"%s\" is not a favourite place N:K (list N, place K)",
                   {shown(std::string(token))});
        if (*n < 1 || *n > uint32_t(kFavouriteLists))
            refuse(r.line, "line %d: list %s does not exist (lists 1 to 10)", {std::to_string(*n)});
        if (*k < 1 || *k > uint32_t(kFavouriteCapacity))
            refuse(r.line, "line %d: place %s of list %s is beyond the 500 places of a list",
                   {std::to_string(*k), std::to_string(*n)});
        // The table is flat, one stretch of kFavouriteCapacity entries for each list. With 500
        // places, place 3 of list 2 is entry 502. Both range checks above must come first, or the
        // index could leave the table.
        int& seen = placeLine[size_t(*n - 1) * kFavouriteCapacity + (*k - 1)];
        if (seen)
            refuse(r.line, "line %d: place %s of list %s was given on line %s already",
                   {std::to_string(*k), std::to_string(*n), std::to_string(seen)});
        seen = r.line;
        // The place comes first in the pair so that a plain sort later puts the list in the order
        // of its places.
        places[size_t(*n - 1)].emplace_back(int(*k), channelLine);
    }
}

Reference readAll(std::string_view s) {
    if (s.starts_with("\xEF\xBB\xBF")) s.remove_prefix(3);
    // This must come before scanning, since toCp1252 relies on well-formed text. It also means
    // that a bad byte inside a comment refuses the whole list.
    if (const int bad = badUtf8Line(s)) refuse(bad, "line %d: the text is not UTF-8");

    Reference ref;
    std::array<int, kFavouriteLists> titleLine{};
    std::vector<Line> lines;
    // Per list: (place, index into `lines`) as given.
    std::array<std::vector<std::pair<int, int>>, kFavouriteLists> places;
    std::vector<int> placeLine(size_t(kFavouriteLists) * kFavouriteCapacity, 0);
    // Numbers usually rise line by line: while they do, none can repeat an earlier one. The
    // first that does not rise starts a table of the numbers given.
    uint32_t highest = 0;
    std::unordered_map<uint32_t, int> numberLine;
    bool rising = true;
    bool heading = false;

    Scanner scanner(s);
    Record r;
    while (scanner.next(r)) {
        // Titles are handled before the heading is looked for, so they may stand above it or
        // anywhere among the channel lines.
        if (r.title) {
            readTitle(r, ref, titleLine);
            continue;
        }
        if (!heading) {
            // The count is compared first, and the names must then match exactly, in case and
            // blanks too. Quotes around them do not matter, as Scanner has removed them.
            if (r.count != kHeadingFields.size() ||
                !std::equal(r.fields.begin(), r.fields.end(), kHeadingFields.begin(),
                            kHeadingFields.end()))
                refuse(r.line, "line %d: the heading must be %s",
                       {std::string(kReferenceListHeading)});
            heading = true;
            continue;
        }
        if (lines.size() >= size_t(kMaxChannels))
            refuse(r.line, "line %d: more than 10,000 channels, which no database holds");
        Line l = readChannel(r);
        if (rising && l.number > highest) {
            highest = l.number;
        } else {
            // With the numbers 1, 2, 5, 4, the 4 is the first not to rise: 1, 2 and 5 are put in
            // the table, then 4. From then on each number goes through the table, even one above
            // the highest.
            if (rising) {
                rising = false;
                numberLine.reserve(2 * lines.size());
                for (const Line& earlier : lines)
                    numberLine.emplace(earlier.number, earlier.line);
            }
            // try_emplace leaves an existing entry alone, so the message can name the line that
            // gave the number first.
            const auto [at, fresh] = numberLine.try_emplace(l.number, r.line);
            if (!fresh)
                refuse(r.line, "line %d: number %s was given on line %s already",
                       {std::to_string(l.number), std::to_string(at->second)});
        }
        // lines.size() is the index this line is about to get, so the places must be read before
        // the line is added.
        readPlaces(r, int(lines.size()), places, placeLine);
        lines.push_back(std::move(l));
    }
    if (!heading)
        refuse(scanner.line(), "line %d: the heading line is missing; it must be %s",
               {std::string(kReferenceListHeading)});

    // Channels in the order of their numbers; satellites in the order channels name them.
    std::vector<int> order(lines.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return lines[size_t(a)].number < lines[size_t(b)].number; });
    std::vector<int> indexOf(lines.size());
    ref.channels.reserve(lines.size());
    for (int i : order) {
        Line& l = lines[size_t(i)];
        if (l.hasSatellite) {
            // A satellite joins the list when the first channel in number order names it, and
            // later channels share its index. A channel without one keeps the satellite value it
            // was created with.
            auto at = std::find(ref.satellites.begin(), ref.satellites.end(), l.satellite);
            if (at == ref.satellites.end()) at = ref.satellites.insert(at, l.satellite);
            l.channel.satellite = int(at - ref.satellites.begin());
        }
        indexOf[size_t(i)] = int(ref.channels.size());
        ref.channels.push_back(std::move(l.channel));
    }
    for (int n = 0; n < kFavouriteLists; ++n) {
        std::vector<std::pair<int, int>>& list = places[size_t(n)];
        // Gaps between places close up here: the places 3 and 7 of a list become its first and
        // second entries, and are written as 1 and 2 by a later export.
        std::sort(list.begin(), list.end());
        for (const auto& [place, line] : list)
            ref.favourites[size_t(n)].push_back(indexOf[size_t(line)]);
    }
    return ref;
}

// A field as the list writes it: in quotes (inner quotes doubled) when it holds a ";", a
// quote or a line break.
void appendField(std::string& out, std::string_view field) {
    // Field text that starts with a quote would be taken for a quoted field on reading, and a bare
    // ";" or line break would split it. Doubling the inner quotes lets Scanner restore them.
    if (field.find_first_of(";\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out.push_back('"');
    for (char c : field) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

} // namespace

std::optional<Message> readReferenceList(std::string_view s, Reference& out) {
    try {
        // readAll builds its own Reference and may throw at any point, so out is assigned only
        // after the whole list has been accepted.
        out = readAll(s);
        return std::nullopt;
    } catch (const Refused& r) {
        return r.message;
    }
}

std::string referenceListText(const Reference& ref) {
    std::string out;
    out.reserve(64 * ref.channels.size() + 512);
    for (int n = 0; n < kFavouriteLists; ++n) {
        if (!ref.titles[size_t(n)]) continue;
        out += "#title;";
        out += std::to_string(n + 1);
        out += ';';
        appendField(out, toUtf8(*ref.titles[size_t(n)]));
        out += '\n';
    }
    out += kReferenceListHeading;
    out += '\n';

    // Per channel: its places, list by list.
    std::vector<std::string> places(ref.channels.size());
    for (int n = 0; n < kFavouriteLists; ++n) {
        const std::vector<int>& list = ref.favourites[size_t(n)];
        for (size_t k = 0; k < list.size(); ++k) {
            const int i = list[k];
            // An index outside the channels is passed over but still uses up its place, so the
            // entries after it keep their numbers.
            if (i < 0 || size_t(i) >= places.size()) continue;
            std::string& p = places[size_t(i)];
            if (!p.empty()) p.push_back(' ');
            p += std::to_string(n + 1);
            p.push_back(':');
            p += std::to_string(k + 1);
        }
    }

    for (size_t i = 0; i < ref.channels.size(); ++i) {
        const ReferenceChannel& ch = ref.channels[i];
        out += std::to_string(i + 1);
        out += ';';
        appendField(out, toUtf8(ch.name));
        out += ';';
        // The index must lie inside the satellites and the flag must have a letter, or the
        // position could not be read back.
        const bool satellite = ch.satellite >= 0 && size_t(ch.satellite) < ref.satellites.size() &&
                               identityWestEastFlag(ref.satellites[size_t(ch.satellite)]) <
                                   std::size(kDirectionLetters);
        if (satellite) {
            const uint64_t id = ref.satellites[size_t(ch.satellite)];
            out += text::positionKey(identityDegrees(id), identityWestEastFlag(id));
        }
        out += ';';
        // A transponder is written only along with its satellite, because readChannel refuses one
        // that stands alone.
        if (satellite && ch.hasTransponder && ch.pol < std::size(kPolLetters)) {
            out += std::to_string(ch.mhz);
            out += ';';
            out.push_back(kPolLetters[ch.pol]);
            out += ';';
            out += std::to_string(ch.symbolRate);
        } else {
            // These two separators, with the ones written before and after, leave the three fields
            // empty and the line at its 9 fields.
            out += ";;";
        }
        out += ';';
        if (ch.hasServiceId) out += std::to_string(ch.serviceId);
        out += ';';
        out.push_back(ch.lock ? '1' : '0');
        out += ';';
        out += places[i];
        out += '\n';
    }
    return out;
}

} // namespace teshhd
