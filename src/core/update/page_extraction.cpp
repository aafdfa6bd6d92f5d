#include "update/page_extraction.h"

#include "base/cp1252.h"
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

bool contains(std::string_view hay, std::string_view needle) {
    return hay.find(needle) != std::string_view::npos;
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

bool hasTypeIcon(std::string_view markup) {
    return contains(markup, "tv.gif") || contains(markup, "zap.gif") ||
           contains(markup, "radio.gif");
}

// Channel rows: cells collected into the semicolon text, by position on the row.
bool isCollectedChannelPosition(int p) {
    return p == 1 || p == 2 || (p >= 5 && p <= 12);
}
bool isCollectedTransponderPosition(int p) {
    return p == 2 || p == 3 || (p >= 8 && p <= 11);
}

class Extractor {
  public:
    Extractor(const SatelliteTexts& sat, DownloadType type) : sat_(sat), type_(type) {}

    PageExtraction run(const HtmlPage& page, QDate today, const PassHooks& hooks) {
        // Title line of the semicolon text.
        std::string title = text::utf8ToCp1252(page.title());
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

        // Marks for the table tests, summed so that a table's subtree is one subtraction.
        const auto& elements = page.elements();
        const size_t n = elements.size();
        std::vector<int> frqTables(n + 1, 0), a3Links(n + 1, 0);
        for (size_t i = 0; i < n; ++i) {
            Node e = elements[i].node;
            const bool frq = HtmlPage::isTag(e, "table") && HtmlPage::hasClassToken(e, "frq");
            const bool a3 = HtmlPage::isTag(e, "a") && HtmlPage::hasClassToken(e, "A3") &&
                            HtmlPage::hasAttribute(e, "title");
            frqTables[i + 1] = frqTables[i] + (frq ? 1 : 0);
            a3Links[i + 1] = a3Links[i] + (a3 ? 1 : 0);
        }

        for (size_t i = 0; i < n; ++i) {
            hooks.report(long(i), long(n));
            Node e = elements[i].node;
            if (!HtmlPage::isTag(e, "table")) continue;
            const size_t end = size_t(elements[i].end);
            const bool frequency = frqTables[end] - frqTables[i] > 0;
            const bool channels = a3Links[end] - a3Links[i] > 0;
            if (frequency) {
                if (frequencyTableMet_) out_.mXML.push_back("</tr>");
                frequencyTableMet_ = true;
                for (Node row : HtmlPage::rows(e))
                    transponderRow(HtmlPage::cells(row));
            } else if (channels) {
                for (Node row : HtmlPage::rows(e))
                    channelRow(HtmlPage::cells(row));
            }
        }
        hooks.report(long(n), long(n));

        out_.mXML.push_back("    </tr>");
        out_.mXML.push_back("</zap>");
        return std::move(out_);
    }

  private:
    void transponderRow(const std::vector<Node>& cells) {
        const int count = int(cells.size());
        // A row whose frequency (cut at its first ".") is not a whole number, such as the
        // header row, gives no entry: its texts would stop the merge of the whole satellite.
        bool isTransponder = false;
        if (count > 2) {
            std::string f = cellText(cells[2]);
            isTransponder = isWholeNumber(trimWeb(std::string_view(f).substr(0, f.find('.'))));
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
            std::string w = col == 1 && !collect ? std::string() : cellText(cells[size_t(k)]);
            switch (col) {
            case 1:
                if (isTransponder) entry.ordinal = std::to_string(++transponderRows_);
                break;
            case 2:
                if (w.find('.') != std::string::npos) w = trimmed(w.substr(0, w.find('.')));
                line = "    <tr frq=" + quoted(trimWeb(w));
                entry.frq = trimmed(w);
                break;
            case 3: {
                const std::string p = lowerWeb(trimWeb(w));
                if (p == "h")
                    line += "  pol = " + quoted("0");
                else if (p == "v")
                    line += "  pol= " + quoted("1");
                else if (p == "l")
                    line += "  pol= " + quoted("2");
                else if (p == "r")
                    line += "  pol= " + quoted("3");
                entry.pol = upperWeb(w);
                break;
            }
            case 6: {
                const std::string s = lowerWeb(trimWeb(w));
                if (s == "dvb-s")
                    line += "  std= " + quoted("DVB-S");
                else if (s == "dvb-s2")
                    line += "  std= " + quoted("DVB-S2");
                entry.standard = upperWeb(w);
                break;
            }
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
        if (isTransponder) {
            ChannelGroup group;
            group.title = "TP: " + entry.frq + "-" + entry.pol + "-" + entry.rate + " " + entry.fec;
            out_.eTp.push_back(std::move(entry));
            out_.eList.push_back(std::move(group));
        }
        if (!collected.empty()) out_.mParse.push_back(collected.substr(0, collected.size() - 1));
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

    void channelRow(const std::vector<Node>& cells) {
        const int count = int(cells.size());
        // The current layout puts the type icon in the first cell: its cells hold the fields
        // of the next position of the older layout.
        const int shift = count > 0 && hasTypeIcon(HtmlPage::markup(cells[0])) ? 1 : 0;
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
            if (col != 6) replaceLineBreaks(w, ' ');
            switch (col) {
            case 1: {
                const std::string html = HtmlPage::markup(cell);
                type = "DT";
                if (contains(html, "tv.gif")) type = "TV";
                if (contains(html, "zap.gif")) type = "TV";
                if (contains(html, "radio.gif")) type = "RA";
                w = type;
                if (!keeps(type)) {
                    line.clear();
                    if (!collected.empty())
                        out_.mParse.push_back(collected.substr(0, collected.size() - 1));
                    return;
                }
                line = "         <chan type=" + quoted(type);
                if (!out_.eList.empty()) {
                    ChannelGroup& group = out_.eList.back();
                    group.entries.emplace_back();
                    entry = &group.entries.back();
                    entry->ordinal = std::to_string(out_.keptChannels++);
                }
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
                if (contains(HtmlPage::markup(cell), "Clear")) {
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
                videoFormat = contains(HtmlPage::markup(cell), "/hd.gif") ? "HD" : "SD";
                break;
            case 9: {
                std::string audio = trimmed(w), language;
                const size_t sp = w.find(' ');
                if (sp != std::string::npos) {
                    audio = trimmed(w.substr(0, sp));
                    language = trimmed(w.substr(sp));
                    if (language.find(' ') != std::string::npos)
                        language.resize(language.find(' '));
                    if (language.empty()) language = "UND";
                    if (equalsNoCaseAscii(language, "esp"))
                        language = "spa";
                    else if (equalsNoCaseAscii(language, "fra"))
                        language = "fre";
                }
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

    const SatelliteTexts& sat_;
    DownloadType type_;
    PageExtraction out_;
    bool frequencyTableMet_ = false;
    int transponderRows_ = 0;
};

} // namespace

PageExtraction extractPage(const HtmlPage& page, const SatelliteTexts& sat, DownloadType type,
                           QDate today, const PassHooks& hooks) {
    return Extractor(sat, type).run(page, today, hooks);
}

PageExtraction extractPage(std::string_view utf8Page, const SatelliteTexts& sat, DownloadType type,
                           QDate today, const PassHooks& hooks) {
    HtmlPage page(utf8Page);
    return extractPage(page, sat, type, today, hooks);
}

} // namespace teshhd::update
