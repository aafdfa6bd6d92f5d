#include "update/page_extraction.h"

#include "base/cp1252.h"
#include "database/layout.h"
#include "update/html_page.h"
#include "update/web_text.h"

#include <cstdio>

namespace teshhd::update {

namespace {

using Node = HtmlPage::Node;

constexpr char Q = '"';

std::string trimmed(std::string_view s) {
    return std::string(trimWeb(s));
}

std::string quoted(std::string_view s) {
    return Q + xmlAttribute(s) + Q;
}

// Every CR LF of s replaced by `to`.
void replaceLineBreaks(std::string& s, char to) {
    if (s.find("\r\n") == std::string::npos) return;
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
            out.push_back(to);
            ++i;
        } else {
            out.push_back(s[i]);
        }
    }
    s = std::move(out);
}

// The visible text of a cell in Windows-1252.
std::string cellText(Node cell) {
    return text::utf8ToCp1252(HtmlPage::visibleText(cell));
}

// The first word of s (up to its first blank); s itself when it has none.
std::string firstWord(std::string s) {
    const size_t sp = s.find(' ');
    if (sp != std::string::npos) s.resize(sp);
    return s;
}

// The digits that follow `word` in s (after blanks and a colon); empty when there are none.
std::string numberAfter(std::string_view s, std::string_view word) {
    size_t i = s.find(word);
    if (i == std::string_view::npos) return {};
    i += word.size();
    while (i < s.size() && (uint8_t(s[i]) <= 0x20 || uint8_t(s[i]) == 0xA0 || s[i] == ':'))
        ++i;
    size_t j = i;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9')
        ++j;
    return std::string(s.substr(i, j - i));
}

// Channel rows: cells collected into the semicolon text, by position on the row.
bool isCollectedChannelPosition(int p) {
    return p == 1 || p == 2 || (p >= 5 && p <= 12);
}
bool isCollectedTransponderPosition(int p) {
    return p == 2 || p == 3 || (p >= 8 && p <= 11);
}

// The XML parts of a transponder line for a polarisation and a standard text.
std::string polarisationPart(std::string_view text) {
    const std::string p = lowerWeb(trimWeb(text));
    if (p == "h") return "  pol = " + quoted("0");
    if (p == "v") return "  pol= " + quoted("1");
    if (p == "l") return "  pol= " + quoted("2");
    if (p == "r") return "  pol= " + quoted("3");
    return {};
}
std::string standardPart(std::string_view text) {
    const std::string s = lowerWeb(trimWeb(text));
    if (s == "dvb-s") return "  std= " + quoted("DVB-S");
    if (s == "dvb-s2") return "  std= " + quoted("DVB-S2");
    return {};
}

// What the first walk over the page learns of each table, in document order.
struct TableMark {
    Node node;
    long element;           // the table's index among the page's elements
    bool frequency = false; // it, or a table inside it, is a frequency table
    bool channels = false;  // it, or a table inside it, is a channel table or holds a channel link
    bool summary = false;   // the stream summary that follows a transponder (current layout)
    bool excluded = false;  // IP streams or DAB services: never channels of the receiver
};

struct PageOutline {
    std::vector<TableMark> tables;
    Node title = nullptr; // the first title element
    long elements = 0;
};

