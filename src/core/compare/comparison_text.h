// A comparison as text lines and as one JSON object.
#pragma once

#include "compare/comparison.h"

#include <QJsonObject>
#include <memory>
#include <string>
#include <vector>

namespace teshhd {

// One line per difference, UTF-8: "+", "-", "~" or ">" (added, removed, changed, moved), a
// blank, the kind ("sat", "tp", "ch", "fav"), a blank and the item's text. Satellites first,
// then transponders, channels and favourite lists; within a kind added, removed, changed,
// moved, each in the comparison's order. Removed items show the old database's text, the
// others the new one's.
//   sat: "Name (19.2°E)"
//   tp:  the transponder line, a TAB, the satellite's text
//   ch:  the 15 column texts of the channel's row joined by TABs (Id ... Id Tp), identifiers
//        in hexadecimal or, with `decimal`, in decimal
//   fav: "Fav N:  [title]"; for a channel that entered ("+") or left ("-") the list, a TAB
//        and the channel's row; "~" when the title changed, ">" when the order changed
std::vector<std::string> comparisonLines(const DatabaseComparison& diff, const Database& oldDb,
                                         const Database& newDb, bool decimal = false);

// The comparison as one JSON object, compact, keys in this order:
// {"satellites": {"added": [S...], "removed": [S...],
//                 "changed": [{"old": S, "new": S, "fields": [...]}], "moved": [{"old": S, "new":
//                 S}]},
//  "transponders": the same with [S, T] for each slot,
//  "channels": the same with channel slots,
//  "favourites": [{"list": N, "added": [C...], "removed": [C...], "reordered": b, "title": b}]}
std::string comparisonJson(const DatabaseComparison& diff);
QJsonObject comparisonJsonObject(const DatabaseComparison& diff);

// Item texts as the lines show them.
std::string satelliteText(const Database& db, int k);
std::string transponderText(const Database& db, TpSlot slot);

// The 15 column texts of a channel's row as the main list shows them (Id, Ca, L, Name,
// Provider, Transponder, S. ID, A. PID, V. PID, T. PID, Favoris, Satellite, ST, New, Id Tp),
// UTF-8. The favourite numbers of the database are indexed once, at the first row asked for.
// A slot not in use has its Id and empty texts.
class ChannelRowTexts {
  public:
    static constexpr int kColumns = 15;
    ChannelRowTexts(const Database& db, bool decimal);
    ~ChannelRowTexts();
    std::vector<std::string> columns(int c);
    // The columns joined by TABs.
    std::string row(int c);

  private:
    const std::string& favourites(int c);

    const Database& db_;
    bool decimal_;
    std::unique_ptr<std::vector<std::string>> numbers_; // per slot, built when first needed
};

} // namespace teshhd
