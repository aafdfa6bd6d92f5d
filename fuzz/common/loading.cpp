/*
 * Reads the patched bytes through an in-memory device into the staging database, and copies that
 * into the document only once the read has succeeded. A refusal returns before the edit scope
 * opens, so nothing in the document has been written by then.
 */
#include "common/loading.h"

#include "document/after_load.h"

#include <QBuffer>

namespace teshhd::fuzz {

bool loadPatched(Document& doc, Database& staging, const PatchedFile& file, const QString& path) {
    // No copy is made here, so `file` must keep its buffer unchanged until the read ends.
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    HeaderInfo info;
    if (readContainer(in, staging, info, CrcCheck::Skip)) return false;

    EditScope scope(doc, "Open", EditScope::Reset);
    scope.db() = staging;
    doc.backedUp.clear();
    doc.header = info;
    doc.loaded = true;
    doc.modelText = "(Model: ";
    doc.modelText += info.model;
    doc.modelText += ")";
    scope.table().favouritesRecounted = false;
    try {
        VerifyIntegrity(scope.db(), scope.table());
    } catch (...) {
        // As the open: the load goes on with whatever the rebuild managed.
    }
    refreshAfterLoad(scope);
    doc.filePath = path;
    doc.isNew = false;
    return true;
}

} // namespace teshhd::fuzz