// One walk over every element: the tables with what their content holds. The marks of a
// table inside another count for the outer one too (its markup holds them), except those of
// excluded tables.
PageOutline outline(const HtmlPage& page) {
    PageOutline o;
    std::vector<size_t> open; // the tables whose content is being walked, innermost last
    HtmlPage::walk(
        page.document(),
        [&](Node e) {
            const long index = o.elements++;
            if (HtmlPage::isTable(e)) {
                TableMark t{e, index};
                const bool frq = HtmlPage::hasClassToken(e, "frq");
                t.summary = frq && HtmlPage::hasClassToken(e, "kos-stream-summary");
                t.excluded = HtmlPage::hasClassToken(e, "kos-ip-table") ||
                             HtmlPage::hasClassToken(e, "kos-dab-table");
                t.frequency = frq && !t.summary && !t.excluded;
                t.channels = !t.excluded && HtmlPage::hasClassToken(e, "kos-channel-table");
                open.push_back(o.tables.size());
                o.tables.push_back(t);
            } else if (!o.title && HtmlPage::isTag(e, "title")) {
                o.title = e;
            } else if (!open.empty() && HtmlPage::isTag(e, "a") &&
                       HtmlPage::hasClassToken(e, "A3") && HtmlPage::hasAttribute(e, "title")) {
                o.tables[open.back()].channels = true;
            }
        },
        [&](Node e) {
            if (!HtmlPage::isTable(e)) return;
            const TableMark t = o.tables[open.back()];
            open.pop_back();
            if (open.empty() || t.excluded) return;
            o.tables[open.back()].frequency = o.tables[open.back()].frequency || t.frequency;
            o.tables[open.back()].channels = o.tables[open.back()].channels || t.channels;
        });
    return o;
}

class Extractor {
  public:
    Extractor(const SatelliteTexts& sat, DownloadType type, const PassHooks& hooks)
        : sat_(sat), type_(type), hooks_(hooks) {}

    PageExtraction run(const HtmlPage& page, QDate today) {
        const PageOutline o = outline(page);

        // Title line of the semicolon text.
        const std::string title =
            o.title ? text::utf8ToCp1252(HtmlPage::titleText(o.title)) : std::string();
        const size_t all = title.find("- All");
        const std::string part =
            all == std::string::npos ? std::string() : trimmed(title.substr(0, all));
        out_.mParse.push_back("Title: " + part);
        out_.mParse.push_back(" ");

        char date[16];
        std::snprintf(date, sizeof date, "%02d/%02d/%04d", today.month() % 100, today.day() % 100,
                      today.year() % 10000);
        out_.mXML.push_back("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>");
        out_.mXML.push_back(" ");
        out_.mXML.push_back(std::string("<!-- Created by TESH HD v4.08 - ") + " " + date);
        out_.mXML.push_back("Do not edit or change line, please.-->");
        out_.mXML.push_back(" ");
        out_.mXML.push_back("<zap name=" + quoted(sat_.name) + " flags=" + quoted("1") +
                            " position=" + quoted(sat_.key) + ">");

        for (const TableMark& t : o.tables) {
            if (stopped_) break;
            hooks_.report(t.element, o.elements);
            if (t.excluded) continue;
            if (t.summary) {
                streamSummary(t.node);
            } else if (t.frequency) {
                flushPendingTransponder();
                if (frequencyTableMet_) out_.mXML.push_back("</tr>");
                frequencyTableMet_ = true;
                const bool current = HtmlPage::hasClassToken(t.node, "kos-frequency-header");
                for (Node row : HtmlPage::rows(t.node)) {
                    if (stopped_) break;
                    const std::vector<Node> cells = HtmlPage::cells(row);
                    if (current && cells.size() == 11)
                        currentTransponderRow(cells);
                    else
                        transponderRow(cells);
                }
            } else if (t.channels) {
                flushPendingTransponder();
                const bool current = HtmlPage::hasClassToken(t.node, "kos-channel-table");
                for (Node row : HtmlPage::rows(t.node)) {
                    if (out_.channelsCut) break;
                    const std::vector<Node> cells = HtmlPage::cells(row);
                    channelRow(cells, current && cells.size() == 13);
                }
            }
        }
        flushPendingTransponder();
        hooks_.report(o.elements, o.elements);

        out_.mXML.push_back("    </tr>");
        out_.mXML.push_back("</zap>");
        return std::move(out_);
    }

  private:
    void warn(Message m) { hooks_.send(Finding{FindingKind::Warning, std::move(m), {}}); }

