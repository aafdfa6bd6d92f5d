// Writes whole-container seeds for the container fuzz target into the folder given: both
// templates and a small database with the cases the rebuild normalises.
#include "database/templates.h"
#include "support/builder.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

using namespace teshhd;

namespace {

std::vector<uint8_t> mixedDatabase() {
    test::Builder b;
    int astra = b.addSatellite("Astra", 192, 2);
    int hotbird = b.addSatellite("Hotbird", 130, 2);
    int t0 = b.addTransponder(astra);
    int t1 = b.addTransponder(astra, 11000000, 1);
    int h0 = b.addTransponder(hotbird, 12000000);
    b.addChannel(astra, t0, test::channelSpec("One"));
    b.addChannel(astra, t1, test::channelSpec("Radio", 2), 3);
    b.addChannel(hotbird, h0, test::channelSpec("Crypt", 1, {0x0500, 0, 0x0100}), 7);
    int odd = b.addChannel(astra, t0, test::channelSpec("Odd"), 9);
    b.db.channel(odd).setIsUsed(7);
    int orphan = b.addChannel(astra, t0, test::channelSpec("Orphan"), 12);
    b.db.channel(orphan).setSatId(-1);
    b.setFavourites(0, {0, 3, 3, 3, 12, 7}, 2);
    b.setFavourites(9, {7, 0});
    std::vector<uint8_t> file = b.file("ZEROZ-DU200");
    std::memcpy(file.data(), "MIRT", 4);
    return file;
}

bool write(const QString& path, const std::vector<uint8_t>& bytes) {
    test::writeFile(path, bytes);
    return QFileInfo(path).size() == qint64(bytes.size());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: seeds_container DIR\n");
        return 1;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    bool ok = write(dir + "/template0.zcl", templateContainer(0)) &&
              write(dir + "/template1.zcl", templateContainer(1)) &&
              write(dir + "/mixed.zcl", mixedDatabase());
    return ok ? 0 : 1;
}
