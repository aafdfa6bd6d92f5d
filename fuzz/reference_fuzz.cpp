// Fuzz target: arbitrary bytes read as a reference list. A refused list must name its line and
// leave the reference it was read into as it was; an accepted one must hold only what a list
// can say (at most 10,000 channels, lists of at most 500 places naming its channels, names and
// titles within their fields) and survive a write and a second read unchanged. It is then
// applied to a database with odd records (the "rich" base of the container target) with the
// options the input's bytes pick: the counts add up and match the preview, the channel table,
// the order and favourite lists and the favourite views keep their invariants, and undo gives
// back the loaded bytes.
#include "common/checks.h"
#include "common/fuzz_input.h"
#include "document/file_commands.h"
#include "reference/apply_reference.h"
#include "reference/reference_list.h"

#include <QBuffer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace teshhd;
using namespace teshhd::fuzz;
using namespace teshhd::layout;

namespace {

struct State {
    Document doc;
    Database loaded;
    int inUse = 0;

    State() {
        const std::vector<uint8_t>& file = baseFile(Base::Rich);
        QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(file.data()),
                                                   qsizetype(file.size()));
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        require(!openContainer(doc, in, QStringLiteral("rich.zcl")), "the base opens");
        loaded = doc.db();
        inUse = inUseChannels(loaded);
    }
};

State& state() {
    static State s;
    return s;
}

void checkRefusal(const Message& m, std::string_view text) {
    const std::string shown = renderMessage(m);
    require(shown.starts_with("line "), "a refusal names the line");
    const size_t colon = shown.find(": ");
    require(colon != std::string::npos && colon > 5, "a refusal is \"line N: \" and the reason");
    const long line = std::strtol(shown.c_str() + 5, nullptr, 10);
    // A CR that ends the text ends a line too.
    const long lines =
        1 + long(std::count(text.begin(), text.end(), '\n')) + long(text.ends_with('\r'));
    require(line >= 1 && line <= lines, "the refused line is a line of the text");
}

void checkReference(const Reference& ref) {
    require(ref.channels.size() <= size_t(kMaxChannels), "at most 10,000 channels");
    for (size_t i = 0; i < ref.satellites.size(); ++i) {
        require((ref.satellites[i] >> 16) <= 2, "a satellite's direction is N, W or E");
        for (size_t j = 0; j < i; ++j)
            require(ref.satellites[j] != ref.satellites[i], "satellites are named once");
    }
    for (const ReferenceChannel& ch : ref.channels) {
        require(ch.satellite >= -1 && ch.satellite < int(ref.satellites.size()),
                "a channel's satellite is one of the list's");
        require(!ch.hasTransponder || ch.satellite >= 0, "a transponder has its satellite");
        require(ch.pol <= 3, "a polarisation is H, V, L or R");
        require(ch.name.size() <= 33 && ch.name.find('\0') == std::string::npos,
                "a name fits its field");
        require(ch.lock == 0 || ch.lock == 255, "a lock is 0 or 255");
    }
    for (int n = 0; n < kFavouriteLists; ++n) {
        require(ref.favourites[size_t(n)].size() <= size_t(kFavouriteCapacity),
                "a list holds at most 500 places");
        for (int i : ref.favourites[size_t(n)])
            require(i >= 0 && size_t(i) < ref.channels.size(), "a place names a channel");
        if (ref.titles[size_t(n)]) require(ref.titles[size_t(n)]->size() <= 33, "a title fits");
    }
}

void checkApplied(State& s, const Reference& ref, const ReferenceOptions& options,
                  const ReferenceCounts& preview) {
    ReferenceCounts counts;
    const Outcome outcome = applyReference(s.doc, ref, options, &counts);
    require(outcome.ok(), "the application is not refused");
    require(counts == preview, "the preview gives the application's counts");
    const int paired = counts.byTransponder + counts.bySatellite + counts.byName;
    require(paired + counts.notInReference == s.inUse, "every channel is counted once");
    require(paired + counts.notFound == int(ref.channels.size()),
            "every reference channel is counted once");

    const Database& db = s.doc.db();
    require(inUseChannels(db) == s.inUse, "no channel is lost or made");
    if (options.order) checkRebuiltTable(db);
    checkOrderList(db, db.tvList(), false);
    checkOrderList(db, db.radioList(), true);
    // Lists the application wrote name channels in use; others keep what the load kept.
    checkFavouriteLists(db, options.favourites);
    checkFavouriteViews(s.doc);
    require(db.satSection() == s.loaded.satSection() && db.tpSection() == s.loaded.tpSection(),
            "satellites and transponders stay as they are");

    // Every run starts at the start of the history (the previous run's step left to redo).
    require(s.doc.history().position() <= 1, "the application is one step");
    if (s.doc.history().position() == 1) require(s.doc.undo(), "the step undoes");
    require(s.doc.db() == s.loaded, "undo gives back the loaded bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    State& s = state();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    Reference ref;
    ref.channels.resize(1);
    const Reference untouched = ref;
    if (std::optional<Message> error = readReferenceList(text, ref)) {
        checkRefusal(*error, text);
        require(ref == untouched, "a refused list changes nothing");
        return 0;
    }
    checkReference(ref);

    Reference again;
    const std::string written = referenceListText(ref);
    require(!readReferenceList(written, again), "a written list reads back");
    require(again == ref, "a list survives a write and a read");

    // The options from the bytes, so that an input always applies the same way.
    unsigned pick = 0;
    for (size_t i = 0; i < size; ++i)
        pick += data[i];
    ReferenceOptions options;
    options.order = pick & 1;
    options.favourites = pick & 2;
    options.names = pick & 4;
    options.locks = pick & 8;
    checkApplied(s, ref, options, previewReference(s.doc, ref));
    return 0;
}
