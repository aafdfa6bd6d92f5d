/*
 * Reads and writes the container as a header followed by the satellite, transponder and channel
 * sections, in that order. Reading checks the header and then one section after another, and stops
 * at the first refusal, which leaves the staging database partly overwritten. For writing,
 * buildHeader computes the CRC from the database as it stands, and writeContainer stores that
 * header as given, so the header has to be built after the last change to the database.
 * saveContainerFile wraps the same writing in a temporary file that replaces the target on commit.
 */
#include "database/container.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstring>
#include <zlib.h>

namespace teshhd {

using namespace layout;

namespace {

Refusal refusal(const char* message, const char* title) {
    return Refusal{message, title};
}

// Reads up to n bytes and zero-fills what did not arrive; returns how many arrived.
qint64 readSome(QIODevice& dev, uint8_t* dst, qint64 n) {
    qint64 total = 0;
    while (total < n) {
        // A device may deliver less than asked for, so reading goes on until n bytes are in; 0
        // (the end) or a negative result (an error) stops it.
        qint64 got = dev.read(reinterpret_cast<char*>(dst) + total, n - total);
        if (got <= 0) break;
        total += got;
    }
    if (total < n) std::memset(dst + total, 0, size_t(n - total));
    return total;
}

bool sectionSigned(const std::vector<uint8_t>& s, uint32_t magic) {
    // The magic stands in the first and the last four bytes, so a section whose end is shifted or
    // overwritten fails even when its start looks right. The section must hold at least four
    // bytes, or the size minus 4 wraps around.
    return bytes::rd32(&s[0]) == magic && bytes::rd32(&s[4]) == kSectionVersion &&
           bytes::rd32(&s[s.size() - 4]) == magic;
}

uint32_t crcOf(const std::vector<uint8_t>& s, uint32_t crc) {
    return uint32_t(::crc32(crc, s.data(), uInt(s.size())));
}

} // namespace

std::optional<Refusal> readContainer(QIODevice& dev, Database& staging, HeaderInfo& info,
                                     CrcCheck crc) {
    // A reused `info` must not keep the CRC result of an earlier load.
    info.crcOk.reset();
    // The count can be ignored: a header cut short is filled with zeros, and the satellite section
    // then comes up short at the latest.
    readSome(dev, info.header.data(), kHeaderSize);
    const uint8_t* h = info.header.data();
    if (std::memcmp(h, "DRAV", 4) != 0 && std::memcmp(h, "MIRT", 4) != 0)
        return refusal("Error : Wrong file type...\n", "Error file");
    if (bytes::readText(h + kHdrTypeTag, 8) != "LUMO")
        return refusal("Error: Wrong file format.\n", "Error file");
    if (bytes::rd32(h + kHdrPayloadLength) != kPayloadSize)
        return refusal("Error ??? : ....\n", "Unknown error");

    // The sections are read directly into the staging vectors, which already have their full size;
    // the reads never resize them.
    auto& sat = staging.satSection();
    if (readSome(dev, sat.data(), kSatSectionSize) < qint64(kSatSectionSize))
        return refusal("Bad signature of the data.\n", "Erreur fichier");
    if (!sectionSigned(sat, kSatMagic))
        return refusal("Bad signature of the data.\n", "File Error");

    auto& tp = staging.tpSection();
    if (readSome(dev, tp.data(), kTpSectionSize) < qint64(kTpSectionSize))
        return refusal("Transponder data corrupted.\n", "Erreur fichier");
    if (!sectionSigned(tp, kTpMagic))
        return refusal("Wrong version of the database of the transponders.\n", "File Error");

    // A short channel section is refused too: nothing of an earlier database may fill it.
    auto& ch = staging.chSection();
    if (readSome(dev, ch.data(), kChSectionSize) < qint64(kChSectionSize) ||
        !sectionSigned(ch, kChMagic))
        return refusal("Wrong version of the database of the channels\n", "File Error");

    // The words and the model are filled in only after all three sections have passed, while
    // info.header is overwritten even by a refused load.
    for (int i = 0; i < 3; ++i)
        info.words[i] = bytes::rd16(h + kHdrWords + 2 * i);
    info.model = headerModel(info.header);
    // A mismatch is only reported through crcOk; the load still succeeds.
    if (crc == CrcCheck::Verify) info.crcOk = bytes::rd32(h + kHdrCrc) == payloadCrc(staging);
    return std::nullopt;
}

std::optional<Refusal> refuseIrregularFile(const QString& path) {
    const QFileInfo info(path);
    // A path that does not exist passes here; openContainerFile then fails on it when opening.
    if (info.exists() && !info.isFile())
        return Refusal{Message("Error : Don't open this file.\n%s is not a regular file.\n",
                               {QDir::toNativeSeparators(path).toStdString()}),
                       "Error file"};
    return std::nullopt;
}

std::optional<Refusal> openContainerFile(QFile& file) {
    if (auto refused = refuseIrregularFile(file.fileName())) return refused;
    // Without ExistingOnly, ReadWrite would create a missing file. Asking for write access also
    // refuses a file that can be read but not written.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return refusal("Error : Don't open this file.\n", "Error file");
    return std::nullopt;
}

uint32_t payloadCrc(const Database& db) {
    // This call gives zlib's start value. Passing each result on to the next section yields the
    // same CRC as one run over the three sections laid end to end, so their order matters.
    uint32_t crc = uint32_t(::crc32(0, nullptr, 0));
    crc = crcOf(db.satSection(), crc);
    crc = crcOf(db.tpSection(), crc);
    return crcOf(db.chSection(), crc);
}

std::string headerModel(const HeaderBytes& header) {
    return bytes::readText(header.data() + kHdrModel, kHdrModelSize);
}

HeaderBytes buildHeader(const Database& db, const uint16_t words[3], const std::string& modelText) {
    // Starts zeroed, so header bytes that no line below sets are written as 0.
    HeaderBytes h{};
    std::memcpy(h.data(), "DRAV", 4);
    bytes::writeText(h.data() + kHdrTypeTag, 8, 8, "LUMO");
    // Only two model strings are ever written: text containing "200" selects the first, anything
    // else, empty text included, the second. Other model text from a loaded header is not carried
    // over.
    const bool du200 = modelText.find("200") != std::string::npos;
    bytes::writeText(h.data() + kHdrModel, kHdrModelSize, kHdrModelSize,
                     du200 ? "ZEROZ-DU200" : "ZEROZ-VI100");
    for (int i = 0; i < 3; ++i)
        bytes::wr16(h.data() + kHdrWords + 2 * i, words[i]);
    bytes::wr32(h.data() + kHdrPayloadLength, uint32_t(kPayloadSize));
    bytes::wr32(h.data() + kHdrCrc, payloadCrc(db));
    return h;
}

bool writeContainer(QIODevice& dev, const HeaderBytes& header, const Database& db, QString* error) {
    // A short write is retried for the rest: the retry fails with the system's reason (a
    // full disk reports itself that way), which the error then names.
    auto put = [&](const uint8_t* p, size_t n) {
        qint64 done = 0;
        while (done < qint64(n)) {
            const qint64 w = dev.write(reinterpret_cast<const char*>(p) + done, qint64(n) - done);
            if (w <= 0) return false;
            done += w;
        }
        return true;
    };
    // The chain stops at the first part that fails, so errorString() below still describes that
    // failure.
    if (put(header.data(), header.size()) && put(db.satSection().data(), kSatSectionSize) &&
        put(db.tpSection().data(), kTpSectionSize) && put(db.chSection().data(), kChSectionSize))
        return true;
    if (error) *error = dev.errorString();
    return false;
}

bool saveContainerFile(const QString& path, const HeaderBytes& header, const Database& db,
                       QString* error) {
    QSaveFile file(path);
    // Without Qt's own buffer a failing write shows in its return value instead of at a later
    // flush.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error) *error = file.errorString();
        return false;
    }
    if (!writeContainer(file, header, db, error)) {
        // Drops the temporary file and leaves the target as it was; writeContainer has already
        // filled `error`.
        file.cancelWriting();
        return false;
    }
    // The target is replaced only here, so a failure up to this point is still harmless to the
    // previous file.
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace teshhd
