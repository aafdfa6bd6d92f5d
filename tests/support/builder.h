// Builds small test databases and container files in code.
#pragma once

#include "database/container.h"
#include "database/database.h"

#include <QString>
#include <string>
#include <vector>

namespace teshhd::test {

// The entries of an order or favourite list below its count, in list order.
template <typename L> std::vector<int> entries(L list) {
    std::vector<int> out;
    for (int i = 0; i < list.usedCount(); ++i)
        out.push_back(list.entry(i));
    return out;
}

// The names of the channels in use, by slot.
inline std::vector<std::string> namesBySlot(const Database& db) {
    std::vector<std::string> out;
    db.scanChannels([&](int c) { out.push_back(db.channel(c).servicename()); });
    return out;
}

// The names of the channels of favourite list n (0-based), in list order.
inline std::vector<std::string> favouriteNames(const Database& db, int n) {
    std::vector<std::string> out;
    for (int c : entries(db.favourite(n)))
        out.push_back(db.channel(c).servicename());
    return out;
}

struct ChannelSpec {
    std::string name = "Channel";
    std::string provider = "Provider";
    uint16_t serviceId = 100;
    uint8_t serviceType = 1;
    uint16_t videoPid = 0x100;
    uint16_t audioPid = 0x101;
    std::vector<uint16_t> cas;
    std::string lang = "ENG";
    uint8_t minage = 0;
};

class Builder {
  public:
    // Signed sections, empty TV/radio/favourite lists, no satellites, no channels.
    Builder();
    int addSatellite(const std::string& name, int tenths = 192, int flag = 2);
    int addTransponder(int sat, uint32_t freqKHz = 10714000, uint32_t pol = 0,
                       uint16_t symbolRate = 22000, uint32_t fec = 8);
    // Adds a channel in the lowest free slot (or in `slot` when given) and counts it.
    int addChannel(int sat, int tp, const ChannelSpec& def = {}, int slot = -1);
    void setFavourites(int n, const std::vector<int16_t>& entries, int count = -1);

    // The whole container file: header (model, CRC) followed by the sections.
    std::vector<uint8_t> file(const std::string& model = "ZEROZ-VI100") const;
    // Writes file() to dir/name and returns the path.
    QString write(const QString& dir, const QString& name = "test.zcl",
                  const std::string& model = "ZEROZ-VI100") const;

    Database db;
};

std::vector<uint8_t> readFile(const QString& path);
void writeFile(const QString& path, const std::vector<uint8_t>& bytes);

// A channel definition with the given name, service type, CAS ids and lock, the rest as default.
ChannelSpec channelSpec(const std::string& name, uint8_t serviceType = 1,
                        std::vector<uint16_t> cas = {}, uint8_t minage = 0);

// A TV channel with the given service id (and lock byte), as reference pairing tests need.
inline ChannelSpec channelWithId(const std::string& name, uint16_t serviceId, uint8_t minage = 0) {
    ChannelSpec s = channelSpec(name, 1, {}, minage);
    s.serviceId = serviceId;
    return s;
}

// zlib's CRC-32 of the payload of a container file (everything behind the header).
uint32_t payloadCrcOf(const std::vector<uint8_t>& file);
// Writes a new CRC of the payload into the header of a container file.
void fixCrc(std::vector<uint8_t>& file);
// Fills n bytes at p with a pattern that changes from byte to byte.
void fillPattern(uint8_t* p, size_t n, uint8_t seed = 0x5A);

// A full database: 80 satellites of 200 transponders, 10,000 channels of every service type
// (half of them scrambled, some locked, six languages) and ten full favourite lists.
Builder fullDatabase();

} // namespace teshhd::test
