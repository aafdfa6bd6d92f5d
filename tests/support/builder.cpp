/*
 * Builds satellite, transponder and channel databases in memory for tests and turns them into the
 * bytes of a file. The constructor lays down empty but signed sections; the add methods then fill
 * records and return the index that later calls take, so a satellite comes first, then its
 * transponders, then channels on them. Changes gather in the shared db until file() puts a header
 * before the three sections and write() saves the result. The free functions read and write raw
 * files, recompute the payload checksum after a test has altered bytes, and supply filler data and
 * a completely filled database.
 */
#include "support/builder.h"

#include <QFile>
#include <zlib.h>

namespace teshhd::test {

using namespace layout;

Builder::Builder() {
    auto sign = [](std::vector<uint8_t>& s, uint32_t magic) {
        bytes::wr32(&s[0], magic);
        bytes::wr32(&s[4], kSectionVersion);
        bytes::wr32(&s[s.size() - 4], magic);
    };
    sign(db.satSection(), kSatMagic);
    sign(db.tpSection(), kTpMagic);
    sign(db.chSection(), kChMagic);
    // Index 0 is a real satellite and a real transponder slot, so an empty channel record has to
    // say -1 rather than stay at zero.
    for (int c = 0; c < kMaxChannels; ++c) {
        Channel ch = db.channel(c);
        ch.setServiceId(0xFFFF);
        ch.setSatId(-1);
        ch.setTpIndex(-1);
    }
    // The list is taken by value, yet it is a view: its setters write into db, as do those of the
    // satellite, block, transponder and channel objects below.
    auto init = [](ChannelList l, uint8_t cs, const std::string& t) {
        l.setCharSet(cs);
        l.setTitle(t);
        for (int i = 0; i < l.capacity(); ++i) l.setEntry(i, -1);
    };
    init(db.tvList(), 17, "TV");
    init(db.radioList(), 17, "Radio");
    for (int n = 0; n < kFavouriteLists; ++n) init(db.favourite(n), 2, "Favorites " + std::to_string(n + 1));
}

// Appends at satCount, so records stay contiguous and satellite k owns block k. The caller must
// stay below kMaxSatellites.
int Builder::addSatellite(const std::string& name, int tenths, int flag) {
    int k = db.satCount();
    Satellite s = db.satellite(k);
    s.setSatId(uint32_t(k));
    s.setDbStaus(1);
    s.setNameCharSet(2);
    s.setName(name);
    s.setDegrees(uint16_t(tenths));
    s.setWestEastFlag(uint32_t(flag));
    db.block(k).setDeliveryType(1);
    db.block(k).setOwnerSatId(uint32_t(k));
    db.setSatCount(int16_t(k + 1));
    return k;
}

int Builder::addTransponder(int sat, uint32_t freqKHz, uint32_t pol, uint16_t symbolRate, uint32_t fec) {
    Block b = db.block(sat);
    int t = int(b.tpCount());
    Transponder tp = db.transponder(sat, t);
    tp.setFrequency(freqKHz);
    tp.setPol(pol);
    tp.setSymbolRate(symbolRate);
    tp.setFec(fec);
    tp.setModulation(1);
    tp.setIsUsed(1);
    tp.setTpnameCharSet(2);
    // The order table starts as the identity: the third transponder gets slot 2 and order entry 2.
    b.setOrder(t, int16_t(t));
    b.setTpCount(uint32_t(t + 1));
    return t;
}

// A negative slot means the lowest unused one, which must exist. An explicit slot should be free,
// because the channel count rises by one either way. The transponder index is not checked against
// the block, so a test can place a channel on a slot that is not in use. The TV and radio lists
// are left alone.
int Builder::addChannel(int sat, int tp, const ChannelSpec& def, int slot) {
    if (slot < 0) {
        slot = 0;
        while (db.channel(slot).isUsed()) ++slot;
    }
    Channel ch = db.channel(slot);
    ch.setNameCharSet(2);
    ch.setServicename(def.name);
    ch.setProviderCharSet(2);
    ch.setProvider(def.provider);
    ch.setServiceId(def.serviceId);
    ch.setVideopid(def.videoPid);
    ch.setAudiopid(def.audioPid);
    ch.setDeliveryType(1);
    ch.setSatId(int16_t(sat));
    ch.setTpIndex(int16_t(tp));
    ch.setMinage(def.minage);
    ch.setIsUsed(1);
    ch.setServiceType(def.serviceType);
    for (size_t i = 0; i < def.cas.size() && i < 8; ++i) ch.setCasId(int(i), def.cas[i]);
    ch.setCasCount(uint8_t(def.cas.size()));
    ch.setCrypted(def.cas.empty() ? 0 : 1);
    ch.setLanguageCode(1, def.lang);
    ch.setLanguageCode(2, "");
    db.setChannelCount(db.channelCount() + 1);
    return slot;
}

// Entries {0, 3, 5, 8} fill positions 0 to 3, the rest become -1 and the count is 4. Passing a
// count of zero or more stores that number instead, even if it disagrees with the entries.
void Builder::setFavourites(int n, const std::vector<int16_t>& entries, int count) {
    ChannelList l = db.favourite(n);
    for (int i = 0; i < kFavouriteCapacity; ++i)
        l.setEntry(i, i < int(entries.size()) ? entries[size_t(i)] : int16_t(-1));
    l.setCount(uint16_t(count < 0 ? int(entries.size()) : count));
}

std::vector<uint8_t> Builder::file(const std::string& model) const {
    const uint16_t words[3] = {0xA1A1, 0x00A1, 0x00A1};
    HeaderBytes h = buildHeader(db, words, "");
    // The model can be written after the header is built, since the checksum in payloadCrcOf
    // covers only bytes behind the header.
    bytes::writeText(h.data() + kHdrModel, kHdrModelSize, kHdrModelSize, model);
    std::vector<uint8_t> out(h.begin(), h.end());
    for (const auto* s : {&db.satSection(), &db.tpSection(), &db.chSection()})
        out.insert(out.end(), s->begin(), s->end());
    return out;
}

QString Builder::write(const QString& dir, const QString& name, const std::string& model) const {
    QString path = dir + "/" + name;
    writeFile(path, file(model));
    return path;
}

// An empty result means either an empty file or one that could not be opened.
std::vector<uint8_t> readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray a = f.readAll();
    return std::vector<uint8_t>(a.begin(), a.end());
}

