// Fuzz target: a valid container built in code, patched as the input says (see
// common/fuzz_input.h), opened the way the editor opens a file. A refused load changes
// nothing; an accepted one leaves the rebuilt tables and the favourite lists sound, saves into
// memory, and the saved file reads back with a matching CRC and the bytes of the database.
#include "document/file_commands.h"
#include "common/checks.h"
#include "common/fuzz_input.h"

#include <QBuffer>
#include <cstring>

using namespace teshhd;
using namespace teshhd::fuzz;
using namespace teshhd::layout;

namespace {

// One document for every input, as the editor keeps one: a refused load must leave it as the
// last accepted input left it, which is exactly what that input saved.
struct State {
    Document doc;
    QByteArray saved; // the last file saved
    FavouriteViews savedViews;
    ChannelTableState savedTable;
    Database reread;
    PatchedFile file;
    State() { saved.reserve(qsizetype(kFileSize)); }
};

bool sameAsSaved(const Database& db, const QByteArray& saved) {
    const char* p = saved.constData() + kHeaderSize;
    for (const auto* s : {&db.satSection(), &db.tpSection(), &db.chSection()}) {
        if (std::memcmp(p, s->data(), s->size()) != 0) return false;
        p += s->size();
    }
    return true;
}

void checkUnchanged(const State& s) {
    const Document& doc = s.doc;
    require(doc.history().size() == 0 && !doc.modified(), "a refused load leaves no step");
    if (!doc.loaded) {
        static const Database empty;
        require(doc.db() == empty && doc.filePath.isEmpty(), "a refused load changes nothing");
        return;
    }
    require(doc.filePath == QStringLiteral("fuzz.zcl") && sameAsSaved(doc.db(), s.saved) &&
                doc.favViews() == s.savedViews && doc.table() == s.savedTable,
            "a refused load changes nothing");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static State* state = new State;
    State& s = *state;
    InputReader input(data, size);
    s.file.build(input);

    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(s.file.data()),
                                               qsizetype(s.file.size()));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    Document& doc = s.doc;
    if (openContainer(doc, in, QStringLiteral("fuzz.zcl"))) {
        checkUnchanged(s);
        return 0;
    }
    require(doc.loaded && s.file.size() == kFileSize, "only a whole container loads");
    require(doc.history().size() == 0 && !doc.modified(), "a load starts the history");
    checkRebuiltTable(doc.db());
    checkFavouriteLists(doc.db(), true);
    checkFavouriteViews(doc);

    QBuffer out(&s.saved);
    out.open(QIODevice::WriteOnly);
    const SaveOutcome outcome = saveContainer(doc, out);
    out.close();
    if (doc.db().satCount() < 1) {
        require(outcome.status == SaveStatus::NoData, "save refused without satellites");
        // The document stays as loaded; the next refusal compares with what it holds.
        QBuffer keep(&s.saved);
        keep.open(QIODevice::WriteOnly);
        require(writeContainer(keep, doc.header.header, doc.db(), nullptr), "memory write");
        s.savedViews = doc.favViews();
        s.savedTable = doc.table();
        return 0;
    }
    require(outcome.status == SaveStatus::Saved, "save into memory succeeds");
    require(s.saved.size() == qsizetype(kFileSize), "saved file size");
    require(!doc.modified(), "a save marks the saved position");
    checkRebuiltTable(doc.db());
    checkFavouriteLists(doc.db(), true);
    checkFavouriteViews(doc);

    QBuffer back(&s.saved);
    back.open(QIODevice::ReadOnly);
    HeaderInfo info;
    require(!readContainer(back, s.reread, info, CrcCheck::Verify), "the saved file loads");
    require(info.crcOk == true, "the saved CRC matches");
    require(info.model == "ZEROZ-VI100" || info.model == "ZEROZ-DU200", "saved model");
    require(s.reread == doc.db(), "the saved file holds the database");
    s.savedViews = doc.favViews();
    s.savedTable = doc.table();
    return 0;
}
