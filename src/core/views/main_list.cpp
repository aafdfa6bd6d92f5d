/*
 * Turns the channels of the database into titled groups of rows, with the flags for the controls
 * around the list. A Builder serves one request: run() settles the modes that need no walk by
 * satellite, createGroups() lays out groups known beforehand, visit() sends channels to groups by
 * position, and finish() drops empty groups in some modes and sets the collapse state. Group
 * positions must therefore not change before finish(). Row texts come from one RowFiller, whose
 * renames leave with the result.
 */
#include "views/main_list.h"

#include "base/cp1252.h"
#include "text/labels.h"
#include "views/channel_buckets.h"
#include "views/fill_item.h"
#include "views/working_lists.h"

#include <optional>
#include <unordered_map>

namespace teshhd {

const std::array<const char*, ColumnCount> kColumnCaptions = {
    "Id",     "Ca",     "L",       "Name",      "Provider", "Transponder", "S. ID", "A. PID",
    "V. PID", "T. PID", "Favoris", "Satellite", "ST",       "New",         "Id Tp"};

// The gaps matter: 1, 2 and 13 are no modes and give nullopt, so a stored or typed number can be
// tested before it is cast.
std::optional<DisplayMode> displayModeOf(int number) {
    if (number == 100 || number == 0 || (number >= 3 && number <= 12) || number == 14 ||
        number == 15)
        return DisplayMode(number);
    return std::nullopt;
}

namespace {

// A character's position here is its group number in mode 10, so createGroups() and visit() must
// both use this string.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ.1234567890";
// Ordered so that 3 * polarisation + direction is the position: 2 and 1 give 7, "LFT/WEST".
constexpr std::array<const char*, 12> kPolGroups = {"HOR/NONE", "HOR/WEST", "HOR/EAST", "VER/NONE",
                                                    "VER/WEST", "VER/EAST", "LFT/NONE", "LFT/WEST",
                                                    "LFT/EAST", "RGT/NONE", "RGT/WEST", "RGT/EAST"};

bool passesPage(ChannelPage page, const ConstChannel& ch) {
    if (page == ChannelPage::Tv) return !ch.isRadio();
    if (page == ChannelPage::Radio) return ch.isRadio();
    return true;
}

// Group index by title, the first of equal titles winning.
using GroupIndex = std::unordered_map<std::string, int>;

// Good for one run(), which moves the result out. It keeps references to the database and the
// view, so both must outlive it.
class Builder {
  public:
    // satChoice 0 becomes s_ = -1, which stands for all satellites; choice k+1 becomes slot k.
    Builder(const Database& db, const ViewState& view, DisplayMode mode)
        : db_(db), view_(view), mode_(int(mode)), s_(view.satChoice - 1), decimal_(view.decimal) {
        out_.mode = mode;
    }

    MainList run() {
        out_.searchVisible = mode_ == 12;
        out_.dragEnabled = mode_ != 14;
        if (mode_ == 15) return std::move(out_);
        // A chosen slot that is not in use ends the build without groups, also in modes 100 and
        // 14, which otherwise ignore the choice. No filler exists yet, so there are no renames
        // either.
        if (s_ >= 0 && !db_.isSatUsed(s_)) return finish(false);
        if (mode_ == 14) {
            filler_.emplace(db_, decimal_);
            favourites();
            return finish(true);
        }
        filler_.emplace(db_, decimal_);
        if (mode_ == 3) out_.transponderPickerVisible = true;
        ChannelBuckets buckets(db_);
        if (mode_ == 100) {
            // The reference stays valid because this mode adds no second group.
            Group& g = addGroup("Global list - All satellites");
            g.rows.reserve(buckets.all.size()); // one allocation: growing a large list costs more
            for (int c : buckets.all) {
                ConstChannel ch = db_.channel(c);
                if (passesPage(view_.page, ch) && hasRowReferences(db_, c))
                    addRow(g, ch.satId(), c);
            }
            return finish(true);
        }
        createGroups();
        for (int k : satelliteRange()) {
            // In these modes the satellite's group must be added before its channels are visited,
            // since visit() appends to the last group.
            if (mode_ == 0 || mode_ == 3)
                addGroup(text::cp1252ToUtf8(db_.satellite(k).name()))
                    .rows.reserve(buckets.bySatellite[size_t(k)].size());
            for (int c : buckets.bySatellite[size_t(k)])
                visit(k, c);
        }
        return finish(true);
    }

  private:
    std::vector<int> satelliteRange() const {
        std::vector<int> range;
        if (s_ >= 0) {
            range.push_back(s_);
        } else {
            db_.scanSatelliteRange([&](int k, bool used) {
                if (used) range.push_back(k);
            });
        }
        return range;
    }