    // A row that gives a transponder entry: false when the page holds more transponders than
    // a satellite can, which ends the reading of the page.
    bool roomForTransponder() {
        if (transponderRows_ < layout::kMaxTransponders) return true;
        out_.transpondersCut = true;
        stopped_ = true;
        warn(Message("The page lists more than %d transponders; the rest of the page was not read.",
                     {std::to_string(layout::kMaxTransponders)}));
        return false;
    }

    void notePosition(Node cell) {
        const std::string text = text::cp1252ToUtf8(trimWeb(cellText(cell)));
        if (text.empty()) return;
        for (const std::string& p : out_.positions)
            if (p == text) return;
        out_.positions.push_back(text);
    }

    void addTransponder(TpEntry entry) {
        ChannelGroup group;
        group.title = "TP: " + entry.frq + "-" + entry.pol + "-" + entry.rate + " " + entry.fec;
        out_.eTp.push_back(std::move(entry));
        out_.eList.push_back(std::move(group));
    }

    // A transponder row of the older layout: 13 cells, the ids in the row.
    void transponderRow(const std::vector<Node>& cells) {
        const int count = int(cells.size());
        // A row whose frequency (cut at its first ".") is not a whole number, such as the
        // header row, gives no entry: its texts would stop the merge of the whole satellite.
        bool isTransponder = false;
        std::string frequencyText;
        if (count > 2) {
            frequencyText = cellText(cells[2]);
            const std::string_view f = frequencyText;
            isTransponder = isWholeNumber(trimWeb(f.substr(0, f.find('.'))));
        }
        if (isTransponder) {
            if (!roomForTransponder()) return;
            notePosition(cells[0]);
        }
        std::string collected;
        std::string line;
        TpEntry entry;
        for (int k = 0; k < count; ++k) {
            const int col = k;
            const bool collect = isCollectedTransponderPosition(k);
            const bool process = col == 1 || col == 2 || col == 3 || (col >= 6 && col <= 8) ||
                                 col == 10 || col == 11;
            if (!collect && !process) continue;
            std::string w = col == 1   ? std::string()
                            : col == 2 ? std::move(frequencyText)
                                       : cellText(cells[size_t(k)]);
            switch (col) {
            case 1:
                if (isTransponder) entry.ordinal = std::to_string(++transponderRows_);
                break;
            case 2:
                if (w.find('.') != std::string::npos) w = trimmed(w.substr(0, w.find('.')));
                line = "    <tr frq=" + quoted(trimWeb(w));
                entry.frq = trimmed(w);
                break;
            case 3:
                line += polarisationPart(w);
                entry.pol = upperWeb(w);
                break;
            case 6:
                line += standardPart(w);
                entry.standard = upperWeb(w);
                break;
            case 7:
                line += "  mod= " + quoted(trimWeb(w));
                entry.mod = upperWeb(w);
                break;
            case 8: {
                std::string rate = "0", fec = "NONE";
                if (!w.empty()) {
                    const size_t sp = w.find(' ');
                    rate = sp == std::string::npos ? std::string() : trimmed(w.substr(0, sp));
                    fec = sp == std::string::npos ? trimmed(w) : trimmed(w.substr(sp));
                    for (char& c : w)
                        if (c == ' ') c = ';';
                    line += " rate= " + quoted(rate) + " fec= " + quoted(fec);
                    if (fec.empty()) fec = "NONE";
                }
                entry.rate = rate;
                entry.fec = fec;
                break;
            }
            case 10: {
                std::string onid = "0";
                if (!w.empty()) {
                    const size_t c = w.find(':');
                    onid = trimmed(c == std::string::npos ? std::string_view(w)
                                                          : std::string_view(w).substr(c + 1));
                    line += " onid=" + quoted(onid);
                }
                entry.onid = onid;
                break;
            }
            case 11: {
                std::string tpId = "0";
                if (!w.empty()) {
                    const size_t c = w.find(':');
                    tpId = trimmed(c == std::string::npos ? std::string_view(w)
                                                          : std::string_view(w).substr(c + 1));
                    line += " tpId=" + quoted(tpId) + ">";
                    if (isTransponder) out_.mXML.push_back(line);
                }
                entry.tpId = tpId;
                break;
            }
            default:
                break;
            }
            if (collect) collected += trimmed(w) + ";";
        }
        if (isTransponder) addTransponder(std::move(entry));
        if (!collected.empty()) out_.mParse.push_back(collected.substr(0, collected.size() - 1));
    }

