/*
 * Turns a DatabaseComparison into tab-separated text lines or compact JSON. The lines need both
 * databases, because removed items are described from the old one and added, changed and moved
 * ones from the new one. The JSON carries only slots, flags and field names, so it needs neither
 * database. Channel rows, also used for favourite entries, come from ChannelRowTexts, which keeps
 * its table of favourite numbers from one row to the next.
 */
#include "compare/comparison_text.h"

#include "base/cp1252.h"
#include "database/char_sets.h"
#include "text/labels.h"

#include <QJsonDocument>
#include <cstdio>

namespace teshhd {

using namespace layout;

std::string satelliteText(const Database& db, int k) {
    // A slot out of range gives an empty text, so the record is never read with a bad index.
    if (!Database::isSatSlot(k)) return {};
    ConstSatellite sat = db.satellite(k);
    // Built in Windows-1252, where the degree sign is one byte, then converted whole.
    return text::cp1252ToUtf8(sat.name() + " (" + text::positionText(sat.degrees()) + "\xB0" +
                              text::directionLetter(sat.westEastFlag()) + ")");
}

std::string transponderText(const Database& db, TpSlot slot) {
    if (!Database::isSatSlot(slot.sat) || !Database::isTpSlot(slot.tp)) return {};
    return text::transponderLine(db.transponder(slot.sat, slot.tp)) + "\t" +
           satelliteText(db, slot.sat);
}

ChannelRowTexts::ChannelRowTexts(const Database& db, bool decimal) : db_(db), decimal_(decimal) {}

ChannelRowTexts::~ChannelRowTexts() = default;

// The order of the push calls is the column order. Names are handled in Windows-1252 and converted
// to UTF-8 only when they are stored.
std::vector<std::string> ChannelRowTexts::columns(int c) {
    std::vector<std::string> out;
    out.reserve(kColumns);
    char id[16];
    // Pads to four digits, so slot 7 becomes "0007"; a longer number keeps all its digits, and 16
    // bytes hold any 32-bit int.
    std::snprintf(id, sizeof id, "%04d", c);
    out.emplace_back(id);
    // Favourite entries can name a slot that is out of range or not in use. Such a row keeps its
    // number and gets empty texts for the rest, so it has kColumns columns too.
    if (!Database::isChannelSlot(c) || !db_.isChannelUsed(c)) {
        out.resize(kColumns);
        return out;
    }
    ConstChannel ch = db_.channel(c);
    const int k = ch.satId(), t = ch.tpIndex();
    std::string name = ch.servicename();
    // A blank name is replaced by one with the service id, always in decimal whatever decimal_
    // says.
    if (text::trimmed(name).empty()) name = "NoName SID " + std::to_string(ch.serviceId());
    std::string tpLine, satName;
    // The satellite index is checked before any lookup with it. With a valid satellite but an
    // unused transponder, the satellite name is still shown and only the transponder text stays
    // empty.
    if (Database::isSatSlot(k)) {
        satName = text::cp1252ToUtf8(db_.satellite(k).name());
        if (db_.isTpUsed(k, t)) tpLine = text::transponderLine(db_.transponder(k, t));
    }
    out.emplace_back(ch.crypted() == 1 ? "$" : " ");
    out.emplace_back(ch.minage() != 0 ? "*" : " ");
    out.push_back(text::cp1252ToUtf8(name));
    out.push_back(text::cp1252ToUtf8(ch.provider()));
    out.push_back(std::move(tpLine));
    out.push_back(text::serviceIdText(ch.serviceId(), decimal_));
    out.push_back(text::pidText(ch.audiopid(), decimal_));
    out.push_back(text::pidText(ch.videopid(), decimal_));
    out.push_back(text::pidText(ch.txtpid(), decimal_));
    out.push_back(favourites(c));
    out.push_back(std::move(satName));
    out.emplace_back(ch.isRadio() ? "RA" : "TV");
    out.emplace_back(ch.providerCharSet() == charset::kNewChannelMark ? "1" : "0");
    // The stored index, written even when it names no transponder in use.
    out.push_back(std::to_string(t));
    return out;
}

std::string ChannelRowTexts::row(int c) {
    std::string out;
    for (const std::string& column : columns(c)) {
        out += column;
        out += '\t';
    }
    // Drops the tab after the last column. The text is never empty here, since columns() gives at
    // least the slot number.
    out.pop_back();
    return out;
}

// The first call walks all favourite lists once and fills a table for every channel slot; later
// calls only index it. Changes made to the database after that are not seen. The index is not
// checked here, so c must be a channel slot, which columns() ensures.
const std::string& ChannelRowTexts::favourites(int c) {
    if (!numbers_) {
        numbers_ = std::make_unique<std::vector<std::string>>(size_t(kMaxChannels));
        for (int n = 0; n < kFavouriteLists; ++n) {
            ConstChannelList list = db_.favourite(n);
            for (int i = 0, count = list.usedCount(); i < count; ++i) {
                const int e = list.entry(i);
                // Entries outside the channel range would index past the table.
                if (!Database::isChannelSlot(e)) continue;
                std::string& s = (*numbers_)[size_t(e)];
                // A channel in lists 1 and 3 gets "1, 3"; one entered twice in list 1 gets "1, 1".
                if (!s.empty()) s += ", ";
                s += std::to_string(n + 1);
            }
        }
    }
    return (*numbers_)[size_t(c)];
}

namespace {

// Takes the list number counted from 1, as FavouriteChanges holds it, while favourite() counts
// from 0.
std::string favouriteTitle(const Database& db, int list) {
    return "Fav " + std::to_string(list) + ":  [" +
           text::cp1252ToUtf8(db.favourite(list - 1).title()) + "]";
}

// Only removed slots belong to the old database, so only they go through oldText. Changed and
// moved items show their new state, without the old slot or the changed fields.
template <typename Slot, typename OldText, typename NewText>
void kindLines(std::vector<std::string>& out, const KindChanges<Slot>& changes,
               std::string_view kind, OldText&& oldText, NewText&& newText) {
    const std::string tag = std::string(kind) + " ";
    for (const Slot& s : changes.added)
        out.push_back("+ " + tag + newText(s));
    for (const Slot& s : changes.removed)
        out.push_back("- " + tag + oldText(s));
    for (const auto& c : changes.changed)
        out.push_back("~ " + tag + newText(c.newSlot));
    for (const auto& c : changes.moved)
        out.push_back("> " + tag + newText(c.newSlot));
}

// Compact JSON written in the order of the keys above; every value is a number, a boolean
// or one of the fixed ASCII field names, so nothing needs escaping.
class JsonWriter {
  public:
    // Moves the text out, so it must be the last call on a writer.
    std::string take() { return std::move(out_); }