    // The returned reference holds until the next addGroup(), which may reallocate the vector.
    Group& addGroup(std::string title) {
        out_.groups.push_back(Group{std::move(title), {}});
        return out_.groups.back();
    }

    // The row is appended before it is filled and FillItem()'s result is not looked at, so callers
    // check the slots first; a refused channel would leave an empty row with channel -1.
    void addRow(Group& g, int k, int c) {
        g.rows.emplace_back();
        filler_->FillItem(g.rows.back(), k, c);
    }
    void addRow(int groupIndex, int k, int c) { addRow(out_.groups[size_t(groupIndex)], k, c); }

    // Keys stay in Windows-1252 while titles become UTF-8. With equal keys the first group gets
    // the rows; the later one stays empty and finish() removes it.
    void indexed(const std::vector<std::string>& titles, bool upperKeys) {
        for (const std::string& t : titles) {
            index_.try_emplace(upperKeys ? text::upperCp1252(t) : t, int(out_.groups.size()));
            addGroup(text::cp1252ToUtf8(t));
        }
    }
    int lookup(const std::string& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? -1 : it->second;
    }

    // Groups are created in the order visit() counts them, so a change of order here has to be
    // matched there. Modes 0 and 3 get theirs in run().
    void createGroups() {
        switch (mode_) {
        case 4:
            for (const auto& st : text::kServiceTypes)
                addGroup(std::string(st.label));
            addGroup("UNKNOWN");
            break;
        case 5:
            indexed(FillProv(db_).grouping, true);
            break;
        case 6:
            indexed(FillCAS(db_), false);
            break;
        case 7:
            addGroup(view_.page == ChannelPage::Tv      ? "Free To Air (TV)"
                     : view_.page == ChannelPage::Radio ? "Free To Air (Radio)"
                                                        : "Free To Air (TV+Radio)");
            break;
        case 8:
            addGroup("Locked Channels");
            break;
        case 9:
            indexed(FillLang(), false);
            break;
        case 10:
            for (char letter : kAlphabet)
                addGroup(std::string("Letter ") + letter);
            addGroup("???");
            break;
        case 11:
            for (const char* title : kPolGroups)
                addGroup(title);
            break;
        case 12:
            addGroup("Search: " + text::cp1252ToUtf8(view_.searchText));
            break;
        default:
            break;
        }
    }

    // An empty search text matches nothing, even under rule 2, which otherwise accepts names
    // lacking the text. Rule 0 folds the start of the name to upper case but takes the search text
    // as it is, so "SPO" finds "Sport 1"; rules 1 and 2 compare exact bytes, and there "SPO" is
    // not found in it.
    bool passesSearch(const ConstChannel& ch) const {
        const std::string& search = view_.searchText;
        if (search.empty()) return false;
        const std::string name = ch.servicename();
        switch (view_.searchRule) {
        case 0:
            return name.size() >= search.size() &&
                   text::upperCp1252(std::string_view(name).substr(0, search.size())) == search;
        case 1:
            return name.find(search) != std::string::npos;
        case 2:
            return name.find(search) == std::string::npos;
        default:
            return false;
        }
    }