    // A transponder row of the current layout: 11 cells (position, satellite, frequency with
    // polarisation, number, beam, standard, modulation, symbol rate, FEC, nothing, date). Its
    // ids come from the stream summary that follows, so its XML and semicolon lines wait for it.
    void currentTransponderRow(const std::vector<Node>& cells) {
        std::string frequencyAndPol = cellText(cells[2]);
        replaceLineBreaks(frequencyAndPol, ' ');
        const std::string_view fp = trimWeb(frequencyAndPol);
        size_t blank = 0;
        while (blank < fp.size() && uint8_t(fp[blank]) > 0x20 && uint8_t(fp[blank]) != 0xA0)
            ++blank;
        const std::string_view frequency = fp.substr(0, blank);
        const std::string pol = trimmed(fp.substr(blank));
        const std::string frq = trimmed(frequency.substr(0, frequency.find('.')));
        const std::string standard = trimmed(cellText(cells[5]));
        const std::string mod = trimmed(cellText(cells[6]));
        const std::string rate = trimmed(cellText(cells[7]));
        const std::string fec = trimmed(cellText(cells[8]));
        const std::string collected = frq + ";" + pol + ";" + rate + ";" + fec;
        if (!isWholeNumber(frq)) {
            out_.mParse.push_back(collected);
            return;
        }
        if (!roomForTransponder()) return;
        notePosition(cells[0]);

        TpEntry entry;
        entry.ordinal = std::to_string(++transponderRows_);
        entry.frq = frq;
        entry.pol = upperWeb(pol);
        entry.standard = upperWeb(standard);
        entry.mod = upperWeb(mod);
        entry.rate = rate.empty() ? "0" : rate;
        entry.fec = fec.empty() ? "NONE" : fec;
        std::string line = "    <tr frq=" + quoted(frq) + polarisationPart(pol) +
                           standardPart(standard) + "  mod= " + quoted(mod);
        if (!rate.empty()) line += " rate= " + quoted(rate) + " fec= " + quoted(fec);
        addTransponder(std::move(entry));
        pending_ =
            PendingTransponder{true, out_.eTp.size() - 1, std::move(line), collected, {}, {}};
    }

    // The stream summary of the current layout: "NID 2 - TSID 2045" (either part may be
    // missing) gives the ids of the transponder row before it.
    void streamSummary(Node table) {
        if (!pending_.active) return;
        std::string ids;
        bool found = false;
        for (Node row : HtmlPage::rows(table)) {
            for (Node cell : HtmlPage::cells(row)) {
                if (!HtmlPage::hasClassToken(cell, "stream-nidtid")) continue;
                ids = cellText(cell);
                found = true;
                break;
            }
            if (found) break;
        }
        pending_.nid = numberAfter(ids, "NID");
        pending_.tsid = numberAfter(ids, "TSID");
        TpEntry& entry = out_.eTp[pending_.entry];
        entry.onid = pending_.nid.empty() ? "0" : pending_.nid;
        entry.tpId = pending_.tsid.empty() ? "0" : pending_.tsid;
        flushPendingTransponder();
    }

    // Writes the lines of a current-layout transponder row: the XML line only when it has a
    // stream id, as a row of the older layout without TID writes none.
    void flushPendingTransponder() {
        if (!pending_.active) return;
        std::string& line = pending_.line;
        if (!pending_.nid.empty()) line += " onid=" + quoted(pending_.nid);
        if (!pending_.tsid.empty()) {
            line += " tpId=" + quoted(pending_.tsid) + ">";
            out_.mXML.push_back(std::move(line));
        }
        out_.mParse.push_back(pending_.collected + ";" + pending_.nid + ";" + pending_.tsid);
        pending_ = {};
    }

