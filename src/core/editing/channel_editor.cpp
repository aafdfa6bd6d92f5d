/*
 * Fills the channel editor's form from a channel record and stores a form back, over a channel in
 * use or into a free slot. Both storing commands run every refusal against the unchanged document
 * and open their EditScope only afterwards, so a refusal leaves nothing half written. Inside the
 * scope storeFields writes the record, then storeFavourites brings the favourite lists into line
 * with the boxes. An entry that is no number gives an empty mirror and is stored as 0.
 */
#include "editing/channel_editor.h"

#include "base/cp1252.h"
#include "database/char_sets.h"
#include "database/rebuild.h"
#include "text/labels.h"

#include <cstdio>

namespace teshhd {

using layout::kFavouriteCapacity;
using layout::kFavouriteLists;

// ChannelForm::type is a position in this table, and the captions run parallel to it: position 2
// stores service type 17 and reads DIGITAL TV HD. Reorder both tables together.
const std::array<uint8_t, 7> kChannelTypes = {1, 22, 17, 25, 2, 10, 12};
const std::array<const char*, 7> kChannelTypeCaptions = {
    "DIGITAL TV",    "DIGITAL TV ADVANCED",    "DIGITAL TV HD", "DIGITAL TV HD ADVANCED",
    "DIGITAL RADIO", "DIGITAL RADIO ADVANCED", "DATA BROADCAST"};

namespace {

// The high bytes of boxes 0..10.
constexpr uint16_t kBoxSystems[11] = {0x0100, 0x0500, 0x0600, 0x0900, 0x0B00, 0x0D00,
                                      0x1700, 0x1800, 0x2600, 0x4A00, 0x0E00};

// The fourteen ids written on validation and the box each belongs to.
struct CasWrite {
    uint16_t id;
    int box;
};
// The rows give the order of the stored CAS slots. Boxes 0 and 3 have two rows, so one tick of
// either fills two slots. Box 11 stores 0xFFFF, which casBoxOf maps back to 11.
constexpr CasWrite kCasWrites[14] = {
    {0x0100, 0}, {0x0100, 0}, {0x0500, 1}, {0x0600, 2}, {0x0900, 3}, {0x0900, 3},  {0x0B00, 4},
    {0x0D00, 5}, {0x1700, 6}, {0x1800, 7}, {0x2600, 8}, {0x4A00, 9}, {0x0E00, 10}, {0xFFFF, 11}};

// A whole decimal number of digits only (blanks around allowed).
std::optional<unsigned long long> decimalValue(std::string_view text) {
    const std::string_view t = text::trimmed(text);
    // Eighteen digits stay below 10^18, so the multiplication below cannot overflow 64 bits.
    if (t.empty() || t.size() > 18) return std::nullopt;
    unsigned long long v = 0;
    for (char ch : t) {
        if (ch < '0' || ch > '9') return std::nullopt;
        v = v * 10 + unsigned(ch - '0');
    }
    return v;
}

std::optional<unsigned long long> hexValue(std::string_view text) {
    const std::string_view t = text::trimmed(text);
    // Fifteen hex digits are 60 bits, enough for the mirror of any number decimalValue accepts,
    // since 10^18 is less than 2^60.
    if (t.empty() || t.size() > 15) return std::nullopt;
    unsigned long long v = 0;
    for (char ch : t) {
        int d = ch >= '0' && ch <= '9'   ? ch - '0'
                : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                                         : -1;
        if (d < 0) return std::nullopt;
        v = v * 16 + unsigned(d);
    }
    return v;
}

std::string format(const char* pattern, unsigned long long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, pattern, v);
    return buf;
}

bool listHolds(const std::vector<int16_t>& list, int c) {
    for (int16_t e : list)
        if (e == c) return true;
    return false;
}

// The rules both validations share before anything is written: the name, and the lists the
// channel joins (after the write-back) must have room.
std::optional<Outcome> refuseForm(const Document& doc, int c, const ChannelForm& form) {
    if (text::trimmed(form.name).empty()) return Outcome::refused("opd2_8");
    // Room is tested against the lists as the views would write them, because storeFavourites
    // writes the views back before it appends. A channel already in a full list passes, since it
    // takes no new entry.
    const auto lists = writtenFavourites(doc.db(), doc.favViews());
    for (int n = 0; n < kFavouriteLists; ++n) {
        const std::vector<int16_t>& list = lists[size_t(n)];
        if (form.favourites[size_t(n)] && !listHolds(list, c) &&
            int(list.size()) >= kFavouriteCapacity)
            return Outcome::refused(
                Message("The favourite list \"%s\" already holds 500 channels; the channel "
                        "cannot join it.\nNothing was stored.",
                        {text::cp1252ToUtf8(text::trimmed(doc.favViews()[size_t(n)].title))}));
    }
    return std::nullopt;
}

// Steps shared by edit and add: the fields of the record.
void storeFields(Channel ch, const ChannelForm& f) {
    ch.setServicename(text::trimmed(f.name));
    ch.setEditedFlag(uint8_t(ch.editedFlag() | 1));
    ch.setMinage(f.locked ? 255 : 0);
    ch.setServiceId(storedServiceId(f.serviceId));
    ch.setVideopid(storedPid(f.videoPid));
    ch.setAudiopid(storedPid(f.audioPid));
    ch.setTxtpid(storedPid(f.txtPid));
    ch.setLanguageCode(1, storedLanguage(f.language1));
    ch.setLanguageCode(2, storedLanguage(f.language2));
    ch.setProvider(f.provider);
    ch.setIsUsed(1);
    if (f.type >= 0 && f.type < int(kChannelTypes.size()))
        ch.setServiceType(kChannelTypes[size_t(f.type)]);
    // All slots are emptied first, so that fewer ticks than before leave no old id behind. The
    // channel counts as crypted again only if at least one box gives an id.
    ch.setCrypted(0);
    for (int i = 0; i < Channel::kCasSlots; ++i)
        ch.setCasId(i, 0);
    const std::vector<uint16_t> ids = casIdsOfBoxes(f.cas);
    for (size_t i = 0; i < ids.size(); ++i) {
        ch.setCasId(int(i), ids[i]);
        ch.setCrypted(1);
    }
    ch.setProviderCharSet(charset::kNormal);
}

// The favourite step: views written back, then c joins or leaves lists as the boxes say.
bool storeFavourites(EditScope& scope, int c, const ChannelForm& f) {
    Database& db = scope.db();
    // The database lists must match the views before membership is read below; otherwise rows
    // changed only in a view would be missed.
    SaveFav(db, scope.favViews(), false);
    bool changed = false;
    for (int n = 0; n < kFavouriteLists; ++n) {
        ChannelList list = db.favourite(n);
        const int count = list.usedCount();
        bool member = false;
        for (int i = 0; i < count; ++i)
            member = member || list.entry(i) == c;
        if (f.favourites[size_t(n)] == member) continue;
        if (!member) {
            list.setEntry(count, int16_t(c)); // room checked before anything was written
            list.setCount(uint16_t(count + 1));
        } else {
            // Closes the gaps in place: kept never runs ahead of i, so no entry is overwritten
            // before it is read. Removing 5 from 5, 9, 5, 7 gives 9, 7, -1, -1 with a count of 2.
            int kept = 0;
            for (int i = 0; i < count; ++i)
                if (list.entry(i) != c) list.setEntry(kept++, list.entry(i));
            for (int i = kept; i < count; ++i)
                list.setEntry(i, -1);
            list.setCount(uint16_t(kept));
        }
        // The view is rebuilt from the changed list, so that a later write-back does not bring the
        // old membership back.
        buildFavouriteView(db, n, scope.favViews()[size_t(n)]);
        changed = true;
    }
    return changed;
}

} // namespace

