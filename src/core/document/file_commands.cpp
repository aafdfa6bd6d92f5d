#include "document/file_commands.h"

#include "base/atomic_file.h"
#include "base/input_file.h"
#include "database/templates.h"
#include "document/after_load.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

namespace teshhd {

// The file commands' access to what the document knows of its file.
class DocumentFile {
  public:
    static Document::File& of(Document& doc) { return doc.file_; }
};

namespace {

std::string modelTextOf(const std::string& model) {
    return "(Model: " + model + ")";
}

void rebuildSwallowingErrors(EditScope& scope) {
    try {
        VerifyIntegrity(scope.db(), scope.table());
    } catch (...) {
        // The load goes on with whatever the rebuild managed; it has no failure of its own.
    }
}

// Replaces the document's database by `staging` and runs the steps after a load: the
// rebuild with a favourite recount, then the views. `extra` runs between the two (new file).
// `staging` gets the database the document held, so that a caller keeping it can read the
// next file into memory already in use.
template <typename Extra>
void commitLoad(Document& doc, Database& staging, const HeaderInfo& info, Extra&& extra) {
    EditScope scope(doc, "Open", EditScope::Reset);
    std::swap(scope.db(), staging);
    DocumentFile::of(doc).backedUp.clear();
    DocumentFile::of(doc).header = info;
    DocumentFile::of(doc).loaded = true;
    DocumentFile::of(doc).modelText = modelTextOf(info.model);
    extra(scope);
    scope.table().favouritesRecounted = false;
    rebuildSwallowingErrors(scope);
    refreshAfterLoad(scope);
}

} // namespace

std::optional<Refusal> openContainer(Document& doc, const QString& path, CrcCheck crc) {
    QFile file(path);
    if (auto refused = openContainerFile(file)) return refused;
    return openContainer(doc, file, path, crc);
}

std::optional<Refusal> openContainer(Document& doc, QIODevice& dev, const QString& path,
                                     CrcCheck crc) {
    Database staging;
    return openContainer(doc, dev, path, crc, staging);
}

std::optional<Refusal> openContainer(Document& doc, QIODevice& dev, const QString& path,
                                     CrcCheck crc, Database& staging) {
    HeaderInfo info;
    if (auto refused = readContainer(dev, staging, info, crc)) return refused;
    commitLoad(doc, staging, info, [](EditScope&) {});
    DocumentFile::of(doc).path = path;
    DocumentFile::of(doc).isNew = false;
    return std::nullopt;
}

std::optional<Refusal> newFile(Document& doc, int option) {
    std::vector<uint8_t> bytes = templateContainer(option == 0 ? 0 : 1);
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    Database staging;
    HeaderInfo info;
    if (auto refused = readContainer(buffer, staging, info, CrcCheck::Skip)) return refused;
    commitLoad(doc, staging, info, [&](EditScope& scope) {
        Database& db = scope.db();
        if (option == 2) emptySatelliteTable(db);
        for (int tuner = 0; tuner < 2; ++tuner) {
            db.setControlMode(tuner, 0);
            db.setMotorMode(tuner, 0);
            db.setLnbPwr(tuner, 0);
        }
    });
    {
        EditScope scope(doc, "New empty file", EditScope::Reset);
        DeleteAllNewTp(scope.db());
        rebuildSwallowingErrors(scope);
    }
    DocumentFile::of(doc).path =
        option == 0 ? QStringLiteral("_empty.zcl") : QStringLiteral("_empty2.zcl");
    DocumentFile::of(doc).isNew = true;
    return std::nullopt;
}

namespace {

bool canSave(const Document& doc) {
    return doc.loaded() && doc.db().satCount() >= 1;
}

// The save's steps before writing: rebuild with the status reset, favourite write-back and
// the fresh header with its CRC. They belong to the point of the history being saved. An
// error leaves nothing to write.
std::optional<HeaderBytes> prepareSave(Document& doc, QString* error) {
    try {
        EditScope scope(doc, "Save", EditScope::FixUp);
        rebuildWithStatusReset(scope.db(), scope.table());
        SaveFav(scope.db(), scope.favViews(), true);
        return buildHeader(doc.db(), doc.header().words, doc.modelText());
    } catch (const std::exception& e) {
        *error =
            QStringLiteral("The data could not be prepared for saving (%1); nothing was written.")
                .arg(QString::fromUtf8(e.what()));
    } catch (...) {
        *error = QStringLiteral("The data could not be prepared for saving; nothing was written.");
    }
    return std::nullopt;
}

// Copies an existing target to "<target>.bak" the first time this document replaces it.
bool keepBackup(Document& doc, const QString& path, QString* error) {
    const QFileInfo target(path);
    if (!target.isFile()) return true;
    const QString key = target.absoluteFilePath();
    if (doc.backedUp().contains(key)) return true;
    const QString backup = path + QStringLiteral(".bak");
    QFile in(path);
    QString reason;
    if (openInputFile(in, QIODevice::ReadOnly, &reason)) {
        const QByteArray bytes = in.readAll();
        if (in.error() != QFileDevice::NoError)
            reason = in.errorString();
        else
            reason = writeFileAtomically(backup, bytes);
    }
    if (!reason.isEmpty()) {
        *error = QStringLiteral("The backup %1 could not be written (%2); nothing was saved.")
                     .arg(backup, reason);
        return false;
    }
    DocumentFile::of(doc).backedUp << key;
    return true;
}

void noteSaved(Document& doc, const HeaderBytes& header) {
    DocumentFile::of(doc).header.header = header;
    DocumentFile::of(doc).modelText = modelTextOf(headerModel(header));
    doc.markSaved();
}

} // namespace

SaveOutcome saveContainer(Document& doc, const QString& path, const SaveOptions& options) {
    if (!canSave(doc)) return {SaveStatus::NoData, {}};
    QString error;
    if (options.keepBackup && !keepBackup(doc, path, &error)) return {SaveStatus::Failed, error};
    std::optional<HeaderBytes> header = prepareSave(doc, &error);
    if (!header) return {SaveStatus::Failed, error};
    if (!saveContainerFile(path, *header, doc.db(), &error)) return {SaveStatus::Failed, error};
    noteSaved(doc, *header);
    DocumentFile::of(doc).path = path;
    DocumentFile::of(doc).isNew = false;
    return {SaveStatus::Saved, {}};
}

SaveOutcome saveContainer(Document& doc, QIODevice& dev) {
    if (!canSave(doc)) return {SaveStatus::NoData, {}};
    QString error;
    std::optional<HeaderBytes> header = prepareSave(doc, &error);
    if (!header) return {SaveStatus::Failed, error};
    if (!writeContainer(dev, *header, doc.db(), &error)) return {SaveStatus::Failed, error};
    noteSaved(doc, *header);
    return {SaveStatus::Saved, {}};
}

QString windowTitle(const Document& doc, const QString& fileCaption, const QString& newCaption) {
    const QString model = QString::fromLatin1(doc.modelText().c_str());
    if (doc.isNew())
        return QStringLiteral("TESH HD v4.08 - ") + newCaption + QStringLiteral(" - ") + model;
    return QStringLiteral("TESH HD v4.08 - ") + fileCaption + doc.filePath() + QStringLiteral(" - ") +
           model;
}

} // namespace teshhd
