// The ZCL container: the 64-byte header and the three sections, read and written whole.
#pragma once

#include "base/message.h"
#include "database/database.h"

#include <QString>
#include <array>
#include <optional>
#include <string>

class QFile;
class QIODevice;

namespace teshhd {

using HeaderBytes = std::array<uint8_t, layout::kHeaderSize>;

// What a load keeps of the header.
struct HeaderInfo {
    HeaderBytes header{};
    uint16_t words[3] = {0xA1A1, 0x00A1, 0x00A1};
    std::string model; // the header's model string
    // Whether the header's CRC matched the payload as read; set only when asked for, since
    // the load itself does not check it and the CRC costs more than the read.
    std::optional<bool> crcOk;
};

enum class CrcCheck { Skip, Verify };

// Reads a container into `staging` (a scratch database) and fills `info`. The caller
// replaces its open database with `staging` only when this returns no refusal.
std::optional<Refusal> readContainer(QIODevice& dev, Database& staging, HeaderInfo& info,
                                     CrcCheck crc = CrcCheck::Skip);
// Opens an existing container file for reading and writing, as every load does.
std::optional<Refusal> openContainerFile(QFile& file);
// Refuses a path that exists but is no regular file (a folder, a pipe, a device): a pipe
// would keep a read waiting for ever. Readers run it before they open a file.
std::optional<Refusal> refuseIrregularFile(const QString& path);

// CRC-32 (zlib) of the three sections in file order.
uint32_t payloadCrc(const Database& db);
// A fresh header with the model rule, the header words and the CRC of the payload.
HeaderBytes buildHeader(const Database& db, const uint16_t words[3], const std::string& modelText);
// The model string stored in a header.
std::string headerModel(const HeaderBytes& header);

// Writes header and sections in file order; false with `error` filled when the device fails.
bool writeContainer(QIODevice& dev, const HeaderBytes& header, const Database& db, QString* error);
// Writes through a temporary file in the target folder renamed over the target, so a failure
// leaves any previous file intact.
bool saveContainerFile(const QString& path, const HeaderBytes& header, const Database& db,
                       QString* error);

} // namespace teshhd
