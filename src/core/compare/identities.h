// The identities items are matched by across two databases: a satellite is its position, a
// transponder (inside its satellite) its frequency in MHz, symbol rate and polarisation.
#pragma once

#include "compare/key_pairing.h"
#include "database/records.h"

#include <cstdint>

namespace teshhd {

// Degrees and the west/east flag as stored.
inline uint64_t satelliteIdentity(uint16_t degrees, uint32_t westEastFlag) {
    return uint64_t(degrees) | (uint64_t(westEastFlag) << 16);
}
template <typename B> uint64_t satelliteIdentity(const SatelliteT<B>& s) {
    return satelliteIdentity(s.degrees(), s.westEastFlag());
}
inline uint16_t identityDegrees(uint64_t satellite) {
    return uint16_t(satellite);
}
inline uint32_t identityWestEastFlag(uint64_t satellite) {
    return uint32_t(satellite >> 16);
}

// MHz, symbol rate and polarisation as stored; a word is left free above the symbol rate.
inline WideKey transponderIdentity(uint32_t mhz, uint16_t symbolRate, uint32_t pol) {
    return {uint64_t(mhz) | (uint64_t(symbolRate) << 32), pol};
}
template <typename B> WideKey transponderIdentity(const TransponderT<B>& tp) {
    return transponderIdentity(tp.frequency() / 1000, tp.symbolRate(), tp.pol());
}

} // namespace teshhd