    template <typename Slot> void kind(const char* name, const KindChanges<Slot>& c, ItemKind k) {
        key(name);
        out_ += '{';
        key("added");
        slotList(c.added);
        out_ += ',';
        key("removed");
        slotList(c.removed);
        out_ += ',';
        key("changed");
        changes(c.changed, k, true);
        out_ += ',';
        key("moved");
        changes(c.moved, k, false);
        out_ += '}';
    }

    void favourites(const std::vector<FavouriteChanges>& favs) {
        key("favourites");
        out_ += '[';
        for (size_t i = 0; i < favs.size(); ++i) {
            const FavouriteChanges& f = favs[i];
            if (i) out_ += ',';
            out_ += '{';
            key("list");
            out_ += std::to_string(f.list);
            out_ += ',';
            key("added");
            slotList(f.added);
            out_ += ',';
            key("removed");
            slotList(f.removed);
            out_ += ',';
            key("reordered");
            out_ += f.reordered ? "true" : "false";
            out_ += ',';
            key("title");
            out_ += f.title ? "true" : "false";
            out_ += '}';
        }
        out_ += ']';
    }

    // kind() and favourites() write no separators around themselves; the caller adds the outer
    // braces and commas with this.
    void raw(char c) { out_ += c; }

  private:
    void key(std::string_view k) {
        out_ += '"';
        out_ += k;
        out_ += "\":";
    }
    void slotValue(int s) { out_ += std::to_string(s); }
    // The overloads let slotList() and changes() serve every kind: a channel slot is written as
    // 12, a transponder slot as [3,17].
    void slotValue(TpSlot s) {
        out_ += '[';
        out_ += std::to_string(s.sat);
        out_ += ',';
        out_ += std::to_string(s.tp);
        out_ += ']';
    }
    template <typename Slot> void slotList(const std::vector<Slot>& v) {
        out_ += '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out_ += ',';
            slotValue(v[i]);
        }
        out_ += ']';
    }
    template <typename Slot>
    void changes(const std::vector<SlotChange<Slot>>& v, ItemKind k, bool withFields) {
        out_ += '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out_ += ',';
            out_ += '{';
            key("old");
            slotValue(v[i].oldSlot);
            out_ += ',';
            key("new");
            slotValue(v[i].newSlot);
            if (withFields) {
                out_ += ',';
                key("fields");
                out_ += '[';
                bool first = true;
                // For a transponder, fields 0x41 has bits 0 and 6 set and gives
                // "frequency","name".
                for (std::string_view name : fieldNames(k, v[i].fields)) {
                    if (!first) out_ += ',';
                    first = false;
                    out_ += '"';
                    out_ += name;
                    out_ += '"';
                }
                out_ += ']';
            }
            out_ += '}';
        }
        out_ += ']';
    }

