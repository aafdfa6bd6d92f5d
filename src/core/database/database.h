// The channel database: the three section buffers byte for byte as in the file.
#pragma once

#include "database/records.h"

#include <optional>
#include <stdexcept>
#include <vector>

namespace teshhd {

class Database {
  public:
    // All three sections zero-filled (no magics): the state before any load.
    Database();

    std::vector<uint8_t>& satSection() { return sat_; }
    std::vector<uint8_t>& tpSection() { return tp_; }
    std::vector<uint8_t>& chSection() { return ch_; }
    const std::vector<uint8_t>& satSection() const { return sat_; }
    const std::vector<uint8_t>& tpSection() const { return tp_; }
    const std::vector<uint8_t>& chSection() const { return ch_; }

    static bool isSatSlot(long k) { return k >= 0 && k < layout::kMaxSatellites; }
    static bool isTpSlot(long t) { return t >= 0 && t < layout::kMaxTransponders; }
    static bool isChannelSlot(long c) { return c >= 0 && c < layout::kMaxChannels; }

    // Record access; an index out of range throws std::out_of_range (callers check first).
    Satellite satellite(int k) { return Satellite(satPtr(k)); }
    ConstSatellite satellite(int k) const { return ConstSatellite(const_cast<Database*>(this)->satPtr(k)); }
    Block block(int k) { return Block(blockPtr(k)); }
    ConstBlock block(int k) const { return ConstBlock(const_cast<Database*>(this)->blockPtr(k)); }
    Transponder transponder(int k, int t) { return Transponder(tpPtr(k, t)); }
    ConstTransponder transponder(int k, int t) const {
        return ConstTransponder(const_cast<Database*>(this)->tpPtr(k, t));
    }
    Channel channel(int c) { return Channel(chPtr(c)); }
    ConstChannel channel(int c) const { return ConstChannel(const_cast<Database*>(this)->chPtr(c)); }
    ChannelList tvList() { return ChannelList(&ch_[layout::kTvListOffset], layout::kTvListCapacity); }
    ConstChannelList tvList() const {
        return ConstChannelList(&ch_[layout::kTvListOffset], layout::kTvListCapacity);
    }
    ChannelList radioList() {
        return ChannelList(&ch_[layout::kRadioListOffset], layout::kRadioListCapacity);
    }
    ConstChannelList radioList() const {
        return ConstChannelList(&ch_[layout::kRadioListOffset], layout::kRadioListCapacity);
    }
    ChannelList favourite(int n) { return ChannelList(favPtr(n), layout::kFavouriteCapacity); }
    ConstChannelList favourite(int n) const {
        return ConstChannelList(const_cast<Database*>(this)->favPtr(n), layout::kFavouriteCapacity);
    }

    // Section-header settings shared by both tuners.
    uint32_t installType() const { return bytes::rd32(&sat_[8]); }
    void setInstallType(uint32_t v) { bytes::wr32(&sat_[8], v); }
    int32_t controlMode(int tuner) const { return int32_t(bytes::rd32(&sat_[tuner ? 16 : 12])); }
    void setControlMode(int tuner, int32_t v) { bytes::wr32(&sat_[tuner ? 16 : 12], uint32_t(v)); }
    uint32_t motorMode(int tuner) const { return bytes::rd32(&sat_[tuner ? 24 : 20]); }
    void setMotorMode(int tuner, uint32_t v) { bytes::wr32(&sat_[tuner ? 24 : 20], v); }
    uint8_t lnbPwr(int tuner) const { return sat_[tuner ? 29 : 28]; }
    void setLnbPwr(int tuner, uint8_t v) { sat_[tuner ? 29 : 28] = v; }
    uint16_t ifFreq() const { return bytes::rd16(&sat_[36]); }
    void setIfFreq(uint16_t v) { bytes::wr16(&sat_[36], v); }
    uint8_t ifchannel() const { return sat_[38]; }
    void setIfchannel(uint8_t v) { sat_[38] = v; }

    int16_t satCount() const { return int16_t(bytes::rd16(&sat_[layout::kSatCountOffset])); }
    void setSatCount(int16_t v) { bytes::wr16(&sat_[layout::kSatCountOffset], uint16_t(v)); }
    uint32_t channelCount() const { return bytes::rd32(&ch_[layout::kChannelCountOffset]); }
    void setChannelCount(uint32_t v) { bytes::wr32(&ch_[layout::kChannelCountOffset], v); }

    // satCount and channelCount as scan limits, never beyond the table.
    int satLimit() const;
    int channelLimit() const;
    // tpCount of satellite k's block, never beyond 200 (0 for a slot out of range).
    int tpLimit(int k) const;

    bool isSatUsed(int k) const { return isSatSlot(k) && satellite(k).inUse(); }
    bool isTpUsed(int k, int t) const { return isSatSlot(k) && isTpSlot(t) && transponder(k, t).inUse(); }
    bool isChannelUsed(int c) const { return isChannelSlot(c) && channel(c).inUse(); }

    // The satellite slot a channel refers to, when its satId names a slot (0..79).
    std::optional<int> satelliteOf(int c) const;
    // The transponder slot a channel refers to, when satId and tpIndex name slots.
    std::optional<std::pair<int, int>> transponderOf(int c) const;

    // Visits in-use channels in slot order: free slots extend the pass, which ends after
    // channelCount channels or at slot 9,999. f(c) returns false to stop early.
    template <typename F> void scanChannels(F&& f) const {
        int remaining = channelLimit();
        for (int c = 0; c < layout::kMaxChannels && remaining > 0; ++c) {
            if (!channel(c).inUse()) continue;
            --remaining;
            if constexpr (std::is_same_v<decltype(f(c)), bool>) {
                if (!f(c)) return;
            } else {
                f(c);
            }
        }
    }
    // Visits satellite slots below satCount, free slots extending the range; never past 79.
    // f(k, used) is called for every slot of the range, free ones included.
    template <typename F> void scanSatelliteRange(F&& f) const {
        int remaining = satLimit();
        for (int k = 0; k < layout::kMaxSatellites && remaining > 0; ++k) {
            bool used = satellite(k).inUse();
            if (used) --remaining;
            f(k, used);
        }
    }

    bool operator==(const Database&) const = default;

  private:
    uint8_t* satPtr(int k);
    uint8_t* blockPtr(int k);
    uint8_t* tpPtr(int k, int t);
    uint8_t* chPtr(int c);
    uint8_t* favPtr(int n);

    std::vector<uint8_t> sat_, tp_, ch_;
};

} // namespace teshhd
