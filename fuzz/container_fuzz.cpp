// Fuzz target: arbitrary bytes opened as a container the way the editor opens a file, and on
// success the favourite views and a save into memory, with the database's invariants checked.
#include "database/layout.h"
#include "document/file_commands.h"

#include <QBuffer>
#include <cstdio>
#include <cstdlib>

using namespace teshhd;
using namespace teshhd::layout;

namespace {

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

// An order list after the rebuild: in-use slots of its kind in slot order, -1 behind.
void checkOrderList(const Database& db, ConstChannelList list, bool radio) {
    require(list.count() <= list.capacity(), "order list count within capacity");
    int previous = -1;
    for (int i = 0; i < list.capacity(); ++i) {
        int slot = list.entry(i);
        if (i >= list.count()) {
            require(slot == -1, "order list -1 behind count");
            continue;
        }
        require(db.isChannelUsed(slot), "order list names an in-use channel");
        require(db.channel(slot).isRadio() == radio, "order list kind");
        require(slot > previous, "order list in slot order");
        previous = slot;
    }
}

void checkLoaded(const Document& doc) {
    const Database& db = doc.db();
    uint32_t used = 0;
    for (int c = 0; c < kMaxChannels; ++c) {
        ConstChannel ch = db.channel(c);
        if (ch.inUse()) {
            ++used;
            require(ch.isUsed() == 1, "isUsed normalised");
            require((ch.casCount() != 0) == (ch.crypted() == 1), "crypted follows casCount");
        } else {
            require(ch.isUsed() == 0 && ch.satId() == -1 && ch.tpIndex() == -1,
                    "free slot cleared");
        }
    }
    require(db.channelCount() == used, "channelCount counts the in-use channels");
    checkOrderList(db, db.tvList(), false);
    checkOrderList(db, db.radioList(), true);
    require(uint32_t(db.tvList().count() + db.radioList().count()) <= used, "lists within count");
    for (int n = 0; n < kFavouriteLists; ++n) {
        ConstChannelList fav = db.favourite(n);
        require(fav.count() <= kFavouriteCapacity, "favourite count within capacity");
        for (int i = 0; i < kFavouriteCapacity; ++i) {
            if (i < fav.count())
                require(isValidFavouriteReference(db, fav.entry(i)), "favourite entry in use");
            else
                require(fav.entry(i) == -1, "favourite -1 behind count");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer in(&input);
    in.open(QIODevice::ReadOnly);
    Document doc;
    if (openContainer(doc, in, QStringLiteral("fuzz.zcl"))) {
        require(!doc.loaded && doc.db() == Database(), "a refused load changes nothing");
        return 0;
    }
    require(doc.loaded && size >= kFileSize, "only a whole container loads");
    checkLoaded(doc);

    QByteArray saved;
    QBuffer out(&saved);
    out.open(QIODevice::WriteOnly);
    SaveOutcome outcome = saveContainer(doc, out);
    if (doc.db().satCount() < 1) {
        require(outcome.status == SaveStatus::NoData, "save refused without satellites");
        return 0;
    }
    require(outcome.status == SaveStatus::Saved, "save into memory succeeds");
    require(saved.size() == qsizetype(kFileSize), "saved file size");
    checkLoaded(doc);

    out.close();
    out.open(QIODevice::ReadOnly);
    Document again;
    require(!openContainer(again, out, QStringLiteral("saved.zcl"), CrcCheck::Verify),
            "the saved file loads");
    require(again.header.crcOk == true, "the saved CRC matches");
    require(again.header.model == "ZEROZ-VI100" || again.header.model == "ZEROZ-DU200",
            "saved model");
    return 0;
}
