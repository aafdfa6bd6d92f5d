#include "editing/file_commands.h"

#include "database/templates.h"
#include "editing/after_load.h"

#include <QBuffer>
#include <QFile>

namespace teshhd {

namespace {

std::string modelTextOf(const std::string& model) { return "(Model: " + model + ")"; }

// Loads from a device into a staging database and commits it into the document.
std::optional<Refusal> loadInto(Document& doc, QIODevice& dev, CrcCheck crc = CrcCheck::Skip) {
    Database staging;
    HeaderInfo info;
    if (auto refused = readContainer(dev, staging, info, crc)) return refused;
    doc.db = std::move(staging);
    doc.header = info;
    doc.loaded = true;
    doc.modelText = modelTextOf(info.model);
    doc.modified = false;
    return std::nullopt;
}

void rebuildSwallowingErrors(Document& doc) {
    try {
        VerifyIntegrity(doc.db, doc.table);
    } catch (...) {
        // The load goes on with whatever the rebuild managed; it has no failure of its own.
    }
}

// The steps after a successful load: rebuild once with a favourite recount, then the views.
void finishLoad(Document& doc) {
    doc.table.favouritesRecounted = false;
    rebuildSwallowingErrors(doc);
    refreshAfterLoad(doc);
}

} // namespace

std::optional<Refusal> openContainer(Document& doc, const QString& path, CrcCheck crc) {
    QFile file(path);
    if (auto refused = openContainerFile(file)) return refused;
    return openContainer(doc, file, path, crc);
}

std::optional<Refusal> openContainer(Document& doc, QIODevice& dev, const QString& path, CrcCheck crc) {
    if (auto refused = loadInto(doc, dev, crc)) return refused;
    doc.filePath = path;
    doc.isNew = false;
    finishLoad(doc);
    return std::nullopt;
}

std::optional<Refusal> newFile(Document& doc, int option) {
    std::vector<uint8_t> bytes = templateContainer(option == 0 ? 0 : 1);
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    if (auto refused = loadInto(doc, buffer)) return refused;
    doc.filePath = option == 0 ? QStringLiteral("_empty.zcl") : QStringLiteral("_empty2.zcl");
    doc.isNew = true;
    if (option == 2) emptySatelliteTable(doc.db);
    for (int tuner = 0; tuner < 2; ++tuner) {
        doc.db.setControlMode(tuner, 0);
        doc.db.setMotorMode(tuner, 0);
        doc.db.setLnbPwr(tuner, 0);
    }
    finishLoad(doc);
    DeleteAllNewTp(doc.db);
    rebuildSwallowingErrors(doc);
    return std::nullopt;
}

namespace {

bool canSave(const Document& doc) { return doc.loaded && doc.db.satCount() >= 1; }

// The save's steps before writing: rebuild with the status reset, favourite write-back and
// the fresh header with its CRC.
HeaderBytes prepareSave(Document& doc) {
    try {
        rebuildWithStatusReset(doc.db, doc.table);
    } catch (...) {
        // The request is lowered by rebuildWithStatusReset; the save goes on.
    }
    SaveFav(doc.db, doc.favViews, true);
    return buildHeader(doc.db, doc.header.words, doc.modelText);
}

void noteSaved(Document& doc, const HeaderBytes& header) {
    doc.header.header = header;
    doc.modelText = modelTextOf(headerModel(header));
    doc.modified = false;
}

} // namespace

SaveOutcome saveContainer(Document& doc, const QString& path) {
    if (!canSave(doc)) return {SaveStatus::NoData, {}};
    HeaderBytes header = prepareSave(doc);
    QString error;
    if (!saveContainerFile(path, header, doc.db, &error)) return {SaveStatus::Failed, error};
    noteSaved(doc, header);
    doc.filePath = path;
    doc.isNew = false;
    return {SaveStatus::Saved, {}};
}

SaveOutcome saveContainer(Document& doc, QIODevice& dev) {
    if (!canSave(doc)) return {SaveStatus::NoData, {}};
    HeaderBytes header = prepareSave(doc);
    QString error;
    if (!writeContainer(dev, header, doc.db, &error)) return {SaveStatus::Failed, error};
    noteSaved(doc, header);
    return {SaveStatus::Saved, {}};
}

QString windowTitle(const Document& doc, const QString& fileCaption, const QString& newCaption) {
    const QString model = QString::fromLatin1(doc.modelText.c_str());
    if (doc.isNew) return QStringLiteral("TESH HD v4.08 - ") + newCaption + QStringLiteral(" - ") + model;
    return QStringLiteral("TESH HD v4.08 - ") + fileCaption + doc.filePath + QStringLiteral(" - ") + model;
}

} // namespace teshhd
