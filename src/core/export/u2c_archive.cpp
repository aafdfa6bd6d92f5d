/*
 * Packs named byte strings into one archive held in memory. packArchive appends the member bodies
 * one after another while filling a directory of fixed-size entries, then appends the compressed
 * directory and a fixed-size trailer that tells where the directory lies. Offsets are taken from
 * the length of the output so far, so the order of the appends is part of the format.
 */
#include "export/u2c_archive.h"

#include "database/bytes.h"

#include <cstring>
#include <limits>
#include <stdexcept>
#include <zlib.h>

namespace teshhd::exports {

namespace {

// zlib stream at level 9 with the library's other defaults (window 15, memLevel 8).
std::string deflateLevel9(const std::string& data) {
    // compressBound gives the largest size the stream can take, so the buffer cannot be too small.
    // compress2 then puts the real length into size, and the string is cut to it.
    uLongf size = compressBound(uLong(data.size()));
    std::string out(size, '\0');
    const int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                             reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()), 9);
    if (rc != Z_OK) throw std::runtime_error("zlib compression failed");
    out.resize(size);
    return out;
}

uint32_t crcOf(const char* p, size_t n) {
    return uint32_t(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(p), uInt(n)));
}

// Overwrites four bytes in place. The string must already reach at + 4, which is why the directory
// and trailer are created at full size first.
void put32(std::string& out, size_t at, uint32_t v) {
    bytes::wr32(reinterpret_cast<uint8_t*>(out.data() + at), v);
}

// Throws instead of cutting a size down to 32 bits, which would leave a wrong length or offset in
// the archive.
uint32_t checked32(size_t n) {
    if (n > std::numeric_limits<uint32_t>::max()) throw std::length_error("archive too large");
    return uint32_t(n);
}

} // namespace

std::string packArchive(const std::vector<ArchiveMember>& members) {
    std::string file;
    std::string directory(kArchiveEntrySize * members.size(), '\0');
    for (size_t i = 0; i < members.size(); ++i) {
        const ArchiveMember& m = members[i];
        // The length goes into a single byte, so 255 is the limit.
        if (m.name.size() > 255) throw std::length_error("archive member name too long");
        const std::string packed = deflateLevel9(m.data);
        // Equal sizes also count as stored. An empty member is stored too, since a zlib stream of
        // no data still has a header and checksum.
        const bool stored = packed.size() >= m.data.size();
        const std::string& body = stored ? m.data : packed;

        const size_t e = i * kArchiveEntrySize;
        directory[e] = char(m.name.size());
        std::memcpy(directory.data() + e + 1, m.name.data(), m.name.size());
        put32(directory, e + 512, checked32(m.data.size()));
        put32(directory, e + 516, checked32(body.size()));
        // Must be taken before the body is appended, as the current length is where this body
        // starts.
        put32(directory, e + 520, checked32(file.size()));
        // The checksum covers the original data, whether or not the body is compressed.
        put32(directory, e + 524, crcOf(m.data.data(), m.data.size()));
        directory[e + 528] = stored ? 1 : 0;
        directory[e + 529] = char(stored ? 0 : kArchiveMaxLevelCode);
        file += body;
    }

    const uint32_t directoryOffset = checked32(file.size());
    const std::string packedDirectory = deflateLevel9(directory);
    file += packedDirectory;

    std::string trailer(kArchiveTrailerSize, '\0');
    // Covers the bodies and the packed directory, so it has to be computed before the trailer is
    // appended.
    put32(trailer, 0, crcOf(file.data(), file.size()));
    put32(trailer, 4, checked32(members.size()));
    put32(trailer, 8, 1);
    put32(trailer, 12, checked32(packedDirectory.size()));
    put32(trailer, 16, directoryOffset);
    trailer[20] = 1;
    file += trailer;
    // Called for its exception only: the finished archive must fit 32 bits as well.
    checked32(file.size());
    return file;
}

} // namespace teshhd::exports
