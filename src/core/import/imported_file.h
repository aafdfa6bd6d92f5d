// The second container of an import: its sections in the import buffers, read with the
// import's checks and messages, and read again for each satellite when the file changed.
#pragma once

#include "database/container.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>
#include <vector>

class QIODevice;

namespace teshhd::import {

// The import buffers and what is known of the file they were read from.
struct ImportedFile {
    Database db; // the second file's three sections, as read; the merge never writes them
    HeaderInfo header;
    QString path; // the file name remembered from the dialog
    bool valid = false;
    // The file as it was when read: a file that still looks so is not read again.
    qint64 size = -1;
    QDateTime modified;

    // Per channel slot of the second file: whether one of its ten favourite lists names it
    // (below the list's count), whatever lists are copied.
    std::vector<bool> inFavourites;
};

// Reads a container from `dev` into `file` with the import's checks and messages; `again`
// names the read of a file already checked once (its short satellite section is a
// "File Error"). On a refusal `file` keeps what it held, marked invalid.
std::optional<Refusal> readImportedFile(QIODevice& dev, ImportedFile& file, bool again = false);

// Opens and reads the file chosen in the dialog (a folder, a pipe or a device is refused).
std::optional<Refusal> readImportedFile(const QString& path, ImportedFile& file);

enum class FileState {
    Ready,   // the buffers hold the file as it is now
    Missing, // the remembered file is gone
    Refused, // the file is there but fails the checks now
};

// Makes sure the buffers hold the remembered file before a satellite is
// merged. The file is read again (with every check) only when its size or modification time
// differs from the last read, since the merge leaves the buffers as they were read.
FileState recheckImportedFile(ImportedFile& file, std::optional<Refusal>* refusal = nullptr);

// The entries of list n (0..9) of the second file that its view shows: references from 0 to
// 8,000 naming channels in use there, in list order.
std::vector<int> importedFavouriteRows(const Database& imported, int n);

} // namespace teshhd::import