    bool keeps(std::string_view type) const {
        switch (type_) {
        case DownloadType::Tv:
            return type == "TV";
        case DownloadType::Radio:
            return type == "RA";
        case DownloadType::TvAndRadios:
            return type != "DT";
        }
        return false;
    }

    // The type of a channel row from its icon cell: "TV", "RA" or "DT" (a data service).
    static std::string typeOf(Node cell, bool current) {
        if (current) {
            const unsigned has =
                HtmlPage::markupHas(cell, {"tv.gif", "zap.gif", "audio.png", "radio.gif"});
            return (has & 12) ? "RA" : (has & 3) ? "TV" : "DT";
        }
        const unsigned has = HtmlPage::markupHas(cell, {"tv.gif", "zap.gif", "radio.gif"});
        std::string type = "DT";
        if (has & 1) type = "TV";
        if (has & 2) type = "TV";
        if (has & 4) type = "RA";
        return type;
    }

    // A channel row: 14 cells in the older layout (11 and 12 without country and genre); 13
    // in the current one, whose cells hold the fields of the next column of the older layout.
    void channelRow(const std::vector<Node>& cells, bool current) {
        const int count = int(cells.size());
        const int shift = current ? 1 : 0;
        const int virtualCount = count + shift;
        std::string collected(7, ' ');
        std::string line;
        ChannelEntry* entry = nullptr;
        std::string scramble, name, sid, vid, aud, prov, lng, caID, pcr, videoFormat, pmt, type;
        for (int k = 0; k < count; ++k) {
            const int position = k + shift;
            const int col = virtualCount < 13 && position >= 3 ? position + 2 : position;
            const bool collect = isCollectedChannelPosition(position);
            const bool process = col >= 1 && col <= 12 && col != 3 && col != 4;
            if (!collect && !process) continue;
            const Node cell = cells[size_t(k)];
            std::string w = cellText(cell);
            std::string firstLine;
            if (current && col == 9) firstLine = w.substr(0, w.find("\r\n"));
            if (col != 6) replaceLineBreaks(w, ' ');
            switch (col) {
            case 1: {
                type = typeOf(cell, current);
                w = type;
                if (!keeps(type)) {
                    line.clear();
                    if (!collected.empty())
                        out_.mParse.push_back(collected.substr(0, collected.size() - 1));
                    return;
                }
                if (!out_.eList.empty()) {
                    if (out_.keptChannels >= layout::kMaxChannels) {
                        out_.channelsCut = true;
                        warn(Message("The page lists more than %d channels; the channel rows "
                                     "after that were not read.",
                                     {std::to_string(layout::kMaxChannels)}));
                        return;
                    }
                    ChannelGroup& group = out_.eList.back();
                    group.entries.emplace_back();
                    entry = &group.entries.back();
                    entry->ordinal = std::to_string(out_.keptChannels++);
                }
                line = "         <chan type=" + quoted(type);
                break;
            }
            case 2:
                name = trimmed(w);
                line += " name=" + quoted(name);
                break;
            case 5:
                if (w.size() >= 34) w = w.substr(0, 30) + "..";
                prov = trimmed(w);
                line += " Prov=" + quoted(prov);
                break;
            case 6:
                if (HtmlPage::markupHas(cell, {"Clear"})) {
                    line += " scr=" + quoted("0") + " caID=" + quoted("");
                    scramble.assign(1, ' ');
                    caID.clear();
                } else {
                    replaceLineBreaks(w, ',');
                    caID = trimmed(w);
                    line += " scr=" + quoted("1") + " caID=" + quoted(caID);
                    scramble.assign(1, '$');
                }
                break;
            case 7:
                sid = trimmed(w);
                line += " sid=" + quoted(sid);
                break;
            case 8:
                line += " vid=" + quoted(trimWeb(w));
                if (w.size() >= 5) w.resize(4);
                if (trimWeb(w).empty()) w = "0000";
                vid = trimmed(w);
                videoFormat = HtmlPage::markupHas(cell, {"/hd.gif"}) ? "HD" : "SD";
                break;
            case 9: {
                std::string audio, language;
                if (current)
                    currentAudio(cell, firstLine, audio, language);
                else
                    olderAudio(w, audio, language);
                line += " aud=" + quoted(audio) + " lng=" + quoted(language);
                if (audio.size() >= 5) audio.resize(4);
                if (audio.empty()) audio = "0000";
                aud = audio;
                lng = upperWeb(language);
                break;
            }
            case 10:
                pmt = trimmed(w);
                line += " pmt=" + quoted(pmt);
                break;
            case 11:
                if (trimWeb(w).empty()) w = "0000";
                pcr = trimmed(w);
                line += " pcr=" + quoted(pcr);
                break;
            case 12: {
                if (trimWeb(w).empty()) w = "0000";
                const std::string txt = trimmed(w);
                line += " txt=" + quoted(txt) + "/>";
                out_.mXML.push_back(line);
                if (entry) {
                    entry->complete = true;
                    entry->type = type;
                    entry->scramble = scramble;
                    entry->name = name;
                    entry->sid = sid;
                    entry->vid = vid;
                    entry->aud = aud;
                    entry->Prov = prov;
                    entry->lng = lng;
                    entry->caID = caID;
                    entry->pcr = pcr;
                    entry->videoFormat = videoFormat;
                    entry->pmt = pmt;
                    entry->txt = txt;
                }
                break;
            }
            default:
                break;
            }
            if (collect) collected += trimmed(w) + ";";
        }
        if (!collected.empty()) out_.mParse.push_back(collected.substr(0, collected.size() - 1));
    }