int channelTypeIndex(uint8_t serviceType) {
    for (size_t i = 0; i < kChannelTypes.size(); ++i)
        if (kChannelTypes[i] == serviceType) return int(i);
    return -1;
}

// Only the high byte decides: 0x0963 gives box 3 and 0x0E12 gives box 10. An id such as 0x0012
// matches no entry and gives 11.
int casBoxOf(uint16_t id) {
    if (id == 0) return -1;
    for (int b = 0; b < 11; ++b)
        if ((id & 0xFF00) == kBoxSystems[b]) return b;
    return 11;
}

// Walks the table in order and drops rows once the slots are full. Boxes 0, 3 and 11 give 0x0100,
// 0x0100, 0x0900, 0x0900, 0xFFFF.
std::vector<uint16_t> casIdsOfBoxes(const std::array<bool, kCasBoxes>& boxes) {
    std::vector<uint16_t> ids;
    for (const CasWrite& w : kCasWrites)
        if (boxes[size_t(w.box)] && int(ids.size()) < Channel::kCasSlots) ids.push_back(w.id);
    return ids;
}

std::string padPid(std::string_view decimal) {
    std::string t(text::trimmed(decimal));
    while (t.size() < 4)
        t.insert(t.begin(), '0');
    return t;
}

std::string pidHexMirror(std::string_view decimal) {
    const std::optional<unsigned long long> v = decimalValue(decimal);
    return v ? format("%04llX", *v) : std::string();
}

