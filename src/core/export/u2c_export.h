// "Save as U2C File": the database's three tables as CSV files packed into one archive.
#pragma once

#include "export/u2c_tables.h"

#include <QString>

namespace teshhd::exports {

// Member names, in archive order.
inline constexpr const char* kSatListFile = "e_SatList.csv";
inline constexpr const char* kTpListFile = "e_TpList.csv";
inline constexpr const char* kChannelFile = "e_TR.csv";

// Shown (information) when the tables could not be built; nothing is written.
inline constexpr const char* kU2CBuildFailedText = "Unknown error !!! File not saved.";
// Shown (information) after the success message when a transponder was skipped.
inline constexpr const char* kU2CNotConvertedText =
    "Some channels have not been converted. (Wrong values or other bugs).\r\n"
    "Go to (Menu/Tools/Optimize and Verify), start cleaning, then repeat the process if you "
    "want.\r\n";

// Whether the panel may open: a container is loaded and satCount is above 0. Otherwise the
// warning of this label is shown ("No file or data loaded ! Could'nt save...").
bool canExportU2C(bool loaded, const Database& db);
inline constexpr const char* kU2CNoDataLabel = "opd1_0";

struct U2CFile {
    std::string bytes;         // the whole archive
    bool notConverted = false; // see U2CTables
};

// The archive of the three tables as CSV texts. Throws only when memory or zlib fail.
U2CFile buildU2CFile(const Database& db, const U2COptions& options);

enum class U2CStatus { Saved, BuildFailed, WriteFailed };

struct U2COutcome {
    U2CStatus status = U2CStatus::Saved;
    bool notConverted = false;
    // BuildFailed: kU2CBuildFailedText; WriteFailed: the platform's message.
    QString error;
};

// Builds the archive and writes it to `path` whole (an existing file is replaced; the
// overwrite question is the caller's). On failure nothing at `path` changes.
U2COutcome saveU2CFile(const Database& db, const U2COptions& options, const QString& path);

// The success line: the file name, a blank and the caption of opd1_2 ("are successfully saved.").
QString u2cSavedText(const QString& fileName, const QString& savedCaption);

} // namespace teshhd::exports