    // The audio cell of the older layout: the PID before the first blank, the language after.
    static void olderAudio(const std::string& w, std::string& audio, std::string& language) {
        audio = trimmed(w);
        language.clear();
        const size_t sp = w.find(' ');
        if (sp == std::string::npos) return;
        audio = trimmed(w.substr(0, sp));
        language = firstWord(trimmed(w.substr(sp)));
        if (language.empty()) language = "UND";
        normaliseLanguage(language);
    }

    // The audio cell of the current layout: one PID per line, the first the main one; its
    // language is the `font` element on its line (a word such as "nar" may come before it),
    // or else the word after the PID.
    static void currentAudio(Node cell, const std::string& firstLine, std::string& audio,
                             std::string& language) {
        olderAudio(firstLine, audio, language);
        const std::string font =
            firstWord(trimmed(text::utf8ToCp1252(HtmlPage::firstLineElementText(cell, "font"))));
        if (font.empty()) return;
        language = font;
        normaliseLanguage(language);
    }

    static void normaliseLanguage(std::string& language) {
        if (equalsNoCaseAscii(language, "esp"))
            language = "spa";
        else if (equalsNoCaseAscii(language, "fra"))
            language = "fre";
    }

    // A current-layout transponder row waiting for the ids of its stream summary.
    struct PendingTransponder {
        bool active = false;
        size_t entry = 0;      // its index in eTp
        std::string line;      // the XML line so far
        std::string collected; // its semicolon line so far
        std::string nid, tsid; // digits, empty when the summary gives none
    };

    const SatelliteTexts& sat_;
    DownloadType type_;
    const PassHooks& hooks_;
    PageExtraction out_;
    PendingTransponder pending_;
    bool frequencyTableMet_ = false;
    bool stopped_ = false;
    int transponderRows_ = 0;
};

} // namespace

PageExtraction extractPage(const HtmlPage& page, const SatelliteTexts& sat, DownloadType type,
                           QDate today, const PassHooks& hooks) {
    return Extractor(sat, type, hooks).run(page, today);
}

PageExtraction extractPage(std::string_view utf8Page, const SatelliteTexts& sat, DownloadType type,
                           QDate today, const PassHooks& hooks) {
    HtmlPage page(utf8Page);
    return extractPage(page, sat, type, today, hooks);
}

} // namespace teshhd::update