// Goes through the hex mirror and back, then masks: 8191 stays 8191, while 9000 (0x2328) is stored
// as 808 (0x0328). A blank entry is padded to 0000 and gives 0.
uint16_t storedPid(std::string_view decimal) {
    const std::optional<unsigned long long> v = hexValue(pidHexMirror(padPid(decimal)));
    return v ? uint16_t(*v & Channel::kPidMask) : 0;
}

uint16_t storedServiceId(std::string_view decimal) {
    const std::optional<unsigned long long> v = decimalValue(decimal);
    return v ? uint16_t(*v & 0xFFFF) : 0;
}

std::string serviceIdHexMirror(std::string_view decimal, bool typing) {
    const std::optional<unsigned long long> v = decimalValue(decimal);
    if (!v) return {};
    // The filled form pads with blanks, not zeros: 255 becomes two blanks and FF.
    return format(typing ? "%llX" : "%4llX", *v);
}

std::string storedLanguage(std::string_view entry) {
    if (entry.empty() || entry == "<ALL>") return {};
    std::string code(entry.substr(0, 3));
    for (char& ch : code)
        if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
    return code;
}

std::string editorTransponderLine(const ConstTransponder& tp, bool polLetter) {
    const std::string_view pol = text::polLabel(tp.pol());
    char buf[64];
    // The label is copied into a std::string because %s needs a terminating zero, which a
    // string_view does not promise. The division drops the remainder: 10773500 prints as 10773.
    std::snprintf(buf, sizeof buf, "%05u-%s-%05u   ", unsigned(tp.frequency() / 1000),
                  std::string(polLetter ? pol.substr(0, 1) : pol).c_str(),
                  unsigned(tp.symbolRate()));
    return buf + std::string(text::fecLabel(tp.fec()));
}

ChannelFill fillChannelForm(const Document& doc, int c) {
    ChannelFill fill;
    if (!Database::isChannelSlot(c)) return fill;
    const Database& db = doc.db();
    ConstChannel ch = db.channel(c);
    ChannelForm& f = fill.form;
    f.name = ch.servicename();
    f.serviceId = format("%05llu", ch.serviceId());
    f.videoPid = format("%04llu", ch.videopid());
    f.audioPid = format("%04llu", ch.audiopid());
    f.txtPid = format("%04llu", ch.txtpid());
    f.language1 = text::languageOrUnd(ch.languageCode(1));
    f.language2 = text::languageOrUnd(ch.languageCode(2));
    f.provider = ch.provider();
    f.locked = ch.minage() == 255;
    f.type = channelTypeIndex(ch.serviceType());
    for (int i = 0; i < Channel::kCasSlots; ++i) {
        const uint16_t id = ch.casId(i);
        const int box = casBoxOf(id);
        if (box < 0) continue;
        f.cas[size_t(box)] = true;
        // With several ids for one box the last slot wins: 0x0100 followed by 0x0101 leaves 0x0101
        // as the hint.
        fill.casHints[size_t(box)] = id;
    }
    const auto lists = writtenFavourites(db, doc.favViews());
    for (int n = 0; n < kFavouriteLists; ++n)
        f.favourites[size_t(n)] = listHolds(lists[size_t(n)], c);

    fill.pcrPid = format("%04llu", ch.pcrpid());
    fill.pcrPidHex = format("%04llX", ch.pcrpid());
    fill.xvalid = std::to_string(ch.xvalid());
    fill.nameCharSet = format("%llX", ch.nameCharSet());
    // Name and transponder line stay empty when no satellite is found for the channel. The slot
    // test keeps an out-of-range tpIndex from reaching the transponder table.
    if (std::optional<int> k = db.satelliteOf(c)) {
        fill.satelliteName = text::cp1252ToUtf8(db.satellite(*k).name());
        if (Database::isTpSlot(ch.tpIndex()))
            fill.transponder = editorTransponderLine(db.transponder(*k, ch.tpIndex()), false);
    }
    return fill;
}