    // One channel of satellite k's pass (k is the channel's own satellite).
    void visit(int k, int c) {
        ConstChannel ch = db_.channel(c);
        // The transponder check also protects the lookup in mode 11 and keeps addRow() from
        // leaving an unfilled row.
        if (!passesPage(view_.page, ch) || !Database::isTpSlot(ch.tpIndex())) return;
        switch (mode_) {
        case 0:
            addRow(int(out_.groups.size()) - 1, k, c);
            break;
        case 3:
            // A transponder choice counts only with a chosen satellite, because the same index
            // names a different transponder in each satellite's block.
            if (s_ < 0 || ch.tpIndex() == view_.tpChoice) addRow(int(out_.groups.size()) - 1, k, c);
            break;
        case 4:
            addRow(text::serviceTypeGroup(ch.serviceType()), k, c);
            break;
        case 5: {
            const std::string provider = ch.provider();
            // Provider keys are upper case on both sides, so spellings that differ in case share a
            // group. Empty or unlisted providers fall back to "UNKNOWN", and are left out if that
            // group does not exist.
            int g = provider.empty() ? -1 : lookup(text::upperCp1252(provider));
            if (g < 0) g = lookup("UNKNOWN");
            if (g >= 0) addRow(g, k, c);
            break;
        }
        case 6:
            // A channel gets one row per grouped id, so it can appear in several groups, or twice
            // in one when two ids have the same system name.
            for (int i = 0; i < ConstChannel::kCasSlots; ++i) {
                uint16_t id = ch.casId(i);
                if (!text::isGroupedCasId(id)) continue;
                int g = lookup(std::string(text::casSystemName(id)));
                if (g < 0) g = lookup("Undefined");
                if (g >= 0) addRow(g, k, c);
            }
            break;
        case 7:
            if (ch.crypted() != 1) addRow(0, k, c);
            break;
        case 8:
            if (ch.minage() != 0) addRow(0, k, c);
            break;
        case 9: {
            int g = lookup(text::firstLanguage(ch));
            if (g < 0) g = lookup("UND");
            if (g >= 0) addRow(g, k, c);
            break;
        }
        case 10: {
            const std::string name = ch.servicename();
            size_t pos = name.empty() ? std::string_view::npos
                                      : kAlphabet.find(text::upperCp1252(name.substr(0, 1))[0]);
            addRow(pos == std::string_view::npos ? int(kAlphabet.size()) : int(pos), k, c);
            break;
        }
        case 11: {
            const uint32_t pol = db_.transponder(k, ch.tpIndex()).pol();
            const uint32_t dir = db_.satellite(k).westEastFlag();
            // The bounds keep the position within 0 to 11; a channel with other values gets no
            // row.
            if (pol < 4 && dir < 3) addRow(int(3 * pol + dir), k, c);
            break;
        }
        case 12:
            if (passesSearch(ch)) addRow(0, k, c);
            break;
        default:
            break;
        }
    }

    // Takes the lists as they are, ignoring page and satellite choice. A channel entered twice
    // gives two rows.
    void favourites() {
        for (int n = 0; n < layout::kFavouriteLists; ++n) {
            ConstChannelList list = db_.favourite(n);
            Group& g = addGroup("Fav " + std::to_string(n + 1) + ":  [" +
                                text::cp1252ToUtf8(list.title()) + "]");
            g.rows.reserve(size_t(list.usedCount()));
            for (int i = 0, count = list.usedCount(); i < count; ++i) {
                int c = list.entry(i);
                // Tested before the channel is read, since an entry may name no channel slot.
                if (hasRowReferences(db_, c)) addRow(g, db_.channel(c).satId(), c);
            }
        }
    }

    MainList finish(bool built) {
        // Removing groups shifts the positions that index_ and visit() use, so it waits until all
        // rows are placed. Other modes keep their empty groups.
        if (built && (mode_ == 5 || mode_ == 6 || mode_ == 9 || mode_ == 10 || mode_ == 11))
            std::erase_if(out_.groups, [](const Group& g) { return g.rows.empty(); });
        if (built) {
            // Modes 0 and 3 collapse only for all satellites, and mode 100 does not. Search
            // results set the caption too but stay open.
            const bool collapse = (mode_ >= 4 && mode_ <= 14) || (mode_ <= 3 && s_ < 0);
            if (collapse) {
                out_.setsCollapseCaption = true;
                out_.collapsed = mode_ != 12;
                out_.focusSearch = mode_ == 12;
            }
        }
        if (filler_) out_.renames = filler_->takeRenames();
        return std::move(out_);
    }

    const Database& db_;
    const ViewState& view_;
    int mode_;
    int s_;
    bool decimal_;
    std::optional<RowFiller> filler_;
    GroupIndex index_;
    MainList out_;
};

} // namespace

MainList buildMainList(const Database& db, const ViewState& view, DisplayMode mode,
                       const MultiChoice& multi) {
    if (mode == DisplayMode::MultiChoice) return buildMultiChoiceList(db, view, multi);
    return Builder(db, view, mode).run();
}

// Its conditions must stay in step with run() and FillItem(), or a load would store other names
// than the list shows.
std::vector<ChannelRename> globalListRenames(const Database& db, ChannelPage page) {
    // The rows of the global list, less their texts: a row is shown when the channel passes the
    // page and names a satellite and transponder slot, and named when its transponder is in use.
    std::vector<ChannelRename> renames;
    // The loop binds to a member of the temporary, which keeps the whole object alive until the
    // loop ends.
    for (int c : ChannelBuckets(db).all) {
        ConstChannel ch = db.channel(c);
        if (!passesPage(page, ch) || !hasRowReferences(db, c)) continue;
        if (!db.transponder(ch.satId(), ch.tpIndex()).inUse()) continue;
        if (!text::trimmed(ch.servicename()).empty()) continue;
        renames.push_back({c, RowFiller::noNameText(ch.serviceId())});
    }
    return renames;
}

} // namespace teshhd
