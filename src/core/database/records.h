// Typed accessors over the bytes of satellite, transponder, channel and list records.
#pragma once

#include "database/bytes.h"
#include "database/layout.h"

#include <cstring>
#include <type_traits>

namespace teshhd {

// Field accessors: a getter and, for mutable views, a setter of the same field.
#define TESHHD_FIELD(type, rd, wr, name, setter, off)                                              \
    type name() const { return type(bytes::rd(p_ + (off))); }                                      \
    void setter(type v) const                                                                      \
        requires Mutable                                                                           \
    {                                                                                              \
        bytes::wr(p_ + (off), decltype(bytes::rd(p_))(v));                                         \
    }
#define TESHHD_U8(name, setter, off) TESHHD_FIELD(uint8_t, rd8, wr8, name, setter, off)
#define TESHHD_U16(name, setter, off) TESHHD_FIELD(uint16_t, rd16, wr16, name, setter, off)
#define TESHHD_I16(name, setter, off) TESHHD_FIELD(int16_t, rd16, wr16, name, setter, off)
#define TESHHD_U32(name, setter, off) TESHHD_FIELD(uint32_t, rd32, wr32, name, setter, off)
#define TESHHD_I32(name, setter, off) TESHHD_FIELD(int32_t, rd32, wr32, name, setter, off)
#define TESHHD_TEXT(name, setter, off, width, maxChars)                                            \
    std::string name() const { return bytes::readText(p_ + (off), width); }                        \
    void setter(std::string_view v) const                                                          \
        requires Mutable                                                                           \
    {                                                                                              \
        bytes::writeText(p_ + (off), width, maxChars, v);                                          \
    }

template <typename B> class RecordBase {
  public:
    static constexpr bool Mutable = !std::is_const_v<B>;
    explicit RecordBase(B* p) : p_(p) {}
    B* data() const { return p_; }

  protected:
    B* p_;
};

// A record of fixed size N that can be cleared or copied whole. R is the record template, so
// a record copies only from a record of its own kind (mutable or const view).
template <template <typename> class R, typename B, size_t N>
class WholeRecord : public RecordBase<B> {
  public:
    using RecordBase<B>::RecordBase;
    using RecordBase<B>::Mutable;
    static constexpr size_t kSize = N;
    // Every byte of the record set to zero.
    void clear() const
        requires Mutable
    {
        std::memset(this->p_, 0, N);
    }
    // Every byte taken from `source` (which may be this same record).
    template <typename S> void copyFrom(const R<S>& source) const
        requires Mutable
    {
        std::memmove(this->p_, source.data(), N);
    }
};

// One satellite record (100 bytes) with the LNB and DiSEqC settings of both tuners.
template <typename B> class SatelliteT : public WholeRecord<SatelliteT, B, layout::kSatRecordSize> {
    using RecordBase<B>::p_;

  public:
    using WholeRecord<SatelliteT, B, layout::kSatRecordSize>::WholeRecord;
    using RecordBase<B>::Mutable;
    TESHHD_U32(satId, setSatId, 0)
    TESHHD_U8(dbStaus, setDbStaus, 4)
    TESHHD_U8(nameCharSet, setNameCharSet, 5)
    TESHHD_TEXT(name, setName, 6, 34, 33)
    TESHHD_U8(isSatActive, setIsSatActive, 40)
    TESHHD_U16(degrees, setDegrees, 44)
    TESHHD_U32(westEastFlag, setWestEastFlag, 48)
    TESHHD_U8(isLnbCfgActive, setIsLnbCfgActive, 52)
    TESHHD_U32(freqLo, setFreqLo, 56)
    TESHHD_U32(freqHi, setFreqHi, 60)
    TESHHD_U8(toneburstId, setToneburstId, 64)
    TESHHD_U8(diseqc10Id, setDiseqc10Id, 65)
    TESHHD_U8(diseqc11Id, setDiseqc11Id, 66)
    TESHHD_U8(SMATV, setSMATV, 67)
    TESHHD_U8(diseqc11Rep, setDiseqc11Rep, 68)
    TESHHD_U8(diseqc12Pos, setDiseqc12Pos, 69)
    TESHHD_U8(isLnbCfgActive2, setIsLnbCfgActive2, 76)
    TESHHD_U32(freqLo2, setFreqLo2, 80)
    TESHHD_U32(freqHi2, setFreqHi2, 84)
    TESHHD_U8(toneburstId2, setToneburstId2, 88)
    TESHHD_U8(diseqc10Id2, setDiseqc10Id2, 89)
    TESHHD_U8(diseqc11Id2, setDiseqc11Id2, 90)
    TESHHD_U8(SMATV2, setSMATV2, 91)
    TESHHD_U8(diseqc11Rep2, setDiseqc11Rep2, 92)
    TESHHD_U8(diseqc12Pos2, setDiseqc12Pos2, 93)
    bool inUse() const { return dbStaus() == 1; }
};

// One transponder record (88 bytes).
template <typename B>
class TransponderT : public WholeRecord<TransponderT, B, layout::kTpRecordSize> {
    using RecordBase<B>::p_;