// Free slots below channelCount are reused before the table grows: with a count of 3 and slot 1
// free the result is 1, with all three in use it is 3.
int newChannelSlot(const Database& db) {
    const uint32_t count = db.channelCount();
    for (uint32_t c = 0; c < count && c < uint32_t(layout::kMaxChannels); ++c)
        if (db.channel(int(c)).isUsed() == 0) return int(c);
    return count < uint32_t(layout::kMaxChannels) ? int(count) : -1;
}

Outcome validateChannel(Document& doc, int c, const ChannelForm& form, bool* favouritesChanged,
                        const RecordStamp& stamp) {
    if (favouritesChanged) *favouritesChanged = false;
    if (!stamp.matches(doc.db())) return staleRecordRefusal();
    if (!doc.db().isChannelUsed(c))
        return Outcome::refused(
            "This channel is no longer in the channel table; nothing was stored.");
    if (auto refused = refuseForm(doc, c, form)) return *refused;

    EditScope scope(doc, "Edit channel");
    storeFields(scope.db().channel(c), form);
    const bool changed = storeFavourites(scope, c, form);
    if (favouritesChanged) *favouritesChanged = changed;
    return Outcome::changed(Refresh::MainList | Refresh::Favourites);
}

Outcome addChannel(Document& doc, int sat, int tp, const ChannelForm& form, int* added,
                   const RecordStamp& stamp) {
    if (added) *added = -1;
    const Database& db = doc.db();
    if (!stamp.matches(db)) return staleRecordRefusal();
    if (!db.isSatUsed(sat)) return Outcome::refused("opd1_6", "Information");
    if (db.tpLimit(sat) == 0)
        return Outcome::refused("No transponder for this satellite...Operation impossible",
                                "Information");
    if (tp < 0 || tp >= db.tpLimit(sat)) return Outcome::refused("opd3_19", "Information");
    const int slot = newChannelSlot(db);
    if (slot < 0) return Outcome::refused("You can not add a channel. \n Maximum is reached.");
    if (auto refused = refuseForm(doc, slot, form)) return *refused;

    EditScope scope(doc, "Add channel");
    Database& w = scope.db();
    Channel ch = w.channel(slot);
    // The new record starts from zero: nothing of a channel that held the slot before stays.
    ch.clear();
    storeFields(ch, form);
    w.satellite(sat).setIsSatActive(1);
    ch.setNameCharSet(charset::kNormal);
    // Must follow storeFields, which sets this field to kNormal and would wipe the new-channel
    // mark.
    ch.setProviderCharSet(charset::kNewChannelMark);
    ch.setTpIndex(int16_t(tp));
    ch.setSatId(int16_t(w.satellite(sat).satId()));
    ch.setDeliveryType(1);
    // A reused slot already lies below channelCount; only a slot appended at the end raises it.
    if (uint32_t(slot) >= w.channelCount()) w.setChannelCount(w.channelCount() + 1);
    storeFavourites(scope, slot, form);
    // The rebuild comes last, when the record, the count and the favourite lists are complete.
    VerifyIntegrity(w, scope.table());
    if (added) *added = slot;
    return Outcome::changed(Refresh::MainList | Refresh::Favourites | Refresh::WorkingLists);
}

} // namespace teshhd
