/*
 * Exports the database as one archive file and reports how that went. saveU2CFile has buildU2CFile
 * make all bytes in memory first and only then writes them, so a failed build never reaches the
 * disk. Exceptions from the build end here as a status and a text.
 */
#include "export/u2c_export.h"

#include "base/atomic_file.h"
#include "export/csv.h"
#include "export/u2c_archive.h"

#include <exception>

namespace teshhd::exports {

bool canExportU2C(bool loaded, const Database& db) {
    return loaded && db.satLimit() > 0;
}

U2CFile buildU2CFile(const Database& db, const U2COptions& options) {
    const U2CTables tables = buildU2CTables(db, options);
    U2CFile out;
    out.notConverted = tables.notConverted;
    // The list order is the order of the members in the archive.
    out.bytes = packArchive({{kSatListFile, csvText(tables.satellites)},
                             {kTpListFile, csvText(tables.transponders)},
                             {kChannelFile, csvText(tables.channels)}});
    return out;
}

U2COutcome saveU2CFile(const Database& db, const U2COptions& options, const QString& path) {
    U2COutcome outcome;
    U2CFile file;
    try {
        file = buildU2CFile(db, options);
    } catch (const std::exception&) {
        outcome.status = U2CStatus::BuildFailed;
        outcome.error = QString::fromLatin1(kU2CBuildFailedText);
        return outcome;
    }
    // Set before the write, so the flag is also filled in when the write fails.
    outcome.notConverted = file.notConverted;
    // An empty text from the writer means success; status then keeps its initial value Saved.
    outcome.error = writeFileAtomically(path, file.bytes);
    if (!outcome.error.isEmpty()) outcome.status = U2CStatus::WriteFailed;
    return outcome;
}

QString u2cSavedText(const QString& fileName, const QString& savedCaption) {
    return fileName + QLatin1Char(' ') + savedCaption;
}

} // namespace teshhd::exports
