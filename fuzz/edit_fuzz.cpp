// Fuzz target: a patched container (see common/fuzz_input.h) loaded, then a sequence of editing
// commands and passes decoded from the rest of the input, each through the core function the
// window and the CLI call. After every step the database keeps its invariants: channelCount
// counts the channels in use, the TV and radio lists and the favourite lists name only channels
// in use (each order list naming a channel once), the favourite views name channels in use,
// and no command leaves more transponder blocks with an unsound tpOrder than it found. At the
// end every step is undone, which must give back the loaded bytes, and redone up to where the
// commands left the history, which must give back the last state. With TESHHD_FUZZ_TRACE set in the
// environment each step is printed.
//
// Input: a patch-count byte, then the main file (lead byte and count % 8 patch operations),
// then commands, each a command byte and its arguments (a read past the end gives zeros):
//   0 delete rows of the global list        8 swap two favourite views, or sort one
//   1 delete rows of a favourite view       9 delete a transponder
//   2 copy global rows to a favourite view 10 delete the empty / all transponders
//   3 move favourite rows to another view  11 move channels to another transponder
//   4 drop rows on a favourite view        12 delete a satellite
//   5 move rows inside a favourite view    13 exchange two satellites
//   6 move global rows, save the order     14 delete all channels / the duplicates
//   7 save the global order as it is       15 optimise and verify
//  16 import from a second patched file (its own patch-count byte, lead byte and patches)
//  17 undo                                 18 redo
#include "common/checks.h"
#include "common/fuzz_input.h"
#include "document/fixups.h"
#include "editing/channel_list_ops.h"
#include "editing/channel_order.h"
#include "editing/favourite_edits.h"
#include "editing/satellite_editing.h"
#include "editing/transponder_editing.h"
#include "import/import_run.h"
#include "import/imported_file.h"
#include "verify/verify_pass.h"
#include "views/main_list.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace teshhd;
using namespace teshhd::fuzz;
using namespace teshhd::layout;

