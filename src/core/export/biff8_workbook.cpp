/*
 * Builds the workbook stream in memory as two strings of records, the globals and one worksheet,
 * and returns them joined. The cell texts are gathered first, each distinct text once, because the
 * globals carry the shared-string table and the worksheet's cells hold only indexes into it.
 * Values not known when a record is started, its length in SstWriter and the worksheet's position
 * in the sheet entry, are written as zero and patched later. Positions count from the start of the
 * globals string, so nothing may be put in front of it.
 */
#include "export/biff8_workbook.h"

#include <QString>
#include <algorithm>
#include <map>
#include <stdexcept>

namespace teshhd::exports {

namespace {

// Record types.
constexpr uint16_t kBof = 0x0809, kEof = 0x000A, kCodePage = 0x0042, kWindow1 = 0x003D,
                   kFont = 0x0031, kXf = 0x00E0, kStyle = 0x0293, kBoundSheet = 0x0085,
                   kSst = 0x00FC, kContinue = 0x003C, kExtSst = 0x00FF, kDimensions = 0x0200,
                   kColInfo = 0x007D, kLabelSst = 0x00FD, kWindow2 = 0x023E;
// The largest record body BIFF8 allows.
constexpr size_t kMaxBody = 8224;
// Cell formats: 0..14 are the style formats every workbook carries, 15 the default cell
// format, 16 the bold heading format.
constexpr uint16_t kCellXf = 15, kHeadingXf = 16;
// Font index 4 does not exist in BIFF; the fifth font record is font 5.
constexpr uint16_t kBoldFont = 5;
constexpr int kMaxCellChars = 32767;
constexpr size_t kMaxRows = 65536;

void put8(std::string& s, uint8_t v) {
    s.push_back(char(v));
}
// Splits the value by shifts, low byte first, so the output does not depend on the byte order of
// the machine.
void put16(std::string& s, uint16_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
}
void put32(std::string& s, uint32_t v) {
    put16(s, uint16_t(v & 0xFFFF));
    put16(s, uint16_t(v >> 16));
}
// Overwrites bytes already in the string; the caller has put a placeholder of the same size at
// this position.
void patch16(std::string& s, size_t at, uint16_t v) {
    s[at] = char(v & 0xFF);
    s[at + 1] = char(v >> 8);
}
void patch32(std::string& s, size_t at, uint32_t v) {
    patch16(s, at, uint16_t(v & 0xFFFF));
    patch16(s, at + 2, uint16_t(v >> 16));
}
void putUtf16(std::string& s, const std::u16string& text, size_t from, size_t n) {
    for (size_t i = from; i < from + n; ++i)
        put16(s, uint16_t(text[i]));
}

// The length field has 16 bits and the body is not split here, so a body must stay within
// kMaxBody. The string table can outgrow that and goes through SstWriter instead.
void record(std::string& s, uint16_t type, const std::string& body) {
    put16(s, type);
    put16(s, uint16_t(body.size()));
    s += body;
}

// The cut keeps the length within what a cell may hold, and so also within the 16-bit length that
// SstWriter puts before each string.
std::u16string utf16(const std::string& utf8) {
    std::u16string out = QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toStdU16String();
    if (out.size() > size_t(kMaxCellChars)) out.resize(size_t(kMaxCellChars));
    return out;
}

std::string bof(uint16_t substream) {
    std::string b;
    put16(b, 0x0600); // BIFF8
    put16(b, substream);
    put16(b, 0x0DBB); // build
    put16(b, 0x07CC); // year
    put32(b, 0);
    put32(b, 0x00000006);
    return b;
}

std::string font(uint16_t weight) {
    std::string b;
    put16(b, 160);    // 8 points, in twentieths
    put16(b, 0);      // no italic, no strike-out
    put16(b, 0x7FFF); // automatic colour
    put16(b, weight);
    put16(b, 0); // no super/subscript
    put8(b, 0);  // no underline
    put8(b, 0);  // family
    put8(b, 0);  // character set
    put8(b, 0);
    const std::string name = "Tahoma";
    put8(b, uint8_t(name.size()));
    put8(b, 0); // 8-bit characters
    b += name;
    return b;
}

// The fields add up to the fixed 20 bytes of a BIFF8 XF body, so none may be left out even when it
// is zero.
std::string xf(uint16_t fontIndex, bool style, uint8_t usedAttributes) {
    std::string b;
    put16(b, fontIndex);
    put16(b, 0);                       // General number format
    put16(b, style ? 0xFFF5 : 0x0001); // style: locked, style flag, no parent; cell: parent 0
    put8(b, 0x20);                     // bottom-aligned, general horizontal alignment
    put8(b, 0);                        // no rotation
    put8(b, 0);                        // no indent
    put8(b, usedAttributes);
    put32(b, 0);      // no borders
    put32(b, 0);      // no diagonal, no fill
    put16(b, 0x20C0); // default pattern colours
    return b;
}

// The six bytes that open a cell record; the caller appends the cell's value.
std::string cellPosition(int row, int col, uint16_t xfIndex) {
    std::string b;
    put16(b, uint16_t(row));
    put16(b, uint16_t(col));
    put16(b, xfIndex);
    return b;
}

// The shared-string table: one SST record continued by CONTINUE records where it outgrows
// a record; a string header never splits, and a continued string repeats its option byte.
class SstWriter {
  public:
    // Keeps a reference and appends to the caller's string, which must outlive the writer. It must
    // also be the workbook stream from its first byte, since the bucket offsets are taken from its
    // size.
    explicit SstWriter(std::string& out) : out_(out) {}

