// The print window's conversions: .xls, .htm and .doc files read back by readers of their own.
//
// With TESHHD_DOCUMENTS_OUT set to a folder, SampleDocumentsForOfficeCheck writes sample
// documents and the cells they must show there (scripts/check-documents reads them back
// through an office suite).
#include "base/cp1252.h"
#include "database/bytes.h"
#include "export/biff8_workbook.h"
#include "export/document_export.h"
#include "export/html_document.h"
#include "export/rtf_document.h"
#include "export/xls_document.h"
#include "support/builder.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cctype>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <tuple>

using namespace teshhd;
using exports::PrintTable;
using exports::TextRow;
using exports::TextTable;

namespace {

// An offset past the end reads as 0 instead of touching memory outside the string, so a file cut
// short shows up as wrong values that the tests can report.
uint16_t rd16(const std::string& s, size_t at) {
    return at + 2 <= s.size() ? bytes::rd16(reinterpret_cast<const uint8_t*>(s.data() + at)) : 0;
}
uint32_t rd32(const std::string& s, size_t at) {
    return at + 4 <= s.size() ? bytes::rd32(reinterpret_cast<const uint8_t*>(s.data() + at)) : 0;
}

std::string utf8FromUtf16(const std::u16string& s) {
    return QString::fromStdU16String(s).toStdString();
}

// --- A compound-file reader: header, FAT, directory, mini stream. ---------------------------

class CompoundFile {
  public:
    // The steps depend on each other: the header gives the sector sizes, the sizes give the FAT,
    // and the directory, the mini FAT and the mini stream are each chained through that FAT. Input
    // shorter than a header or without the signature returns at once, leaving ok_ false and the
    // tables empty.
    explicit CompoundFile(std::string file) : f_(std::move(file)) {
        if (f_.size() < 512 || f_.compare(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") != 0) return;
        // The header stores both sizes as powers of two: 9 means 512-byte sectors and 6 means
        // 64-byte mini sectors.
        sector_ = size_t(1) << rd16(f_, 30);
        mini_ = size_t(1) << rd16(f_, 32);
        cutoff_ = rd32(f_, 56);
        const uint32_t fatSectors = rd32(f_, 44);
        // The header has room for 109 FAT sector numbers, since 76 + 4 * 109 = 512, and only those
        // are followed.
        for (uint32_t i = 0; i < fatSectors && i < 109; ++i) {
            const std::string s = sector(rd32(f_, 76 + 4 * i));
            for (size_t at = 0; at + 4 <= s.size(); at += 4)
                fat_.push_back(rd32(s, at));
        }
        dir_ = chain(fat_, rd32(f_, 48), [&](uint32_t s) { return sector(s); });
        const std::string miniFat =
            chain(fat_, rd32(f_, 60), [&](uint32_t s) { return sector(s); });
        for (size_t at = 0; at + 4 <= miniFat.size(); at += 4)
            miniFat_.push_back(rd32(miniFat, at));
        // Entry 0 is the root, marked by type 5. Its start field leads to the mini stream, the
        // container of all small streams, which itself lies in regular sectors.
        if (dir_.size() >= 128 && uint8_t(dir_[66]) == 5)
            ministream_ = chain(fat_, rd32(dir_, 116), [&](uint32_t s) { return sector(s); });
        // This says only that a directory was found; a damaged stream is noticed later, in
        // stream().
        ok_ = !dir_.empty();
    }
    bool ok() const { return ok_; }
    // Needs ok() first, because the 16 bytes are taken from the root entry without a length check.
    std::vector<uint8_t> rootClassId() const {
        return std::vector<uint8_t>(dir_.begin() + 80, dir_.begin() + 96);
    }

    // A stream of the root storage by name; none when absent.
    std::optional<std::string> stream(const std::u16string& name) const {
        // Entries are 128 bytes each and scanned in order. The links between them are not
        // followed, so a stream's place in the tree is not checked.
        for (size_t e = 0; e + 128 <= dir_.size(); e += 128) {
            // The length counts bytes and includes the closing null: "Workbook" is stored as 18,
            // and the loop below stops after 8 characters. Type 2 marks a stream.
            const size_t len = rd16(dir_, e + 64);
            if (uint8_t(dir_[e + 66]) != 2 || len < 2) continue;
            std::u16string n;
            for (size_t i = 0; i + 2 < len; i += 2)
                n.push_back(char16_t(rd16(dir_, e + i)));
            if (n != name) continue;
            // The size decides where the data lives: below the cutoff, normally 4096, the start
            // number counts mini sectors, otherwise regular ones. The wrong table would give
            // unrelated bytes.
            const uint32_t start = rd32(dir_, e + 116), size = rd32(dir_, e + 120);
            std::string data =
                size < cutoff_ ? chain(miniFat_, start, [&](uint32_t s) { return miniSector(s); })
                               : chain(fat_, start, [&](uint32_t s) { return sector(s); });
            // A chain yields whole sectors, so it is normally longer than the stream and is
            // trimmed to size. Fewer bytes than the size mean a broken chain, which counts as no
            // stream.
            if (data.size() < size) return std::nullopt;
            data.resize(size);
            return data;
        }
        return std::nullopt;
    }

  private:
    std::string sector(uint32_t s) const {
        // The header takes the place of one sector, so sector 0 starts at byte 512 when sectors
        // have 512 bytes.
        const size_t at = (size_t(s) + 1) * sector_;
        return at + sector_ <= f_.size() ? f_.substr(at, sector_) : std::string();
    }
    std::string miniSector(uint32_t s) const {
        // The mini stream has no header, so mini sector 0 starts at byte 0.
        const size_t at = size_t(s) * mini_;
        return at + mini_ <= ministream_.size() ? ministream_.substr(at, mini_) : std::string();
    }
    // Follows one chain, with table[s] naming the sector after s. It serves the FAT and the mini
    // FAT alike; read fetches the matching kind of sector. The end marker is larger than any
    // table, which ends the loop, and guard ends it when a damaged chain runs in a circle.
    template <typename F>
    static std::string chain(const std::vector<uint32_t>& table, uint32_t s, F read) {
        std::string out;
        for (size_t guard = 0; s < table.size() && guard <= table.size(); ++guard) {
            out += read(s);
            s = table[s];
        }
        return out;
    }

    std::string f_, dir_, ministream_;
    std::vector<uint32_t> fat_, miniFat_;
    size_t sector_ = 512, mini_ = 64;
    uint32_t cutoff_ = 4096;
    bool ok_ = false;
};

// --- A BIFF8 reader: shared strings (across CONTINUE records), the sheet and its text cells. -

struct Sheet {
    std::string name;
    TextTable cells;              // by row and column, "" where no cell
    std::map<int, uint16_t> xfOf; // XF index of the cells of row 0, by column
    // Problems of structure are collected here rather than thrown, so one read can report several.
    std::vector<std::string> errors;
};

struct Record {
    uint16_t type;
    std::string body;
    size_t offset;
};

// Splits one substream, from its BOF to its EOF record, into type and body. A record reaching past
// the end of the data stops the list early, so a list whose last record is not EOF tells the
// caller that the substream is incomplete.
std::vector<Record> records(const std::string& s, size_t from) {
    std::vector<Record> out;
    for (size_t at = from; at + 4 <= s.size();) {
        const uint16_t type = rd16(s, at), len = rd16(s, at + 2);
        if (at + 4 + len > s.size()) break;
        out.push_back({type, s.substr(at + 4, len), at});
        at += 4 + size_t(len);
        if (type == 0x000A) break; // EOF of the substream
    }
    return out;
}

// Works in two passes. The globals substream at offset 0 gives the sheet's name, its offset and
// the shared strings; the worksheet substream then holds cells that are only indexes into those
// strings.
Sheet readWorkbook(const std::string& wb) {
    Sheet sheet;
    std::vector<Record> globals = records(wb, 0);
    // A BOF record must come first, with version 0x0600 for BIFF8 and substream type 0x0005 for
    // the workbook globals.
    if (globals.empty() || globals[0].type != 0x0809 || rd16(globals[0].body, 0) != 0x0600 ||
        rd16(globals[0].body, 2) != 0x0005) {
        sheet.errors.push_back("no BIFF8 globals BOF");
        return sheet;
    }
    std::vector<std::string> sst;
    uint32_t sheetAt = 0;
    for (size_t i = 0; i < globals.size(); ++i) {
        const Record& r = globals[i];
        // BIFF8 allows 8224 bytes of data in a record; longer content has to go on in CONTINUE
        // records.
        if (r.body.size() > 8224) sheet.errors.push_back("record too long");
        // The sheet's entry: its offset from the start of the stream, then the name with a length
        // byte at 6 and a flag at 7 that tells two-byte characters from one-byte ones.
        if (r.type == 0x0085) {
            sheetAt = rd32(r.body, 0);
            const size_t n = uint8_t(r.body[6]);
            std::u16string name;
            for (size_t k = 0; k < n; ++k)
                name.push_back(r.body[7] ? char16_t(rd16(r.body, 8 + 2 * k))
                                         : char16_t(uint8_t(r.body[8 + k])));
            sheet.name = utf8FromUtf16(name);
        }
        if (r.type != 0x00FC) continue;
        // The first 8 bytes are the total and the unique string counts. Each CONTINUE body stays a
        // segment of its own, because a string running over the border repeats its option byte
        // there; joined together, that byte would be read as text.
        std::vector<std::string> segments = {r.body.substr(8)};
        while (i + 1 < globals.size() && globals[i + 1].type == 0x003C)
            segments.push_back(globals[++i].body);
        const uint32_t unique = rd32(r.body, 4);
        size_t seg = 0, at = 0;
        for (uint32_t k = 0; k < unique && seg < segments.size(); ++k) {
            // When a string ends exactly at a border, the next one starts in the new segment with
            // a normal header and no repeated option byte.
            if (at == segments[seg].size()) ++seg, at = 0;
            // The 3 header bytes, a 16-bit length and the options, must stay together in one
            // record.
            if (seg >= segments.size() || at + 3 > segments[seg].size()) {
                sheet.errors.push_back("string header split");
                break;
            }
            // The length counts UTF-16 units, not bytes, so the bytes to read depend on the width
            // in force.
            size_t cch = rd16(segments[seg], at);
            bool wide = segments[seg][at + 2] & 1;
            // Bit 0 selects two-byte characters. The other bits announce rich text or phonetic
            // data, whose extra fields this reader does not parse.
            if (segments[seg][at + 2] & ~1) sheet.errors.push_back("unexpected string options");
            at += 3;
            std::u16string s;
            while (cch > 0) {
                // Reached in the middle of a string, for example with the 9000-character cell of
                // the long table test, which cannot fit in one record. The width may change at the
                // border.
                if (at == segments[seg].size()) {
                    if (++seg >= segments.size()) break;
                    wide = segments[seg][0] & 1; // a continued string repeats its option byte
                    at = 1;
                }
                if (wide) {
                    s.push_back(char16_t(rd16(segments[seg], at)));
                    at += 2;
                } else {
                    s.push_back(char16_t(uint8_t(segments[seg][at++])));
                }
                --cch;
            }
            sst.push_back(utf8FromUtf16(s));
        }
        // A split header or too few segments ends the loop early, so the count is compared with
        // the one the record declares.
        if (sst.size() != unique) sheet.errors.push_back("shared strings short");
    }
    std::vector<Record> ws = records(wb, sheetAt);
    // Type 0x0010 is a worksheet. If no sheet entry was found, sheetAt is still 0 and the globals
    // BOF there, type 0x0005, is refused here.
    if (ws.empty() || ws[0].type != 0x0809 || rd16(ws[0].body, 2) != 0x0010) {
        sheet.errors.push_back("no worksheet BOF at the sheet's offset");
        return sheet;
    }
    if (ws.back().type != 0x000A) sheet.errors.push_back("worksheet without EOF");
    for (const Record& r : ws) {
        // Only cells that refer to a shared string are read. Their fields are row, column, XF
        // index and string index, at bytes 0, 2, 4 and 6.
        if (r.type != 0x00FD) continue;
        const int row = rd16(r.body, 0), col = rd16(r.body, 2);
        const uint32_t k = rd32(r.body, 6);
        if (k >= sst.size()) {
            sheet.errors.push_back("string index out of range");
            continue;
        }
        // The grid grows only as far as the cells found. Gaps become empty texts, but a row ends
        // at its last stored cell, which is why the tests pad before comparing.
        if (sheet.cells.size() <= size_t(row)) sheet.cells.resize(size_t(row) + 1);
        if (sheet.cells[size_t(row)].size() <= size_t(col))
            sheet.cells[size_t(row)].resize(size_t(col) + 1);
        sheet.cells[size_t(row)][size_t(col)] = sst[k];
        if (row == 0) sheet.xfOf[col] = rd16(r.body, 4);
    }
    return sheet;
}

// --- An RTF reader: the text of each table cell, row by row. --------------------------------

struct RtfTable {
    TextTable rows;
    std::vector<bool> boldRows;
    bool nonAscii = false;
};

// A single pass collects characters in cell; \cell moves them into row and \row moves that into
// the table. Text written ahead of a \cell but outside the skipped groups lands in that cell, so
// stray text shows up as a difference.
RtfTable readRtf(const std::string& rtf) {
    RtfTable t;
    std::u16string cell;
    TextRow row;
    bool bold = false, rowBold = false;
    int skipDepth = 0, depth = 0, skipChars = 0;
    for (size_t i = 0; i < rtf.size();) {
        const char c = rtf[i];
        if (uint8_t(c) >= 0x80) t.nonAscii = true;
        if (c == '{') {
            ++depth, ++i;
            continue;
        }
        if (c == '}') {
            // Only the brace closing the group where skipping began ends it. The check comes
            // before depth is lowered, so the inner groups of a font table do not end the skip too
            // soon.
            if (skipDepth == depth) skipDepth = 0;
            --depth, ++i;
            continue;
        }
        auto put = [&](char16_t ch) {
            if (skipDepth) return;
            if (skipChars > 0) {
                --skipChars;
                return;
            }
            cell.push_back(ch);
        };
        if (c == '\\' && i + 1 < rtf.size()) {
            const char n = rtf[i + 1];
            if (n == '\\' || n == '{' || n == '}') {
                put(char16_t(n));
                i += 2;
            } else if (n == '\'') {
                // Two hex digits name a byte of code page 1252: \'e9 is 0xE9, é. The sequence
                // takes 4 characters in all.
                const int byte = std::stoi(rtf.substr(i + 2, 2), nullptr, 16);
                const std::string one(1, char(byte));
                const std::u16string u =
                    QString::fromStdString(text::cp1252ToUtf8(one)).toStdU16String();
                put(u.empty() ? u'?' : u[0]);
                i += 4;
            } else {
                size_t j = i + 1;
                while (j < rtf.size() && std::isalpha(uint8_t(rtf[j])))
                    ++j;
                const std::string word = rtf.substr(i + 1, j - i - 1);
                size_t k = j;
                if (k < rtf.size() && (rtf[k] == '-' || std::isdigit(uint8_t(rtf[k])))) ++k;
                while (k < rtf.size() && std::isdigit(uint8_t(rtf[k])))
                    ++k;
                const std::string arg = rtf.substr(j, k - j);
                if (k < rtf.size() && rtf[k] == ' ') ++k;
                i = k;
                // The font table and the document information hold names and the title, which
                // would otherwise run into the first cell.
                if (word == "fonttbl" || word == "info") skipDepth = depth;
                if (skipDepth) continue;
                // A bare \b switches bold on and \b0 switches it off.
                if (word == "b") bold = arg != "0";
                if (word == "plain") bold = false;
                if (word == "cell") {
                    // Bold is sampled where a cell ends, so one cell ending in bold marks the
                    // whole row.
                    rowBold = rowBold || bold;
                    row.push_back(QString::fromStdU16String(cell).toStdString());
                    cell.clear();
                } else if (word == "row") {
                    t.rows.push_back(row);
                    t.boldRows.push_back(rowBold);
                    row.clear();
                    rowBold = false;
                } else if (word == "line") {
                    put(u'\n');
                } else if (word == "tab") {
                    put(u'\t');
                } else if (word == "u") {
                    // RTF writes this number as a signed 16-bit value, so 0xD83D may appear as
                    // -10179; the cast gives the same 16 bits for either form. Characters beyond
                    // 16 bits arrive as two such words, one for each surrogate.
                    put(char16_t(int16_t(std::stoi(arg))));
                    skipChars = 1;
                }
            }
            continue;
        }
        // Line breaks in the RTF source are only layout; a break within the text comes as \line.
        if (c != '\r' && c != '\n') put(char16_t(uint8_t(c)));
        ++i;
    }
    return t;
}

// --- An HTML reader: the texts of the table's heading and data cells. -----------------------

std::string unescapeHtml(std::string s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        // Must be tested before the general tag branch, which would drop the line break along with
        // the other markup.
        if (s.compare(i, 4, "<br>") == 0) {
            out += '\n';
            i += 4;
        } else if (s[i] == '<') {
            i = s.find('>', i) + 1; // inline markup such as <b>
        } else if (s[i] == '&') {
            // A no-break space becomes an ordinary blank, so the result can be compared with the
            // table's own text. An unknown name adds nothing and shows as a difference.
            const size_t semi = s.find(';', i);
            const std::string e = s.substr(i + 1, semi - i - 1);
            if (e == "amp")
                out += '&';
            else if (e == "lt")
                out += '<';
            else if (e == "gt")
                out += '>';
            else if (e == "quot")
                out += '"';
            else if (e == "nbsp")
                out += ' ';
            else if (e[0] == '#') {
                // The number is a decimal code point, as in &#8364; for the euro sign.
                const char32_t cp = char32_t(std::stoul(e.substr(1)));
                out += QString::fromUcs4(&cp, 1).toStdString();
            }
            i = semi + 1;
        } else {
            out += s[i++];
        }
    }
    return out;
}

TextTable readHtmlTable(const std::string& html) {
    TextTable rows;
    for (size_t r = html.find("<tr>"); r != std::string::npos; r = html.find("<tr>", r + 1)) {
        const size_t end = html.find("</tr>", r);
        TextRow row;
        // "<t" matches both th and td, and the search starts behind the four characters of "<tr>".
        // When no further cell exists, find gives npos, which is never below end, so the row is
        // finished.
        for (size_t c = html.find("<t", r + 4); c < end; c = html.find("<t", c + 1)) {
            const size_t open = html.find('>', c) + 1;
            const size_t close = html.find("</t", open);
            row.push_back(unescapeHtml(html.substr(open, close - open)));
            c = close;
        }
        rows.push_back(row);
    }
    return rows;
}

// --- Fixtures. --------------------------------------------------------------------------------

PrintTable sampleTable(bool satellites, bool ids) {
    // The texts carry characters that are special in one of the formats: quotes, ampersand and
    // angle brackets for HTML, backslash and braces for RTF. The title's colon and slash are not
    // allowed in sheet names.
    test::Builder b;
    int s = b.addSatellite("Astra \"19\"", 192, 2);
    int h = b.addSatellite("S\xE9sat {5}", 130, 2);
    int ts = b.addTransponder(s, 10714000, 0, 22000, 8);
    int th = b.addTransponder(h, 11034000, 1, 27500, 12);
    test::ChannelSpec a = test::channelSpec("Caf\xE9, Bar & <Grill>", 1, {0x0500});
    a.provider = "Prov \\ {x}";
    b.addChannel(s, ts, a, 12);
    // In code page 1252 these bytes are the euro sign, œ and Œ, whose code points differ from
    // their byte values, so copying bytes straight to Unicode would be noticed.
    test::ChannelSpec e = test::channelSpec("\x80uro \x9C\x8C \"quoted\"");
    e.provider = "";
    b.addChannel(h, th, e, 4);
    b.addChannel(h, th, test::channelSpec("Plain"), 7999);
    const std::vector<int> channels = {12, 4, 7999};
    return exports::buildPrintTable(b.db, channels, "Favourites: sport/news", {satellites, ids});
}

TextTable withHeadings(const PrintTable& t) {
    // The headings become row 0, so rows[0] of a table is found at index 1 of anything read back.
    TextTable out = {TextRow()};
    for (const auto& c : t.columns)
        out[0].push_back(c.heading);
    out.insert(out.end(), t.rows.begin(), t.rows.end());
    return out;
}

// A sheet read back has no trailing empty cells; pad to the table's width for comparison.
TextTable padded(TextTable t, size_t width) {
    for (TextRow& r : t)
        r.resize(width);
    return t;
}

} // namespace

TEST(XlsDocument, CompoundFileHoldsAWorkbookWithHeadingsThenRows) {
    for (auto [sats, ids] :
         {std::pair{true, true}, std::pair{false, true}, std::pair{false, false}}) {
        const PrintTable table = sampleTable(sats, ids);
        CompoundFile ole(exports::xlsDocument(table));
        ASSERT_TRUE(ole.ok());
        // The class id of an Excel 97-2003 workbook, 00020820-0000-0000-C000-000000000046; its
        // first group is stored with the low byte first.
        EXPECT_EQ(ole.rootClassId(), (std::vector<uint8_t>{0x20, 0x08, 0x02, 0, 0, 0, 0, 0, 0xC0, 0,
                                                           0, 0, 0, 0, 0, 0x46}));
        std::optional<std::string> wb = ole.stream(u"Workbook");
        ASSERT_TRUE(wb.has_value());
        Sheet sheet = readWorkbook(*wb);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(sheet.errors.empty()) << sheet.errors.front();
        EXPECT_EQ(sheet.name, "Favourites sportnews");
        EXPECT_EQ(padded(sheet.cells, exports::kPrintColumns), withHeadings(table));
        // Every column has a heading cell, even those the options hide.
        EXPECT_EQ(sheet.xfOf.size(), size_t(exports::kPrintColumns));
        for (auto [col, xf] : sheet.xfOf)
            EXPECT_EQ(xf, 16) << col; // the bold heading format
    }
}

TEST(XlsDocument, LongTablesContinueTheSharedStrings) {
    PrintTable table = sampleTable(true, true);
    table.rows.clear();
    for (int r = 0; r < 500; ++r) {
        TextRow row(exports::kPrintColumns);
        row[0] = std::to_string(r);
        // Name lengths vary from row to row, which moves the places where strings meet the record
        // borders. The provider has only 7 different texts, so its strings are used many times.
        row[2] = "Name \xC3\xA9 " + std::to_string(r) +
                 std::string(size_t(r % 97), 'x');    // all different
        row[3] = "Provider " + std::to_string(r % 7); // shared
        table.rows.push_back(row);
    }
    table.rows[250][4] = std::string(9000, 'L'); // longer than one record
    CompoundFile ole(exports::xlsDocument(table));
    std::optional<std::string> wb = ole.stream(u"Workbook");
    ASSERT_TRUE(wb.has_value());
    // Below 4096 bytes the stream would sit in the mini stream and the regular chain would go
    // untested.
    EXPECT_GE(wb->size(), 4096u); // big enough for the regular sectors
    Sheet sheet = readWorkbook(*wb);
    EXPECT_TRUE(sheet.errors.empty()) << sheet.errors.front();
    EXPECT_EQ(padded(sheet.cells, exports::kPrintColumns), withHeadings(table));
}

TEST(XlsDocument, SheetNames) {
    EXPECT_EQ(exports::sheetName(""), u"Sheet1");
    // With all forbidden characters removed nothing is left, so the default name is used. The next
    // lines show a leading apostrophe dropped while an inner one stays, and a cut at 31
    // characters.
    EXPECT_EQ(exports::sheetName("[]:*?/\\"), u"Sheet1");
    EXPECT_EQ(exports::sheetName("'Quoted' list"), u"Quoted' list");
    EXPECT_EQ(exports::sheetName(std::string(40, 'a')), std::u16string(31, u'a'));
    // The literal is split because a "c" directly after \xA9 would be read as another hex digit.
    EXPECT_EQ(exports::sheetName("Sp\xC3\xA9"
                                 "cial"),
              u"Sp\u00E9cial");
}

TEST(HtmlDocument, OneTableWrappedInThePageSettings) {
    const PrintTable table = sampleTable(true, false);
    const std::string html = exports::htmlDocument(table);
    const std::string open = "<body bgcolor=\"#ffffff\"><font face=\"Tahoma\" size=\"2\">";
    EXPECT_EQ(html.substr(0, open.size()), open);
    EXPECT_EQ(html.substr(html.size() - 7), "</font>");
    EXPECT_EQ(readHtmlTable(html), withHeadings(table));
    EXPECT_NE(html.find("<th width=\"34\"><b>Index</b></th>"), std::string::npos);
    // Other characters must be written as entities, so the page reads the same whatever character
    // set a browser assumes.
    for (char ch : html)
        EXPECT_LT(uint8_t(ch), 0x80);
    EXPECT_NE(html.find("Caf&#233;, Bar &amp; &lt;Grill&gt;"), std::string::npos);
    EXPECT_NE(html.find("&#8364;uro &#339;&#338;"), std::string::npos);

    PrintTable breaks = table;
    // A carriage return with its line feed counts as one break, and the control character
    // disappears.
    breaks.rows[0][2] = "two\r\nlines\x01";
    EXPECT_EQ(readHtmlTable(exports::htmlDocument(breaks))[1][2], "two\nlines");
}

TEST(HtmlDocument, BlanksABrowserWouldFoldAreNoBreakSpaces) {
    struct Case {
        const char* text;
        const char* written;
    };
    // Within a line, the first blank after visible text stays ordinary and the rest of the run
    // become no-break spaces. At the start of the text or of a new line all of them do, since a
    // browser would drop them there.
    const Case cases[] = {
        {"10709-L-01000  NONE", "10709-L-01000 &nbsp;NONE"},
        {"one blank", "one blank"},
        {"a   b c", "a &nbsp;&nbsp;b c"},
        {" leading", "&nbsp;leading"},
        {"  two leading", "&nbsp;&nbsp;two leading"},
        {"line\n next", "line<br>&nbsp;next"},
        {"trailing  ", "trailing &nbsp;"},
        {"a &  <b>", "a &amp; &nbsp;&lt;b&gt;"},
        {"\xC3\xA9  \xC3\xA9", "&#233; &nbsp;&#233;"},
    };
    PrintTable table = sampleTable(false, false);
    for (const Case& c : cases) {
        table.rows[0][3] = c.text;
        const std::string html = exports::htmlDocument(table);
        EXPECT_NE(html.find(std::string("<td>") + c.written + "</td>"), std::string::npos)
            << c.text;
        EXPECT_EQ(readHtmlTable(html)[1][3], c.text);
    }

    // The transponder column's two blanks, as the print table makes them.
    const PrintTable sample = sampleTable(true, true);
    const std::string html = exports::htmlDocument(sample);
    int doubled = 0;
    for (const TextRow& row : sample.rows)
        for (const std::string& cell : row)
            if (const size_t at = cell.find("  "); at != std::string::npos) {
                ++doubled;
                EXPECT_NE(html.find(cell.substr(0, at) + " &nbsp;"), std::string::npos) << cell;
            }
    // Guards the loop above: without a doubled blank in the sample it would check nothing and
    // still pass.
    EXPECT_GT(doubled, 0);
    EXPECT_EQ(html.find("  "), std::string::npos);
}

TEST(RtfDocument, OneTableWithABoldHeadingRow) {
    const PrintTable table = sampleTable(false, true);
    const std::string rtf = exports::rtfDocument(table);
    EXPECT_EQ(rtf.substr(0, 6), "{\\rtf1");
    RtfTable t = readRtf(rtf);
    EXPECT_FALSE(t.nonAscii);
    EXPECT_EQ(t.rows, withHeadings(table));
    // The heading row, then the three channels of the sample.
    EXPECT_EQ(t.boldRows, (std::vector<bool>{true, false, false, false}));
    EXPECT_NE(rtf.find("{\\title Favourites: sport/news}"), std::string::npos);
    EXPECT_NE(rtf.find("Caf\\'e9"), std::string::npos);

    PrintTable other = table;
    other.title = "\xD0\x94 {t}";                        // Cyrillic: outside the code page
    other.rows[0][2] = "\xD0\x94\xF0\x9F\x98\x80\tx\ny"; // and outside 16 bits
    const std::string rtf2 = exports::rtfDocument(other);
    EXPECT_NE(rtf2.find("{\\title \\u1044? \\{t\\}}"), std::string::npos);
    EXPECT_EQ(readRtf(rtf2).rows[1][2], "\xD0\x94\xF0\x9F\x98\x80\tx\ny");
}

TEST(DocumentExport, FormatByExtensionAndSaveWholeOrNothing) {
    EXPECT_EQ(exports::documentFormatFor("a/b.XLS"), exports::DocumentFormat::Xls);
    EXPECT_EQ(exports::documentFormatFor("b.htm"), exports::DocumentFormat::Html);
    EXPECT_EQ(exports::documentFormatFor("b.HTML"), exports::DocumentFormat::Html);
    EXPECT_EQ(exports::documentFormatFor("b.Doc"), exports::DocumentFormat::Doc);
    // Without a known extension there is no format; the plain name "xls" has no dot and so no
    // extension.
    EXPECT_EQ(exports::documentFormatFor("b.csv"), std::nullopt);
    EXPECT_EQ(exports::documentFormatFor("xls"), std::nullopt);

    QTemporaryDir dir;
    const PrintTable table = sampleTable(true, true);
    for (auto format : {exports::DocumentFormat::Xls, exports::DocumentFormat::Html,
                        exports::DocumentFormat::Doc}) {
        const QString path = dir.filePath("out");
        // The file already has other content, which must be replaced completely.
        test::writeFile(path, {9, 9, 9});
        EXPECT_TRUE(exports::saveDocument(table, format, path).isEmpty());
        std::vector<uint8_t> written = test::readFile(path);
        EXPECT_EQ(std::string(written.begin(), written.end()),
                  exports::documentBytes(table, format));
        // The folder "none" does not exist, so saving must return a message; an empty string means
        // success.
        EXPECT_FALSE(exports::saveDocument(table, format, dir.filePath("none/out")).isEmpty());
    }
    // Neither the successful nor the failed saves may leave a second file in the folder's listing.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out"});

    // An empty list still converts: the headings alone.
    PrintTable empty = table;
    empty.rows.clear();
    Sheet sheet = readWorkbook(*CompoundFile(exports::xlsDocument(empty)).stream(u"Workbook"));
    // No padding is needed here, because the heading row fills every column.
    EXPECT_EQ(sheet.cells, withHeadings(empty));
    EXPECT_EQ(readRtf(exports::rtfDocument(empty)).rows, withHeadings(empty));
    EXPECT_EQ(readHtmlTable(exports::htmlDocument(empty)), withHeadings(empty));
}

TEST(DocumentExport, SampleDocumentsForOfficeCheck) {
    const QByteArray out = qgetenv("TESHHD_DOCUMENTS_OUT");
    if (out.isEmpty()) GTEST_SKIP() << "TESHHD_DOCUMENTS_OUT not set";
    QDir().mkpath(QString::fromLocal8Bit(out));
    // A full list of 500 channels: its shared strings run over several records.
    const test::Builder full = test::fullDatabase();
    std::vector<int> fullList;
    for (int i = 0; i < full.db.favourite(0).count(); ++i)
        fullList.push_back(full.db.favourite(0).entry(i));
    const std::pair<const char*, PrintTable> samples[] = {
        {"all", sampleTable(true, true)},
        {"ids", sampleTable(false, true)},
        {"plain", sampleTable(false, false)},
        {"full", exports::buildPrintTable(full.db, fullList, "Favorites 1", {true, true})},
    };
    for (const auto& [name, table] : samples) {
        const QString base = QString::fromLocal8Bit(out) + "/" + name;
        EXPECT_TRUE(
            exports::saveDocument(table, exports::DocumentFormat::Xls, base + ".xls").isEmpty());
        EXPECT_TRUE(
            exports::saveDocument(table, exports::DocumentFormat::Doc, base + ".doc").isEmpty());
        EXPECT_TRUE(
            exports::saveDocument(table, exports::DocumentFormat::Html, base + ".htm").isEmpty());
        // The expected cells are written as plain text, with tabs between cells and a line feed
        // after each row, headings first.
        std::string expected;
        for (const TextRow& row : withHeadings(table)) {
            for (size_t i = 0; i < row.size(); ++i)
                expected += (i ? "\t" : "") + row[i];
            expected += "\n";
        }
        test::writeFile(base + ".expected.tsv",
                        std::vector<uint8_t>(expected.begin(), expected.end()));
    }
}
