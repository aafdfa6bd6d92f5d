// Fuzz target: a page of the listing site's current layout built from the input (transponder
// tables with their stream summaries, channel tables, with tables of the older layout, IP and
// DAB tables and stray markup among them), extracted and merged into a small database at 28.2E.
// Besides the invariants of the update target, a page without stray markup must give exactly
// the transponders, channels and positions it was built with.
#include "common/checks.h"
#include "common/update_checks.h"
#include "update/page_position.h"

#include <string>
#include <vector>

using namespace teshhd;
using namespace teshhd::fuzz;
using namespace teshhd::update;

namespace {

// Reads the input front to back; a used-up input reads zeros.
class Bytes {
  public:
    // Keeps pointers into the caller's buffer and copies nothing, so the buffer must outlive this
    // object.
    Bytes(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    bool empty() const { return p_ == end_; }
    // At the end p_ stays where it is and the result is 0, so a table begun on the last bytes can
    // still be finished the same way each time.
    uint8_t byte() { return p_ == end_ ? 0 : *p_++; }
    unsigned u16() { return unsigned(byte()) << 8 | byte(); }
    // N is deduced from the array, so a list can grow without a change here. With six entries,
    // byte 7 picks index 1.
    template <size_t N> const char* pick(const char* const (&list)[N]) { return list[byte() % N]; }
    // 1 to 8 letters and digits.
    std::string word() {
        static const char kChars[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        // The length is read before the letters and is at least 1, so a word is never empty. On a
        // used-up input it is "A": 0 % 8 + 1 gives one letter, and 0 picks the first.
        std::string w(size_t(byte() % 8 + 1), 'x');
        // The modulus is 62, the array size less its closing zero, so a NUL never gets into a
        // word.
        for (char& c : w)
            c = kChars[byte() % (sizeof kChars - 1)];
        return w;
    }
    // Up to 24 raw bytes: stray markup.
    std::string raw() {
        std::string r;
        // Unlike word(), this stops when the input ends instead of padding with zeros.
        for (size_t n = byte() % 25; n > 0 && !empty(); --n)
            r.push_back(char(byte()));
        return r;
    }

  private:
    const uint8_t* p_;
    const uint8_t* end_;
};

// The content goes in unescaped, so callers can nest markup in it; without a class the cell is a
// plain td.
std::string td(const std::string& content, const char* cls = nullptr) {
    return (cls ? std::string("<td class=\"") + cls + "\">" : std::string("<td>")) + content +
           "</td>";
}

// Changes ASCII letters alone and does not depend on the locale, so the bytes of a UTF-8 character
// pass through untouched.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// The fields are text because checkAgainst compares them directly with the extracted text.
struct ExpectedChannel {
    std::string type, sid, aud, lng;
};
struct ExpectedTransponder {
    std::string frq, pol, rate, fec, onid, tpId;
    std::vector<ExpectedChannel> channels;
};

// Builds the page and, beside it, what its extraction must give.
class PageBuilder {
  public:
    // Holds the reader by reference, so reads here also advance the caller's loop. The type must
    // be the one the update runs with, or keeps() would predict other rows than the extraction
    // keeps.
    PageBuilder(Bytes& in, DownloadType type) : in_(in), type_(type) {}

    // The title names a position too, but positions starts empty: just the transponder rows are
    // expected to add to it.
    std::string html = "<html><head><title>Built (28.2&deg;E) - All</title></head><body>\n";
    std::vector<ExpectedTransponder> transponders;
    std::vector<std::string> positions;
    int kept = 0;
    bool transpondersCut = false;
    bool channelsCut = false;
    bool exact = true; // no stray markup: the expectations hold

    // Adds one piece of page. It reads at least the selecting byte, which is what ends the
    // caller's loop. Of the eight values, two each give current transponders and current channel
    // tables, and one each the older transponder, the older channel table, the IP or DAB table and
    // stray markup.
    void block() {
        switch (in_.byte() % 8) {
        case 0:
        case 1:
            currentTransponder();
            break;
        case 2:
        case 3:
            channelTable(true, "fl kos-channel-table");
            break;
        case 4:
            olderTransponder();
            break;
        case 5:
            channelTable(false, "fl");
            break;
        case 6:
            channelTable(true, in_.byte() % 2 ? "fl kos-ip-table" : "fl kos-dab-table");
            break;
        default:
            html += in_.raw();
            // Stray bytes could open a tag that swallows later tables, so the expectations are
            // given up for the whole page and exact is never set back, even if raw() returned
            // nothing.
            exact = false;
            break;
        }
    }

  private:
    // A row that gives a transponder entry; false once the reading has stopped.
    ExpectedTransponder* entry(const std::string& position) {
        if (transpondersCut) return nullptr;
        // The 201st row that would give an entry sets the cut flag and adds neither an entry nor
        // its position.
        if (transponders.size() == 200) {
            transpondersCut = true;
            return nullptr;
        }
        // Positions are kept once each in the order first seen, and an empty one is skipped;
        // checkAgainst compares the order as well.
        if (!position.empty() &&
            std::find(positions.begin(), positions.end(), position) == positions.end())
            positions.push_back(position);
        // The pointer is into the vector and may dangle after the next entry is added, so callers
        // fill it in before another block is built.
        return &transponders.emplace_back();
    }

    // The position cell's markup and its visible text.
    std::pair<std::string, std::string> position() {
        switch (in_.byte() % 6) {
        case 0:
            // The literal is split because E is a hex digit: written in one piece, \xB0E would be
            // read as a single escape.
            return {"28.2&deg;E", "28.2\xC2\xB0"
                                  "E"};
        case 1:
            return {"19.2&deg;E", "19.2\xC2\xB0"
                                  "E"};
        case 2:
            return {"", ""};
        case 3:
            return {"64.6 &deg; w", "64.6 \xC2\xB0 w"};
        case 4:
            return {"28.2E", "28.2E"};
        default: {
            // A word has letters and digits only, so its markup and its visible text are the same.
            const std::string w = in_.word();
            return {w, w};
        }
        }
    }

    void currentTransponder() {
        static const char* const kPol[] = {"H", "V", "L", "R", "h", "X"};
        static const char* const kDecimals[] = {"", ".00", ".25", ".5"};
        static const char* const kStandard[] = {"DVB-S2", "DVB-S", "dvb-s2", ""};
        static const char* const kModulation[] = {"8PSK", "QPSK", "16APSK", ""};
        static const char* const kFec[] = {"3/4", "2/3", "", "AUTO", "9/10"};
        const auto [posHtml, posText] = position();
        // One byte value in eight turns the row into a heading with "Frequency" in place of a
        // number. The table is still written, but no entry is expected from it.
        const bool number = in_.byte() % 8 != 0;
        const std::string mhz = std::to_string(10700 + in_.u16() % 2000);
        const std::string pol = in_.pick(kPol);
        // Decimals are shown but not expected back: "11778.25 h" must be read as frequency "11778"
        // and polarisation "H".
        const std::string frequency =
            number ? mhz + in_.pick(kDecimals) + " " + pol : std::string("Frequency");
        const std::string rate = in_.byte() % 4 ? std::to_string(in_.u16() % 45000) : "";
        const std::string fec = in_.pick(kFec);
        html += "<table class=\"frequencies-table frq kos-frequency-header\"><tr>" +
                td(posHtml, "pos") + td("<span class=\"nbc\">2</span>Astra 2E") + td(frequency) +
                td("<a>45</a>") + td("U.K.") +
                td(std::string("<span>") + in_.pick(kStandard) + "</span>") +
                td(in_.pick(kModulation)) + td("<a class=\"bld\">" + rate + "</a>") + td(fec) +
                td("") + td("2026-10-01") + "</tr></table>\n";
        // Null for a heading row and once the transponder limit has been passed.
        ExpectedTransponder* t = number ? entry(posText) : nullptr;
        if (t) {
            t->frq = mhz;
            t->pol = upper(pol);
            // An empty cell has a fixed reading: "0" for the symbol rate and "NONE" for the FEC.
            // Both ids stay "0" unless a stream summary below names them.
            t->rate = rate.empty() ? "0" : rate;
            t->fec = fec.empty() ? "NONE" : fec;
            t->onid = t->tpId = "0";
        }
        const unsigned summary = in_.byte() % 6;
        if (summary == 0) return;
        const std::string nid = std::to_string(in_.u16()), tsid = std::to_string(in_.u16());
        // Form 5 varies the punctuation of form 1: with 2 and 2045 they read "NID: 2 - TSID:2045"
        // and "NID 2 - TSID 2045". Form 4 leaves the cell empty, so both ids remain "0".
        const std::string ids = summary == 1   ? "NID " + nid + " - TSID " + tsid
                                : summary == 2 ? "TSID " + tsid
                                : summary == 3 ? "NID " + nid
                                : summary == 4 ? std::string()
                                               : "NID: " + nid + " - TSID:" + tsid;
        html += "<table class=\"frq kos-stream-summary\"><tr>" + td("TS", "stream-type") +
                td(ids, "stream-nidtid") + "</tr></table>\n";
        // The summary has been written even so: one that follows a heading row must not change the
        // ids of the transponder before it.
        if (!t) return;
        if (summary == 1 || summary == 3 || summary == 5) t->onid = nid;
        if (summary == 1 || summary == 2 || summary == 5) t->tpId = tsid;
    }

    // In this layout the symbol rate and FEC share one cell and the ids stand in the row itself,
    // so no summary table follows.
    void olderTransponder() {
        const auto [posHtml, posText] = position();
        const bool number = in_.byte() % 8 != 0;
        const std::string mhz = std::to_string(10700 + in_.u16() % 2000);
        const std::string pol = in_.byte() % 2 ? "V" : "H";
        const std::string rate = std::to_string(in_.u16() % 45000);
        const std::string nid = std::to_string(in_.u16()), tid = std::to_string(in_.u16());
        html += "<table class=\"frq\"><tr>" + td(posHtml) + td("Astra") +
                td(number ? mhz + ".00" : "Frequency") + td(pol) + td("3") + td("Europe") +
                td("DVB-S2") + td("8PSK") + td(rate + " 3/4") + td("x") + td(nid) + td(tid) +
                td("") + "</tr></table>\n";
        ExpectedTransponder* t = number ? entry(posText) : nullptr;
        if (!t) return;
        *t = ExpectedTransponder{mhz, pol, rate, "3/4", nid, tid, {}};
    }

    // A row that is kept: its entry, or nothing when it cannot have one.
    void keep(const ExpectedChannel& c) {
        // Rows before the first transponder have nothing to belong to, and nothing is kept after
        // either limit has been passed.
        if (transpondersCut || transponders.empty() || channelsCut) return;
        // Row 10,001 sets the flag without being counted, so kept stays at 10000.
        if (kept == 10000) {
            channelsCut = true;
            return;
        }
        ++kept;
        // The row goes to the latest entry, even when a heading row or another channel table
        // stands between them.
        transponders.back().channels.push_back(c);
    }

    // "DT" rows are dropped for each download type; the last case takes both "TV" and "RA".
    bool keeps(const std::string& type) const {
        return type_ == DownloadType::Tv      ? type == "TV"
               : type_ == DownloadType::Radio ? type == "RA"
                                              : type != "DT";
    }

    void channelTable(bool current, const char* classes) {
        // Decides from the class text whether rows count: "fl" has no "kos-" and counts, "fl
        // kos-channel-table" counts through "channel", and "fl kos-ip-table" matches neither test.
        const bool satelliteChannels = std::string(classes).find("kos-") == std::string::npos ||
                                       std::string(classes).find("channel") != std::string::npos;
        html += std::string("<table class=\"") + classes + "\">\n";
        // The heading row also has 13 cells, with "zap.jpg" as its icon, which currentRow() types
        // as "DT"; no entry is expected for it.
        if (current)
            html += "<tr>" + td("<img src=\"/zap.jpg\">") + td("Name") + td("Country") +
                    td("Category") + td("Package") + td("Encryption") + td("SID") + td("VPID") +
                    td("Audio") + td("PMT") + td("PCR") + td("TXT") + td("Date") + "</tr>\n";
        // Up to seven rows, fewer when the input runs out.
        for (unsigned rows = in_.byte() % 8; rows > 0 && !in_.empty(); --rows) {
            const ExpectedChannel c = current ? currentRow() : olderRow();
            // Rows of IP and DAB tables are written and use up input like the others, but must not
            // show up in the extraction.
            if (satelliteChannels && keeps(c.type)) keep(c);
        }
        html += "</table>\n";
    }

    // A 13-cell row (12 or 14 now and then: such a row is read with the older columns, where
    // its name cell stands for the icon, so it is a data row).
    ExpectedChannel currentRow() {
        static const char* const kIcons[] = {"zap.gif",   "tv.gif", "audio.png",
                                             "radio.gif", "",       "zap.jpg"};
        static const char* const kLanguages[] = {"eng", "deu", "esp", "fra", "ENG"};
        const std::string icon = in_.pick(kIcons);
        // One byte shapes the row: bits 0 to 3 shape the audio cell, bit 4 adds the HD icon, bit 5
        // picks the encryption text, and bits 6 and 7 together give a wrong cell count.
        const unsigned shape = in_.byte();
        ExpectedChannel c;
        c.type = icon == "zap.gif" || icon == "tv.gif"        ? "TV"
                 : icon == "audio.png" || icon == "radio.gif" ? "RA"
                                                              : "DT";
        c.sid = std::to_string(in_.u16());
        const std::string pid = std::to_string(in_.u16() % 20000);
        // At most four digits are expected back: PID 12345 gives "1234", while 640 stays whole.
        c.aud = pid.substr(0, 4);
        const bool nar = shape & 1, codec = shape & 2, font = shape & 4, second = shape & 8;
        const std::string language = in_.pick(kLanguages);
        std::string audio = "<span>" + pid + "</span>";
        if (nar) audio += " nar";
        if (codec) audio += " <img src=\"/dd.gif\">";
        if (font) audio += " <font color=\"blue\">" + language + "</font>";
        // The second PID and its "eng" must not leak into the expectations: aud and lng describe
        // the first PID alone.
        if (second)
            audio += "<br><span>" + std::to_string(in_.u16() % 9000) + "</span> <font>eng</font>";
        // A language in the font tag wins over "nar"; with neither, the language is empty.
        const std::string lng = font ? language : nar ? "nar" : "";
        // Two codes are replaced before the upper-casing: "esp" gives "SPA" and "fra" gives "FRE",
        // while "deu" just becomes "DEU".
        c.lng = upper(lng == "esp" || lng == "ESP" ? "spa" : lng == "fra" ? "fre" : lng);
        const std::string video = "<span>" + std::to_string(in_.u16() % 8192) + "</span>" +
                                  (shape & 16 ? " <img src=\"/hd.gif\">" : "");
        const std::string encryption =
            shape & 32 ? "<span>Clear</span>" : "<span>Nagravision 3<br>Videoguard</span>";
        std::string row = "<tr>" + td(icon.empty() ? "" : "<img src=\"/" + icon + "\">", "vrd") +
                          td("<a class=\"A3\">" + in_.word() + "</a>", "ch") + td("UK") +
                          td("General") + td("Sky") + td(encryption) + td(c.sid, "s") +
                          td(video, "vpid") + td(audio, "audio") + td("256&nbsp;") +
                          td("257&nbsp;") + td("");
        // With both top bits set, bit 0 picks the count: 192 gives 14 cells and 193 gives 12. The
        // row has 12 cells so far, so the lines below add the date, and for 14 an extra cell.
        const unsigned cells = (shape >> 6) == 3 ? (shape & 1 ? 12 : 14) : 13;
        if (cells >= 13) row += td("2026-10-01");
        if (cells == 14) row += td("extra");
        html += row + "</tr>\n";
        // "DT" makes keeps() refuse the row, whatever its icon was.
        if (cells != 13) c.type = "DT";
        return c;
    }

    // A 14-cell row of the older layout.
    ExpectedChannel olderRow() {
        static const char* const kIcons[] = {"zap.gif", "tv.gif", "radio.gif", "audio.png", ""};
        const std::string icon = in_.pick(kIcons);
        ExpectedChannel c;
        // Here "audio.png" is "DT", whereas currentRow() takes the same icon for radio.
        c.type = icon == "zap.gif" || icon == "tv.gif" ? "TV" : icon == "radio.gif" ? "RA" : "DT";
        c.sid = std::to_string(in_.u16());
        const std::string pid = std::to_string(in_.u16() % 20000);
        c.aud = pid.substr(0, 4);
        const bool language = in_.byte() % 2;
        c.lng = language ? "DEU" : "";
        html += "<tr>" + td("") + td(icon.empty() ? "" : "<img src=\"/" + icon + "\">") +
                td("<a title=\"Id\" class=\"A3\">" + in_.word() + "</a>") + td("DE") + td("News") +
                td("ARD") + td("Clear") + td(c.sid) + td("101") +
                td(pid + (language ? " <font>deu</font>" : "")) + td("100") + td("101") + td("") +
                td("2025-01-01") + "</tr>\n";
        return c;
    }

    Bytes& in_;
    DownloadType type_;
};

void checkAgainst(const PageBuilder& built, const PageExtraction& x) {
    // The sizes are compared before the loop, which indexes the built list by the extracted one;
    // the channel counts below are checked first for the same reason.
    require(x.eTp.size() == built.transponders.size(), "every transponder row built is read");
    require(x.keptChannels == built.kept, "every channel row built and kept is read");
    require(x.transpondersCut == built.transpondersCut && x.channelsCut == built.channelsCut,
            "the reading stops where the page passes the limits");
    require(x.positions == built.positions, "the positions of the transponder rows");
    for (size_t t = 0; t < x.eTp.size(); ++t) {
        const TpEntry& e = x.eTp[t];
        const ExpectedTransponder& b = built.transponders[t];
        require(e.frq == b.frq && e.pol == b.pol, "frequency and polarisation");
        require(e.rate == b.rate && e.fec == b.fec, "symbol rate and FEC");
        require(e.onid == b.onid && e.tpId == b.tpId, "the ids of the stream summary");
        require(x.eList[t].entries.size() == b.channels.size(), "the channels of a transponder");
        for (size_t c = 0; c < b.channels.size(); ++c) {
            const ChannelEntry& ch = x.eList[t].entries[c];
            const ExpectedChannel& bc = b.channels[c];
            require(ch.complete, "a whole row gives a whole entry");
            require(ch.type == bc.type && ch.sid == bc.sid, "type and service id");
            require(ch.aud == bc.aud, "the first audio PID");
            require(ch.lng == bc.lng, "the language of the first audio PID");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Database base = makeUpdateBase();
    // Shared by all runs, so each path out of this function must leave it equal to base.
    static Database db = base;
    Bytes in(data, size);

    SatelliteUpdate run;
    run.slot = 0;
    const uint8_t options = in.byte();
    // The remainder uses the whole byte, including the flag bits below: 4 gives download type 1
    // together with OnlyTp.
    run.options.downloadType = DownloadType(options % 3);
    run.options.scope = (options & 4) ? UpdateScope::OnlyTp : UpdateScope::TpAndChannels;
    run.options.foldContiguous = (options & 8) != 0;
    run.options.capitalizeNames = (options & 16) != 0;
    run.options.capitalizeScope =
        (options & 32) ? UpperNameScope::AllChannels : UpperNameScope::UpdatedOrNew;
    run.options.keepOldNames = (options & 64) != 0;
    const bool anyPosition = (options & 128) != 0;
    run.confirmPosition = [anyPosition](const Message&) { return anyPosition; };
    // A fixed date and clock keep a run repeatable for the same input.
    run.today = QDate(2026, 10, 20);
    run.now = [] { return QTime(12, 0); };

    PageBuilder page(in, run.options.downloadType);
    // A block begun on the last bytes is completed with zeros. An input of one byte sets the
    // options and gives a page without tables.
    while (!in.empty())
        page.block();
    page.html += "</body></html>\n";

    // Taken before the update, since it changes db in place.
    const int tvBefore = db.tvList().count(), radioBefore = db.radioList().count();
    SatelliteUpdateResult r = updateSatelliteFromPage(db, run, page.html, {});
    checkPageExtraction(r.page);
    // The check above runs for stray markup too; the exact comparison needs a page without it.
    if (page.exact) checkAgainst(page, r.page);
    // Asked about the positions actually read, not those built, so the rule can also be tested on
    // pages with stray markup.
    const bool otherPosition = positionQuestion(r.page.positions, "28.2E").has_value();
    require(r.positionRefused == (otherPosition && !anyPosition),
            "a page of another position is refused unless the answer is yes");
    if (r.positionRefused) {
        require(!r.merged && db == base, "a refused page writes nothing");
        // No restore is needed here: db has just been found equal to base.
        return 0;
    }
    require(r.merged, "the merge runs");
    checkMergedDatabase(db, tvBefore, radioBefore, r.counters);
    // An upper bound, not an equality, and tested just when the merge completed and channels were
    // in scope.
    if (r.merge.completed && run.options.scope == UpdateScope::TpAndChannels)
        require(r.counters.channelsAdded + r.counters.channelsExisting + r.counters.tvLeftOut +
                        r.counters.radioLeftOut <=
                    r.page.keptChannels,
                "each kept channel row is added, found or left out at most once");
    // Puts the static database back for the next input, which would otherwise start from this
    // run's channels.
    restoreUpdateBase(db, base);
    return 0;
}