    void write(const std::vector<std::u16string>& strings, uint32_t references) {
        begin(kSst);
        put32(out_, references);
        put32(out_, uint32_t(strings.size()));
        for (size_t i = 0; i < strings.size(); ++i) {
            const std::u16string& s = strings[i];
            // A string header takes 3 bytes and must be followed by at least one 2-byte character
            // in the same record, hence 5, or 3 for an empty string. This comes before the bucket
            // is noted, so that its offsets point into the record that really holds the string.
            if (room() < (s.empty() ? 3u : 5u)) begin(kContinue);
            // Notes the first string of each bucket, by its position in the stream and by its
            // distance from the start of its record, the 4-byte record header included. The very
            // first string lies at distance 12: that header and the two counts.
            if (i % bucketSize(strings.size()) == 0)
                buckets_.push_back({uint32_t(out_.size()), uint16_t(out_.size() - start_)});
            put16(out_, uint16_t(s.size()));
            put8(out_, 0x01); // 16-bit characters
            size_t done = 0;
            while (true) {
                // Only whole characters are written, so an odd last byte of room stays unused. A
                // first string of 5000 characters finds 8224 - 8 - 3 = 8213 bytes and puts 4106
                // characters there; the other 894 follow in a CONTINUE record after its option
                // byte.
                const size_t n = std::min(s.size() - done, room() / 2);
                putUtf16(out_, s, done, n);
                done += n;
                // Leaving before begin avoids an empty CONTINUE record when a string ends exactly
                // at the edge.
                if (done == s.size()) break;
                begin(kContinue);
                put8(out_, 0x01);
            }
        }
        end();
    }

    // EXTSST: where each bucket of strings starts, for quick lookup by readers.
    std::string extSst(size_t count) const {
        std::string b;
        put16(b, uint16_t(bucketSize(count)));
        for (const Bucket& k : buckets_) {
            put32(b, k.streamOffset);
            put16(b, k.recordOffset);
            put16(b, 0);
        }
        return b;
    }

  private:
    struct Bucket {
        uint32_t streamOffset;
        uint16_t recordOffset;
    };
    // At least 8 strings to a bucket, and more once 128 buckets would not be enough: 1000 strings
    // give 8, 2000 give 2127 / 128 = 16 and so 125 buckets. This keeps the EXTSST body at or below
    // 2 + 128 * 8 = 1026 bytes.
    static size_t bucketSize(size_t count) { return std::max<size_t>(8, (count + 127) / 128); }

    // Closes a record still open, then writes the new header with length 0, which end fills in.
    void begin(uint16_t type) {
        if (open_) end();
        start_ = out_.size();
        put16(out_, type);
        put16(out_, 0);
        open_ = true;
    }
    void end() {
        // The length sits 2 bytes into the header and does not count the header's own 4 bytes.
        patch16(out_, start_ + 2, uint16_t(out_.size() - start_ - 4));
        open_ = false;
    }
    size_t room() const { return kMaxBody - (out_.size() - start_ - 4); }

