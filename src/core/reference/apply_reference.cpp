/*
 * Carries a reference's names, locks, favourite lists and order over to the open database through
 * one pairing. The pairing works with indexes: partnerOfRef leads from a reference channel to an
 * index into inSlots, partnerOfIn leads back, and inSlots gives the channel's slot. Those slots
 * hold only until the table is reordered, so applyReference writes names, locks and favourites
 * first and reorders last. The favourite views are written to the lists before all this and
 * refilled from them afterwards.
 */
#include "reference/apply_reference.h"

#include "editing/channel_table_order.h"

#include <cstring>
#include <string_view>

namespace teshhd {

using namespace layout;

namespace {

// Offsets and widths of a channel's name and a list's title: a reference's texts are
// stored whole, up to the field's width.
constexpr size_t kNameOffset = 1, kTitleOffset = 3, kTextWidth = 33;

// The name as stored, up to its NUL.
std::string_view storedName(const Channel& ch) {
    // A name may fill all 33 bytes without a NUL, so the search is bounded by the field. The view
    // points into the record itself and is good only until the name is rewritten.
    const char* p = reinterpret_cast<const char*>(ch.data() + kNameOffset);
    const void* nul = std::memchr(p, 0, kTextWidth);
    return std::string_view(p, nul ? size_t(static_cast<const char*>(nul) - p) : kTextWidth);
}

void writeFavourites(Database& db, const Reference& ref, const ReferencePairing& pairing,
                     const std::vector<int>& channelSlots) {
    for (int n = 0; n < kFavouriteLists; ++n) {
        ChannelList list = db.favourite(n);
        int count = 0;
        for (int r : ref.favourites[size_t(n)]) {
            // A reference index out of range counts as unpaired. For the list 4, 7, 2 with 7
            // unpaired, the partners of 4 and 2 are stored side by side and the count is 2.
            const int i = r >= 0 && size_t(r) < pairing.partnerOfRef.size()
                              ? pairing.partnerOfRef[size_t(r)]
                              : -1;
            if (i < 0 || count >= kFavouriteCapacity) continue;
            list.setEntry(count++, int16_t(channelSlots[size_t(i)]));
        }
        // Clears what the old list held beyond the new count.
        for (int p = count; p < kFavouriteCapacity; ++p)
            list.setEntry(p, -1);
        list.setCount(uint16_t(count));
        if (const std::optional<std::string>& title = ref.titles[size_t(n)])
            bytes::writeText(list.data() + kTitleOffset, kTextWidth, kTextWidth, *title);
    }
}

} // namespace

ReferenceCounts previewReference(const Document& doc, const Reference& ref) {
    return pairWithReference(doc.db(), ref).counts;
}

Outcome applyReference(Document& doc, const Reference& ref, const ReferenceOptions& options,
                       ReferenceCounts* counts) {
    if (!doc.loaded()) return Outcome::refused("opd1_4");
    const ReferencePairing pairing = pairWithReference(doc.db(), ref);
    const std::vector<int>& channelSlots = pairing.inSlots;
    if (counts) *counts = pairing.counts;
    // The counts are already delivered here, so a call with no option set still reports them, and
    // returns before an edit scope is opened.
    if (!options.order && !options.favourites && !options.names && !options.locks) return {};

    EditScope scope(doc, "Apply a reference list");
    Database& db = scope.db();
    // Changes waiting in the favourite views reach the lists first.
    SaveFav(db, scope.favViews(), false);

    if (options.names || options.locks) {
        for (size_t i = 0; i < channelSlots.size(); ++i) {
            // partnerOfIn runs parallel to channelSlots, so the same i serves both.
            const int r = pairing.partnerOfIn[i];
            if (r < 0) continue;
            const ReferenceChannel& from = ref.channels[size_t(r)];
            Channel ch = db.channel(channelSlots[i]);
            // An empty name (a hand-written line that gives none) never erases one.
            if (options.names && !from.name.empty() && storedName(ch) != from.name)
                bytes::writeText(ch.data() + kNameOffset, kTextWidth, kTextWidth, from.name);
            // The byte is taken whatever its value; a 0 in the reference replaces a lock the
            // channel had.
            if (options.locks) ch.setMinage(from.lock);
        }
    }
    // Has to come before the reordering: channelSlots names the slots as they were at the pairing,
    // and afterwards they could hold other channels.
    if (options.favourites) writeFavourites(db, ref, pairing, channelSlots);
    if (options.order) {
        std::vector<int> order;
        order.reserve(channelSlots.size());
        // With channelSlots 3, 5, 9 and partnerOfRef 2, -1, 0, this gives 9, 3; the next loop adds
        // the unpaired 5. As long as the two maps mirror each other, each channel in use appears
        // exactly once.
        for (int i : pairing.partnerOfRef)
            if (i >= 0) order.push_back(channelSlots[size_t(i)]);
        for (size_t i = 0; i < channelSlots.size(); ++i)
            if (pairing.partnerOfIn[i] < 0) order.push_back(channelSlots[i]);
        reorderChannelTable(db, order);
        VerifyIntegrity(db, scope.table());
    }
    // Without this the views would keep the old lists, and the next SaveFav could write them back
    // over the new ones.
    FillFav(db, scope.favViews());
    return Outcome::changed(Refresh::All);
}

std::vector<Message> referenceCountLines(const ReferenceCounts& c) {
    auto line = [](const char* text, int n) { return Message(text, {std::to_string(n)}); };
    return {line("paired by transponder and service id: %d", c.byTransponder),
            line("paired by satellite and service id: %d", c.bySatellite),
            line("paired by name: %d", c.byName),
            line("channels not in the reference: %d", c.notInReference),
            line("reference channels not found: %d", c.notFound)};
}

} // namespace teshhd