  public:
    using WholeRecord<TransponderT, B, layout::kTpRecordSize>::WholeRecord;
    using RecordBase<B>::Mutable;
    TESHHD_U32(tptsId, setTptsId, 0)
    TESHHD_U32(tponId, setTponId, 8)
    TESHHD_U32(frequency, setFrequency, 12)
    TESHHD_U32(iffrequency, setIffrequency, 16)
    TESHHD_U16(symbolRate, setSymbolRate, 20)
    TESHHD_U32(fec, setFec, 24)
    TESHHD_U32(pol, setPol, 28)
    TESHHD_U32(westEastFlag, setWestEastFlag, 36)
    TESHHD_U32(modulation, setModulation, 44)
    TESHHD_U16(sigQuality, setSigQuality, 76)
    TESHHD_U8(isUsed, setIsUsed, 78)
    TESHHD_U8(tpnameCharSet, setTpnameCharSet, 79)
    TESHHD_TEXT(tpname, setTpname, 80, 8, 8)
    bool inUse() const { return isUsed() == 1; }
};

// The header words of one transponder block (its records are reached through the Database).
template <typename B> class BlockT : public RecordBase<B> {
    using RecordBase<B>::p_;

  public:
    using RecordBase<B>::RecordBase;
    using RecordBase<B>::Mutable;
    TESHHD_U32(deliveryType, setDeliveryType, 0)
    TESHHD_U32(ownerSatId, setOwnerSatId, 4)
    TESHHD_U32(tpCount, setTpCount, 12)
    // Slot index at order position i (0..199); the caller checks i.
    int16_t order(int i) const { return int16_t(bytes::rd16(p_ + layout::kTpOrderOffset + 2 * i)); }
    void setOrder(int i, int16_t slot) const
        requires Mutable
    {
        bytes::wr16(p_ + layout::kTpOrderOffset + 2 * i, uint16_t(slot));
    }
};

// One channel record (228 bytes).
template <typename B> class ChannelT : public WholeRecord<ChannelT, B, layout::kChRecordSize> {
    using RecordBase<B>::p_;

  public:
    using WholeRecord<ChannelT, B, layout::kChRecordSize>::WholeRecord;
    using RecordBase<B>::Mutable;
    static constexpr uint16_t kPidMask = 0x1FFF;
    TESHHD_U8(nameCharSet, setNameCharSet, 0)
    TESHHD_TEXT(servicename, setServicename, 1, 33, 32)
    TESHHD_U8(providerCharSet, setProviderCharSet, 34)
    TESHHD_TEXT(provider, setProvider, 35, 33, 32)
    TESHHD_U16(serviceId, setServiceId, 68)
    TESHHD_U8(xvalid, setXvalid, 72)
    TESHHD_U16(pcrpidWord, setPcrpidWord, 73)
    TESHHD_U16(videopidWord, setVideopidWord, 76)
    TESHHD_U16(audiopidWord, setAudiopidWord, 88)
    TESHHD_U16(txtpidWord, setTxtpidWord, 184)
    TESHHD_U32(deliveryType, setDeliveryType, 188)
    TESHHD_I16(satId, setSatId, 192)
    TESHHD_I16(tpIndex, setTpIndex, 196)
    TESHHD_U8(flags, setFlags, 198)
    TESHHD_U8(minage, setMinage, 199)
    TESHHD_U8(isUsed, setIsUsed, 202)
    TESHHD_U8(editedFlag, setEditedFlag, 203)
    TESHHD_U8(serviceType, setServiceType, 204)
    TESHHD_U8(casCount, setCasCount, 206)
    TESHHD_U8(crypted, setCrypted, 224)

    uint16_t pcrpid() const { return pcrpidWord() & kPidMask; }
    uint16_t videopid() const { return videopidWord() & kPidMask; }
    uint16_t audiopid() const { return audiopidWord() & kPidMask; }
    uint16_t txtpid() const { return txtpidWord() & kPidMask; }
    // PID writes change the low 13 bits only; the top 3 bits keep their value.
    void setVideopid(uint16_t pid) const
        requires Mutable
    {
        setVideopidWord(keepTop(videopidWord(), pid));
    }
    void setAudiopid(uint16_t pid) const
        requires Mutable
    {
        setAudiopidWord(keepTop(audiopidWord(), pid));
    }
    void setTxtpid(uint16_t pid) const
        requires Mutable
    {
        setTxtpidWord(keepTop(txtpidWord(), pid));
    }

    uint16_t casId(int i) const { return bytes::rd16(p_ + 208 + 2 * i); }
    void setCasId(int i, uint16_t v) const
        requires Mutable
    {
        bytes::wr16(p_ + 208 + 2 * i, v);
    }
    static constexpr int kCasSlots = 8;

    // Language n (1 or 2): letters read from the highest offset down, trimmed, upper-cased.
    std::string languageCode(int n) const;
    // Stores the first letter at the highest offset; an empty code stores 0xFF in all three.
    // Defined here: clang does not match an out-of-line definition of a constrained member.
    void setLanguageCode(int n, std::string_view code) const
        requires Mutable
    {
        uint8_t* p = p_ + langOffset(n);
        if (code.empty()) {
            p[0] = p[1] = p[2] = 0xFF;
            return;
        }
        for (int i = 0; i < 3; ++i) p[2 - i] = i < int(code.size()) ? uint8_t(code[i]) : 0;
    }

    bool isRadio() const { return serviceType() == 2 || serviceType() == 10; }
    // In use: isUsed non-zero and both references 0 or more.
    bool inUse() const { return isUsed() != 0 && satId() >= 0 && tpIndex() >= 0; }

  private:
    static uint16_t keepTop(uint16_t word, uint16_t pid) {
        return uint16_t((word & ~kPidMask) | (pid & kPidMask));
    }
    static size_t langOffset(int n) { return n == 2 ? 104 : 92; }
};

// A channel order list: the TV list (8,000), the radio list (2,000) or a favourite list (500).
template <typename B> class ChannelListT : public RecordBase<B> {
    using RecordBase<B>::p_;

  public:
    using RecordBase<B>::Mutable;
    ChannelListT(B* p, int capacity) : RecordBase<B>(p), capacity_(capacity) {}
    TESHHD_U16(count, setCount, 0)
    TESHHD_U8(charSet, setCharSet, 2)
    TESHHD_TEXT(title, setTitle, 3, 33, 32)
    int capacity() const { return capacity_; }
    // Entry at position i (0..capacity-1); the caller checks i.
    int16_t entry(int i) const { return int16_t(bytes::rd16(p_ + layout::kListHeaderSize + 2 * i)); }
    void setEntry(int i, int16_t slot) const
        requires Mutable
    {
        bytes::wr16(p_ + layout::kListHeaderSize + 2 * i, uint16_t(slot));
    }
    // The stored count, never more than the capacity.
    int usedCount() const { return count() < capacity_ ? count() : capacity_; }

  private:
    int capacity_;
};

#undef TESHHD_FIELD
#undef TESHHD_U8
#undef TESHHD_U16
#undef TESHHD_I16
#undef TESHHD_U32
#undef TESHHD_I32
#undef TESHHD_TEXT

template <typename B> std::string ChannelT<B>::languageCode(int n) const {
    size_t off = langOffset(n);
    std::string code;
    for (int i = 2; i >= 0; --i) code.push_back(char(p_[off + i]));
    // Trim blanks and control characters (0xFF counts as neither and stays).
    auto isTrim = [](char c) { return uint8_t(c) <= 0x20; };
    while (!code.empty() && isTrim(code.back())) code.pop_back();
    size_t b = 0;
    while (b < code.size() && isTrim(code[b])) ++b;
    code.erase(0, b);
    for (char& c : code)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return code;
}

using Satellite = SatelliteT<uint8_t>;
using ConstSatellite = SatelliteT<const uint8_t>;
using Transponder = TransponderT<uint8_t>;
using ConstTransponder = TransponderT<const uint8_t>;
using Block = BlockT<uint8_t>;
using ConstBlock = BlockT<const uint8_t>;
using Channel = ChannelT<uint8_t>;
using ConstChannel = ChannelT<const uint8_t>;
using ChannelList = ChannelListT<uint8_t>;
using ConstChannelList = ChannelListT<const uint8_t>;

} // namespace teshhd