    std::string& out_;
    size_t start_ = 0;
    bool open_ = false;
    std::vector<Bucket> buckets_;
};

} // namespace

std::u16string sheetName(const std::string& titleUtf8) {
    std::u16string name;
    for (char16_t ch :
         QString::fromUtf8(titleUtf8.data(), qsizetype(titleUtf8.size())).toStdU16String()) {
        if (ch < 0x20 || std::u16string_view(u"[]:*?/\\").find(ch) != std::u16string_view::npos)
            continue;
        name.push_back(ch);
    }
    // Leading blanks and apostrophes go before the cut, so they use up none of the 31 characters;
    // trailing ones go after it, since the cut can leave one at the end.
    while (!name.empty() && (name.front() == u' ' || name.front() == u'\''))
        name.erase(0, 1);
    if (name.size() > 31) name.resize(31);
    // A surrogate pair cut in half at the end is dropped.
    if (!name.empty() && name.back() >= 0xD800 && name.back() < 0xDC00) name.pop_back();
    while (!name.empty() && (name.back() == u' ' || name.back() == u'\''))
        name.pop_back();
    return name.empty() ? u"Sheet1" : name;
}

std::string biff8Workbook(const PrintTable& table) {
    if (table.rows.size() + 1 > kMaxRows)
        throw std::length_error("XLS: too many rows for one sheet");
    // Every cell of the sheet in row order (headings first) as shared-string indexes.
    std::vector<std::u16string> strings;
    std::map<std::u16string, uint32_t> index;
    struct Cell {
        int row, col;
        uint32_t sst;
    };
    std::vector<Cell> cells;
    auto addCell = [&](int row, int col, const std::string& text) {
        // An empty text gets neither a cell record nor a shared string.
        if (text.empty()) return;
        std::u16string s = utf16(text);
        // The next free index is used only if the text is new; otherwise emplace leaves the map
        // alone and returns the older entry. A text found in 100 rows is thus stored once and
        // referred to 100 times.
        auto [it, added] = index.emplace(s, uint32_t(strings.size()));
        if (added) strings.push_back(std::move(s));
        cells.push_back({row, col, it->second});
    };
    for (int col = 0; col < kPrintColumns; ++col)
        addCell(0, col, table.columns[size_t(col)].heading);
    // Row 0 holds the headings, so table row r lands on sheet row r + 1. Rows shorter than the
    // column count are accepted.
    for (size_t r = 0; r < table.rows.size(); ++r)
        for (int col = 0; col < kPrintColumns && col < int(table.rows[r].size()); ++col)
            addCell(int(r + 1), col, table.rows[r][size_t(col)]);

    std::string g;
    record(g, kBof, bof(0x0005));
    {
        std::string b;
        put16(b, 1200); // UTF-16
        record(g, kCodePage, b);
    }
    {
        std::string b;
        for (uint16_t v : {0, 0, 0x4000, 0x2000, 0x0038, 0, 0, 1, 0x0258})
            put16(b, v);
        record(g, kWindow1, b);
    }
    for (int i = 0; i < 4; ++i)
        record(g, kFont, font(400));
    record(g, kFont, font(700));
    // Cells refer to formats by their place in this sequence: 15 style formats take 0 to 14, so
    // the next two become kCellXf and kHeadingXf. A format added in between would shift both.
    record(g, kXf, xf(0, true, 0x00));
    for (int i = 1; i < 15; ++i)
        record(g, kXf, xf(i < 3 ? 1 : (i < 5 ? 2 : 0), true, 0xF4));
    record(g, kXf, xf(0, false, 0x00));
    record(g, kXf, xf(kBoldFont, false, 0x08)); // the font differs from the parent style
    {
        std::string b;
        put16(b, 0x8000); // built-in style over format 0
        put8(b, 0);       // "Normal"
        put8(b, 0xFF);
        record(g, kStyle, b);
    }
    size_t sheetOffsetAt = 0;
    {
        const std::u16string name = sheetName(table.title);
        std::string b;
        put32(b, 0); // the worksheet's position, patched below
        put8(b, 0);  // visible
        put8(b, 0);  // worksheet
        put8(b, uint8_t(name.size()));
        put8(b, 0x01);
        putUtf16(b, name, 0, name.size());
        // Skips the 4-byte header that record is about to write, to reach the first field of the
        // body.
        sheetOffsetAt = g.size() + 4;
        record(g, kBoundSheet, b);
    }
    SstWriter sst(g);
    // The first count is of all cells that refer to the table, repeats included; the second, taken
    // inside write, is of distinct strings.
    sst.write(strings, uint32_t(cells.size()));
    record(g, kExtSst, sst.extSst(strings.size()));
    record(g, kEof, {});
    // The globals are complete only now, so their size is where the worksheet's first record will
    // start once both strings are joined.
    patch32(g, sheetOffsetAt, uint32_t(g.size()));

    std::string w;
    record(w, kBof, bof(0x0010));
    for (int col = 0; col < kPrintColumns; ++col) {
        const int pixels = documentWidth(table.columns[size_t(col)]);
        std::string b;
        put16(b, uint16_t(col));
        put16(b, uint16_t(col));
        // A document width of 140 gives 148 * 256 / 7 = 5412, about 21 characters. The cap of 255
        // characters, 65280, also keeps the value within 16 bits.
        put16(b, uint16_t(std::min(255 * 256, (pixels + 8) * 256 / 7))); // 1/256 of a character
        put16(b, kCellXf);
        put16(b, 0);
        put16(b, 0);
        record(w, kColInfo, b);
    }
    {
        std::string b;
        put32(b, 0);
        // The end is one past the last used row, which equals the number of rows with the heading
        // row counted.
        put32(b, uint32_t(table.rows.size() + 1));
        put16(b, 0);
        put16(b, kPrintColumns);
        put16(b, 0);
        record(w, kDimensions, b);
    }
    for (const Cell& c : cells) {
        std::string b = cellPosition(c.row, c.col, c.row == 0 ? kHeadingXf : kCellXf);
        put32(b, c.sst);
        record(w, kLabelSst, b);
    }
    {
        std::string b;
        for (uint16_t v : {0x06B6, 0, 0, 0x0040, 0, 0, 0, 0, 0})
            put16(b, v);
        record(w, kWindow2, b);
    }
    record(w, kEof, {});
    return g + w;
}

} // namespace teshhd::exports
