/*
 * Loads the second container of an import and keeps its buffers in step with the file on disk.
 * Reading by path opens the file and hands it to the device version, which fills a staging
 * database and replaces the buffers only on success. The path version then records size and
 * modification time, which recheckImportedFile compares to decide whether to read again. The valid
 * flag links them: a failed read clears it, and that forces a new read at the next recheck.
 */
#include "import/imported_file.h"

#include "base/input_file.h"
#include "document/favourite_views.h"

#include <QFile>
#include <QFileInfo>

namespace teshhd::import {

using namespace layout;

namespace {

// The load's messages and titles become the import's: same checks, other words.
Refusal importRefusal(const Refusal& load, bool again) {
    // The cases compare whole message texts, so they must stay equal to the ones readContainer
    // gives. A text that matches none passes through with the load's own title.
    const std::string& key = load.message.key;
    const std::string title = load.title.key;
    if (key == "Error : Wrong file type...\n") return Refusal{key, "File Error"};
    if (key == "Error: Wrong file format.\n")
        return Refusal{"Error: Wrong format of ZCL File.\n", "File Error"};
    if (key == "Error ??? : ....\n") return Refusal{"Error XXX: ....\n", "File Error"};
    if (key == "Bad signature of the data.\n" && title == "Erreur fichier" && again)
        return Refusal{key, "File Error"};
    return load;
}

Refusal cannotOpen() {
    return Refusal{"Error[1] : Could'nt open ZCL file.\n", "Error"};
}

void indexFavourites(ImportedFile& file) {
    // Every flag is reset first, so a second read keeps none from the file's earlier content.
    file.inFavourites.assign(kMaxChannels, false);
    for (int n = 0; n < kFavouriteLists; ++n) {
        ConstChannelList list = std::as_const(file.db).favourite(n);
        const int count = list.usedCount();
        for (int i = 0; i < count; ++i) {
            const int c = list.entry(i);
            // An entry such as -1 is no slot and must not be used as an index. Whether the channel
            // is in use is not tested here.
            if (Database::isChannelSlot(c)) file.inFavourites[size_t(c)] = true;
        }
    }
}

} // namespace

std::optional<Refusal> readImportedFile(QIODevice& dev, ImportedFile& file, bool again) {
    Database staging;
    HeaderInfo info;
    if (std::optional<Refusal> refused = readContainer(dev, staging, info)) {
        file.valid = false;
        return importRefusal(*refused, again);
    }
    // Reached only after a full read; a refusal above leaves db, header and inFavourites as they
    // were.
    file.db = std::move(staging);
    file.header = info;
    file.valid = true;
    // Must follow the move, since it reads the lists from file.db.
    indexFavourites(file);
    return std::nullopt;
}

namespace {

std::optional<Refusal> readPath(const QString& path, ImportedFile& file, bool again) {
    const QFileInfo info(path);
    QFile f(path);
    if (!openInputFile(f, QIODevice::ReadOnly, nullptr)) {
        file.valid = false;
        return cannotOpen();
    }
    std::optional<Refusal> refused = readImportedFile(f, file, again);
    if (refused) return refused;
    // Recorded only after a successful read. On a recheck `path` refers to file.path itself, which
    // makes this a harmless self-assignment.
    file.path = path;
    file.size = info.size();
    file.modified = info.lastModified();
    return std::nullopt;
}

} // namespace

std::optional<Refusal> readImportedFile(const QString& path, ImportedFile& file) {
    return readPath(path, file, false);
}

FileState recheckImportedFile(ImportedFile& file, std::optional<Refusal>* refusal) {
    const QFileInfo info(file.path);
    if (file.path.isEmpty() || !info.exists()) return FileState::Missing;
    // All conditions must hold: a file of the same size but with another modification time is read
    // again, and so is an unchanged file whose last read failed.
    if (file.valid && info.isFile() && info.size() == file.size &&
        info.lastModified() == file.modified)
        return FileState::Ready;
    std::optional<Refusal> refused = readPath(file.path, file, true);
    if (!refused) return FileState::Ready;
    if (refusal) *refusal = refused;
    return FileState::Refused;
}

std::vector<int> importedFavouriteRows(const Database& imported, int n) {
    std::vector<int> rows;
    if (n < 0 || n >= kFavouriteLists) return rows;
    ConstChannelList list = imported.favourite(n);
    const int count = list.usedCount();
    for (int i = 0; i < count; ++i) {
        const int c = list.entry(i);
        // Slot 8000 passes and 8001 does not, even when in use. indexFavourites has no such bound,
        // so a channel can be flagged there and still be absent from these rows.
        if (c <= 8000 && isValidFavouriteReference(imported, c)) rows.push_back(c);
    }
    return rows;
}

} // namespace teshhd::import
