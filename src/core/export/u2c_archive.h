// The archive format of a U2C file: zlib members, a compressed directory and a trailer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace teshhd::exports {

struct ArchiveMember {
    std::string name; // file name without folder, at most 255 single-byte characters
    std::string data;
};

inline constexpr size_t kArchiveEntrySize = 532;
inline constexpr size_t kArchiveTrailerSize = 36;
// The level code written for a member stored at zlib's maximum level.
inline constexpr uint8_t kArchiveMaxLevelCode = 3;

// The archive bytes: each member as a zlib stream at level 9 (or unchanged when that is not
// smaller), the directory entries as one zlib stream at level 9, then the trailer.
// Throws std::length_error for a name longer than 255 bytes or data beyond 32-bit sizes.
std::string packArchive(const std::vector<ArchiveMember>& members);

} // namespace teshhd::exports