namespace {

constexpr int kMaxCommands = 12;
constexpr int kCommandKinds = 19;

struct State {
    Document doc;
    Database staging;
    PatchedFile file;
    PatchedFile second;
    import::ImportedFile imported;
    QString secondPath;
    Database loaded; // the state at the start of the history
    FavouriteViews loadedViews;
    Database last; // the state after the last command
};

State& state() {
    static State* s = [] {
        auto* st = new State;
        st->secondPath =
            QDir::tempPath() +
            QStringLiteral("/teshhd_edit_fuzz_%1.zcl").arg(QCoreApplication::applicationPid());
        std::atexit([] { QFile::remove(state().secondPath); });
        return st;
    }();
    return *s;
}

// The global list (all satellites) as the window shows it, the names it gives unnamed
// channels stored as the window stores them.
std::vector<int> globalRows(State& s) {
    Document& doc = s.doc;
    MainList list = buildMainList(doc.db(), ViewState{}, DisplayMode::Global);
    applyChannelRenames(doc, list.renames);
    if (doc.history().position() == 0) { // a fix-up at the start belongs to the start
        s.loaded = doc.db();
        s.loadedViews = doc.favViews();
    }
    std::vector<int> rows;
    for (const Group& g : list.groups)
        for (const Row& r : g.rows)
            rows.push_back(r.channel);
    return rows;
}

// Up to 8 positions below `count` (a first byte of 255: all of them), ascending, each once.
std::vector<int> positions(InputReader& in, int count) {
    std::vector<int> out;
    if (count <= 0) return out;
    const uint8_t n = in.u8();
    if (n == 255) {
        for (int i = 0; i < count; ++i)
            out.push_back(i);
        return out;
    }
    for (int i = 0; i < n % 8 + 1; ++i)
        out.push_back(int(in.u16() % uint32_t(count)));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Rows of the global list chosen by the input, as a selection of the main list.
ChannelSelection globalSelection(State& s, InputReader& in, std::vector<int>* rows = nullptr,
                                 std::vector<int>* chosen = nullptr) {
    std::vector<int> all = globalRows(s);
    const std::vector<int> at = positions(in, int(all.size()));
    std::vector<int> channels;
    for (int p : at)
        channels.push_back(all[size_t(p)]);
    if (rows) *rows = std::move(all);
    if (chosen) *chosen = at;
    return ChannelSelection::ofMainList(std::move(channels));
}

int favouriteView(InputReader& in) {
    return in.u8() % kFavouriteLists + 1;
}

ChannelSelection favouriteSelection(const Document& doc, InputReader& in, int n) {
    const int rows = int(doc.favViews()[size_t(n - 1)].rows.size());
    return ChannelSelection::ofFavouriteView(doc, n, positions(in, rows));
}

// A satellite slot in use chosen by the input; none when no satellite is in use.
std::optional<int> usedSatellite(const Database& db, InputReader& in) {
    std::vector<int> used;
    for (int k = 0; k < kMaxSatellites; ++k)
        if (db.isSatUsed(k)) used.push_back(k);
    const uint8_t pick = in.u8();
    if (used.empty()) return std::nullopt;
    return used[pick % used.size()];
}

RowMove rowMove(InputReader& in) {
    const uint8_t m = in.u8();
    switch (m % 3) {
    case 0:
        return RowMove::up();
    case 1:
        return RowMove::down();
    default:
        return RowMove::to(int(in.u16() % 600) - 50);
    }
}

bool writeSecondFile(State& s) {
    QSaveFile f(s.secondPath);
    return f.open(QIODevice::WriteOnly) &&
           f.write(reinterpret_cast<const char*>(s.second.data()), qint64(s.second.size())) ==
               qint64(s.second.size()) &&
           f.commit();
}

void runImport(State& s, InputReader& in) {
    const int ops = in.u8() % 4;
    s.second.build(in, ops);
    require(writeSecondFile(s), "the second file is written");
    if (import::readImportedFile(s.secondPath, s.imported)) return; // refused: nothing to do
    import::ImportRequest request;
    const uint16_t chosen = in.u16();
    for (int k = 0; k < 16; ++k)
        if (chosen >> k & 1) request.satellites.push_back(k);
    if (request.satellites.empty()) request.satellites.push_back(in.u8() % kMaxSatellites);
    request.satellites.erase(std::remove_if(request.satellites.begin(), request.satellites.end(),
                                            [&](int k) { return !s.doc.db().isSatUsed(k); }),
                             request.satellites.end());
    const uint16_t bits = in.u16();
    import::ImportOptions& o = request.options;
    o.types = import::ImportType(bits % 3);
    o.copyFavourites = bits & 4;
    o.addTransponders = bits & 8;
    o.onlyFavouriteChannels = bits & 16;
    o.capitalise = bits & 32;
    o.capitalScope =
        bits & 64 ? import::CapitalScope::AllChannels : import::CapitalScope::ImportedOrNew;
    o.favouriteTitles = bits & 128;
    if (bits & 256)
        for (int n = 0; n < kFavouriteLists; ++n) {
            const uint8_t t = in.u8();
            o.copyList[size_t(n)] = t & 0x80;
            o.listTarget[size_t(n)] = int(t & 0x7F) % 12 - 1; // -1 and 10 stand for out of range
        }
    import::importFromFile(s.doc, s.imported, request, {});
    // The wizard ends on the global list, which names the channels that have no name.
    globalRows(s);
}

// Runs one command; false for undo and redo, which only go back and forth between states
// already checked.
bool runCommand(State& s, InputReader& in) {
    Document& doc = s.doc;
    const int kind = in.u8() % kCommandKinds;
    static const bool trace = std::getenv("TESHHD_FUZZ_TRACE") != nullptr;
    if (trace) std::fprintf(stderr, "command %d\n", kind);
    switch (kind) {
    case 0:
        deleteChannels(doc, globalSelection(s, in));
        break;
    case 1: {
        const int n = favouriteView(in);
        deleteChannels(doc, favouriteSelection(doc, in, n));
        break;
    }
    case 2: {
        const int target = favouriteView(in);
        copyToFavourite(doc, globalSelection(s, in), target);
        break;
    }
    case 3: {
        const int n = favouriteView(in), target = favouriteView(in);
        moveToFavourite(doc, favouriteSelection(doc, in, n), target);
        break;
    }
    case 4: {
        const uint8_t from = in.u8();
        const int target = favouriteView(in);
        const int insert = int(in.u16() % 520);
        const bool copy = from & 0x80;
        if (from & 1)
            dropOnFavourite(doc, globalSelection(s, in), target, insert, copy);
        else
            dropOnFavourite(doc, favouriteSelection(doc, in, favouriteView(in)), target, insert,
                            copy);
        break;
    }
    case 5: {
        const int n = favouriteView(in);
        const std::vector<int> at = positions(in, int(doc.favViews()[size_t(n - 1)].rows.size()));
        RowBlockPlan plan;
        moveFavouriteRows(doc, n, at, rowMove(in), &plan);
        break;
    }
    case 6: {
        std::vector<int> rows, chosen;
        globalSelection(s, in, &rows, &chosen);
        moveRowBlock(rows, chosen, rowMove(in));
        saveGlobalOrder(doc, rows);
        break;
    }
    case 7:
        saveGlobalOrder(doc, globalRows(s));
        break;
    case 8: {
        const uint8_t how = in.u8();
        const int n = favouriteView(in), other = favouriteView(in);
        if (how & 1)
            swapFavourites(doc, n, other);
        else
            sortFavouriteView(doc, n, FavouriteSort(how / 2 % 4), how & 0x80);
        break;
    }
    case 9:
        if (auto k = usedSatellite(doc.db(), in))
            deleteTransponder(doc, *k, in.u8() % kMaxTransponders);
        break;
    case 10: {
        const uint8_t how = in.u8();
        if (auto k = usedSatellite(doc.db(), in))
            how & 1 ? deleteAllTransponders(doc, *k) : deleteEmptyTransponders(doc, *k);
        break;
    }
    case 11: {
        const auto k = usedSatellite(doc.db(), in);
        const int t = in.u8() % kMaxTransponders;
        const ChannelSelection sel = globalSelection(s, in);
        if (k) moveChannelsToTransponder(doc, *k, t, sel.channels);
        break;
    }
    case 12:
        if (auto k = usedSatellite(doc.db(), in)) deleteSatellite(doc, *k);
        break;
    case 13: {
        const auto a = usedSatellite(doc.db(), in);
        const int b = in.u8() % kMaxSatellites;
        if (a) moveSatellite(doc, *a, b);
        break;
    }
    case 14: {
        const uint8_t how = in.u8();
        const auto k = usedSatellite(doc.db(), in);
        if (how & 1)
            deleteAllChannels(doc, how & 2 || !k ? 0 : *k + 1);
        else if (k)
            deleteDuplicateChannels(doc, *k + 1);
        break;
    }
    case 15: {
        const uint16_t bits = in.u16();
        VerifyOptions options;
        for (int n = 1; n <= VerifyOptions::kCount; ++n)
            options.set(n, bits >> (n - 1) & 1);
        optimizeAndVerify(doc, options);
        break;
    }
    case 16:
        runImport(s, in);
        break;
    case 17:
        doc.undo();
        return false;
    default:
        doc.redo();
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    State& s = state();
    Document& doc = s.doc;
    InputReader in(data, size);
    const int ops = in.u8() % 8;
    s.file.build(in, ops);
    if (openPatched(doc, s.staging, s.file)) return 0;
    checkEditInvariants(doc);
    s.loaded = doc.db();
    s.loadedViews = doc.favViews();

    int blocksUnsound = unsoundBlocks(doc.db());
    static const bool trace = std::getenv("TESHHD_FUZZ_TRACE") != nullptr;
    for (int i = 0; i < kMaxCommands && !in.done(); ++i) {
        const bool command = runCommand(s, in);
        if (trace)
            std::fprintf(stderr, "step %d: history %zu/%zu, channels %u\n", i,
                         doc.history().position(), doc.history().size(), doc.db().channelCount());
        require(!doc.editing(), "every edit scope is closed");
        checkEditInvariants(doc);
        const int now = unsoundBlocks(doc.db());
        if (command) require(now <= blocksUnsound, "a command keeps tpOrder sound");
        blocksUnsound = now;
    }

    s.last = doc.db();
    const FavouriteViews lastViews = doc.favViews();
    const size_t position = doc.history().position();
    while (doc.undo()) {
    }
    require(doc.history().position() == 0, "undo goes back to the start");
    require(doc.db() == s.loaded, "undo back to the start restores the loaded bytes");
    require(doc.favViews() == s.loadedViews, "undo back to the start restores the views");
    for (size_t i = 0; i < position; ++i)
        require(doc.redo(), "redo steps forward");
    require(doc.db() == s.last && doc.favViews() == lastViews,
            "redo back to the last position restores the last state");
    checkEditInvariants(doc);
    return 0;
}