    std::string out_;
};

} // namespace

std::vector<std::string> comparisonLines(const DatabaseComparison& diff, const Database& oldDb,
                                         const Database& newDb, bool decimal) {
    std::vector<std::string> out;
    {
        auto oldText = [&](int k) { return satelliteText(oldDb, k); };
        auto newText = [&](int k) { return satelliteText(newDb, k); };
        kindLines(out, diff.satellites, "sat", oldText, newText);
    }
    {
        auto oldText = [&](TpSlot s) { return transponderText(oldDb, s); };
        auto newText = [&](TpSlot s) { return transponderText(newDb, s); };
        kindLines(out, diff.transponders, "tp", oldText, newText);
    }
    // One object per side serves the channel and the favourite lines, so each favourite table is
    // built at most once.
    ChannelRowTexts oldRows(oldDb, decimal), newRows(newDb, decimal);
    {
        auto oldText = [&](int c) { return oldRows.row(c); };
        auto newText = [&](int c) { return newRows.row(c); };
        kindLines(out, diff.channels, "ch", oldText, newText);
    }
    // Entries that entered carry the new title and those that left the old one. A list can give
    // both a "~" and a ">" line, as the title and the order are compared separately.
    for (const FavouriteChanges& f : diff.favourites) {
        const std::string oldTitle = favouriteTitle(oldDb, f.list);
        const std::string newTitle = favouriteTitle(newDb, f.list);
        for (int c : f.added)
            out.push_back("+ fav " + newTitle + "\t" + newRows.row(c));
        for (int c : f.removed)
            out.push_back("- fav " + oldTitle + "\t" + oldRows.row(c));
        if (f.title) out.push_back("~ fav " + newTitle);
        if (f.reordered) out.push_back("> fav " + newTitle);
    }
    return out;
}

std::string comparisonJson(const DatabaseComparison& diff) {
    JsonWriter w;
    w.raw('{');
    w.kind("satellites", diff.satellites, ItemKind::Satellite);
    w.raw(',');
    w.kind("transponders", diff.transponders, ItemKind::Transponder);
    w.raw(',');
    w.kind("channels", diff.channels, ItemKind::Channel);
    w.raw(',');
    w.favourites(diff.favourites);
    w.raw('}');
    return w.take();
}

// Parses the compact text, so both forms share one layout. QJsonObject sorts its keys, so the
// written key order is lost here.
QJsonObject comparisonJsonObject(const DatabaseComparison& diff) {
    const std::string json = comparisonJson(diff);
    return QJsonDocument::fromJson(QByteArray(json.data(), qsizetype(json.size()))).object();
}

} // namespace teshhd