void writeFile(const QString& path, const std::vector<uint8_t>& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
}

ChannelSpec channelSpec(const std::string& name, uint8_t serviceType, std::vector<uint16_t> cas,
                        uint8_t minage) {
    ChannelSpec def;
    def.name = name;
    def.serviceType = serviceType;
    def.cas = std::move(cas);
    def.minage = minage;
    return def;
}

uint32_t payloadCrcOf(const std::vector<uint8_t>& file) {
    if (file.size() < kHeaderSize) return 0;
    return uint32_t(::crc32(0, file.data() + kHeaderSize, uInt(file.size() - kHeaderSize)));
}

// Call this after the last change to the payload; the buffer must already hold a whole header.
void fixCrc(std::vector<uint8_t>& file) { bytes::wr32(file.data() + kHdrCrc, payloadCrcOf(file)); }

void fillPattern(uint8_t* p, size_t n, uint8_t seed) {
    // 37 is odd, so the product alone repeats only every 256 bytes, and i >> 8 shifts each further
    // page by one. With seed 0, byte 1 is 37, byte 7 is 3 (259 - 256) and byte 256 is 1, not 0
    // again.
    for (size_t i = 0; i < n; ++i) p[i] = uint8_t(seed + 37 * i + (i >> 8));
}

Builder fullDatabase() {
    Builder b;
    for (int k = 0; k < kMaxSatellites; ++k) {
        b.addSatellite("Satellite " + std::to_string(k), 10 * k + (k % 3), k % 3);
        for (int t = 0; t < kMaxTransponders; ++t)
            b.addTransponder(k, 10700000 + 10000u * uint32_t(t), uint32_t(t % 4), 22000,
                             uint32_t(t % 13));
    }
    const char* langs[] = {"ENG", "FRE", "GER", "ITA", "SPA", "XYZ"};
    const uint8_t types[] = {1, 1, 1, 17, 22, 25, 2, 10, 12, 16, 99};
    for (int c = 0; c < kMaxChannels; ++c) {
        ChannelSpec s;
        s.name = (c % 7 == 0 ? "Channel with a longer name " : "Ch ") + std::to_string(c);
        s.provider = "Provider " + std::to_string(c % 50);
        s.serviceId = uint16_t(c);
        s.serviceType = types[c % 11];
        // The two conditions give channels with no, one or two CA ids: 2 has none and stays
        // unscrambled, 10 has 0x0500 alone, 15 has 0x0700 and 0x0500.
        if (c % 2) s.cas.push_back(uint16_t(0x0100 + 0x0100 * (c % 9)));
        if (c % 5 == 0) s.cas.push_back(0x0500);
        s.lang = langs[c % 6];
        s.minage = c % 13 == 0 ? 255 : 0;
        // Channels go round all satellites before moving to the next transponder. Passing c as the
        // slot avoids searching for a free one each time.
        b.addChannel(c % kMaxSatellites, (c / kMaxSatellites) % kMaxTransponders, s, c);
    }
    for (int n = 0; n < kFavouriteLists; ++n) {
        std::vector<int16_t> entries;
        for (int i = 0; i < kFavouriteCapacity; ++i)
            entries.push_back(int16_t((n * 997 + i * 19) % kMaxChannels));
        b.setFavourites(n, entries);
    }
    return b;
}

} // namespace teshhd::test
