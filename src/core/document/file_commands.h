// Open, save and new file: the editor's file commands without any window.
#pragma once

#include "document/document.h"

#include <QByteArray>
#include <optional>

namespace teshhd {

// "Open ZCL File": reads the file into a staging copy and replaces the open database only
// when every check passed; a refusal leaves the document exactly as it was. A successful
// load starts the history again.
// With CrcCheck::Verify the header's CRC is compared with the payload as read (doc.header().crcOk).
std::optional<Refusal> openContainer(Document& doc, const QString& path,
                                     CrcCheck crc = CrcCheck::Skip);
// The same load from a device already open for reading; `path` is what the title shows.
std::optional<Refusal> openContainer(Document& doc, QIODevice& dev, const QString& path,
                                     CrcCheck crc = CrcCheck::Skip);
// The same with a staging database the caller keeps between loads: after a successful load it
// holds the database the document held before, so repeated loads reuse their memory. After a
// refusal it holds what the refused read left.
std::optional<Refusal> openContainer(Document& doc, QIODevice& dev, const QString& path,
                                     CrcCheck crc, Database& staging);

// "New empty file" with option 0 (older satellite names), 1 (updated names) or
// 2 (no satellites): loads the built-in template through the same path as a file.
std::optional<Refusal> newFile(Document& doc, int option);

enum class SaveStatus { Saved, NoData, Failed };

struct SaveOptions {
    // When the save replaces an existing file, keep that file first as "<file>.bak", once per
    // opened file: later saves of the same file keep the first backup. A backup that cannot
    // be written stops the save.
    bool keepBackup = false;
};
struct SaveOutcome {
    SaveStatus status = SaveStatus::Saved;
    QString error; // why the save failed: the platform's message, or the preparation's
};

// "Save as ZCL File" to `path` (the overwrite question is the caller's): rebuild with the
// status reset, favourite write-back, fresh header and CRC, atomic write. When the
// preparation fails nothing is written. A save marks the history's saved position.
SaveOutcome saveContainer(Document& doc, const QString& path, const SaveOptions& options = {});
// The same save into a device already open for writing (the file path is left as it was).
SaveOutcome saveContainer(Document& doc, QIODevice& dev);

// "TESH HD v4.08 - File: <path> - (Model: ...)" with the caption of opd0_0 or opd0_1 given.
QString windowTitle(const Document& doc, const QString& fileCaption, const QString& newCaption);

} // namespace teshhd
