// Little-endian reads and writes over raw section bytes, and fixed-width text fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace teshhd::bytes {

inline uint8_t rd8(const uint8_t* p) { return p[0]; }
inline uint16_t rd16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t rd32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline void wr8(uint8_t* p, uint8_t v) { p[0] = v; }
inline void wr16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void wr32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// Text up to the first NUL, or the whole field when it holds none.
inline std::string readText(const uint8_t* p, size_t width) {
    const void* nul = std::memchr(p, 0, width);
    size_t n = nul ? size_t(static_cast<const uint8_t*>(nul) - p) : width;
    return std::string(reinterpret_cast<const char*>(p), n);
}

// Stores at most maxChars bytes of s followed by a NUL when the field has room for one.
// Bytes behind the NUL keep their value: the receiver never reads past it.
inline void writeText(uint8_t* p, size_t width, size_t maxChars, std::string_view s) {
    size_t n = std::min({s.size(), maxChars, width});
    std::memcpy(p, s.data(), n);
    if (n < width) p[n] = 0;
}

} // namespace teshhd::bytes
