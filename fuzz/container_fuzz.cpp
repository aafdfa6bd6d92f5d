// Fuzz target: a valid container built in code, patched as the input says (see
// common/fuzz_input.h), loaded, checked, saved into memory and checked again. An accepted load
// leaves the rebuilt tables and the favourite lists sound; the save keeps them sound and writes
// exactly the bytes of the database behind a fresh header.
//
// A refused load must leave the document exactly as the last accepted input left it. With the
// lead flag set the load also checks the header's CRC and the saved file is read back with its
// CRC checked.
#include "common/checks.h"
#include "common/fuzz_input.h"
#include "document/file_commands.h"

#include <QBuffer>
#include <cstring>

using namespace teshhd;
using namespace teshhd::fuzz;
using namespace teshhd::layout;

namespace {

// One document for every input, as the editor keeps one.
struct State {
    Document doc;
    Database staging;
    QByteArray saved; // the last file saved
    FavouriteViews savedViews;
    ChannelTableState savedTable;
    Database reread;
    PatchedFile file;
    State() { saved.reserve(qsizetype(kFileSize)); }
};

bool sameAsSaved(const Database& db, const QByteArray& saved) {
    if (saved.size() != qsizetype(kFileSize)) return false;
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
    if (!doc.loaded()) {
        static const Database empty;
        require(doc.db() == empty && doc.filePath().isEmpty(), "a refused load changes nothing");
        return;
    }
    require(doc.filePath() == QStringLiteral("fuzz.zcl") && sameAsSaved(doc.db(), s.saved) &&
                doc.favViews() == s.savedViews && doc.table() == s.savedTable,
            "a refused load changes nothing");
}

void checkSavedHeader(const QByteArray& saved) {
    const char* h = saved.constData();
    require(std::memcmp(h, "DRAV", 4) == 0 && std::memcmp(h + kHdrTypeTag, "LUMO", 4) == 0,
            "saved header tags");
    uint32_t length;
    std::memcpy(&length, h + kHdrPayloadLength, 4);
    require(length == uint32_t(kPayloadSize), "saved payload length");
    const std::string model(h + kHdrModel, strnlen(h + kHdrModel, kHdrModelSize));
    require(model == "ZEROZ-VI100" || model == "ZEROZ-DU200", "saved model");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static State* state = new State;
    State& s = *state;
    InputReader input(data, size);
    s.file.build(input);
    const bool crcChecks = s.file.leadFlag();

    Document& doc = s.doc;
    if (openPatched(doc, s.staging, s.file, crcChecks ? CrcCheck::Verify : CrcCheck::Skip)) {
        checkUnchanged(s);
        return 0;
    }
    require(doc.loaded() && s.file.size() == kFileSize, "only a whole container loads");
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
        require(writeContainer(keep, doc.header().header, doc.db(), nullptr), "memory write");
        s.savedViews = doc.favViews();
        s.savedTable = doc.table();
        return 0;
    }
    require(outcome.status == SaveStatus::Saved, "save into memory succeeds");
    require(!doc.modified(), "a save marks the saved position");
    checkRebuiltTable(doc.db());
    checkFavouriteLists(doc.db(), true);
    checkFavouriteViews(doc);
    checkSavedHeader(s.saved);
    require(sameAsSaved(doc.db(), s.saved), "the saved file holds the database");

    if (crcChecks) {
        QBuffer back(&s.saved);
        back.open(QIODevice::ReadOnly);
        HeaderInfo info;
        require(!readContainer(back, s.reread, info, CrcCheck::Verify), "the saved file loads");
        require(info.crcOk == true, "the saved CRC matches");
        require(s.reread == doc.db(), "the saved file reads back as the database");
    }
    s.savedViews = doc.favViews();
    s.savedTable = doc.table();
    return 0;
}
