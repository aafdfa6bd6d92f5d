/*
 * Turns a sequence of channel slots into display rows, one output row per input entry, so
 * positions in both vectors correspond. A row is filled in stages, and a reference that fails to
 * resolve ends its filling early with the remaining columns empty. Nothing is written back to the
 * database, and unnamed channels keep an empty name here.
 */
#include "views/favourite_rows.h"

#include "base/cp1252.h"
#include "database/char_sets.h"
#include "text/labels.h"

#include <cstdio>

namespace teshhd {

const std::array<const char*, FavouriteColumnCount> kFavouriteColumnCaptions = {
    "Id",    "Ca",     "L",      "Name",   "Provider",  "Transponder",
    "S. ID", "A. PID", "V. PID", "T. PID", "Satellite", "ST"};

// A frequency of 11778000, a symbol rate of 27500 and a label starting with V give
// "11778-V-27500", then the gap and the FEC label. The polarisation label must not be empty,
// because front() reads its first character.
std::string transponderShortLine(const ConstTransponder& tp, const char* gap) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%05u-%c-%05u%s", unsigned(tp.frequency() / 1000),
                  text::polLabel(tp.pol()).front(), unsigned(tp.symbolRate()), gap);
    return buf + std::string(text::fecLabel(tp.fec()));
}

std::vector<FavouriteRow> buildFavouriteRows(const Database& db, const std::vector<int>& channels) {
    std::vector<FavouriteRow> out(channels.size());
    std::array<std::string, layout::kMaxSatellites> satNames;
    std::array<bool, layout::kMaxSatellites> named{};
    char buf[8];
    for (size_t i = 0; i < channels.size(); ++i) {
        const int c = channels[i];
        FavouriteRow& row = out[i];
        row.channel = c;
        // The slot number is written before it is checked, so an entry that names no channel still
        // shows its number.
        std::snprintf(buf, sizeof buf, "%04d", c);
        row.columns[FavId] = buf;
        if (!Database::isChannelSlot(c)) continue;
        ConstChannel ch = db.channel(c);
        auto& col = row.columns;
        col[FavCa].assign(1, ch.crypted() == 1 ? '$' : ' ');
        col[FavLock].assign(1, ch.minage() != 0 ? '*' : ' ');
        col[FavName] = text::cp1252ToUtf8(ch.servicename());
        col[FavProvider] = text::cp1252ToUtf8(ch.provider());
        col[FavServiceId] = text::serviceIdText(ch.serviceId(), false);
        col[FavAudioPid] = text::pidText(ch.audiopid(), false);
        col[FavVideoPid] = text::pidText(ch.videopid(), false);
        col[FavTeletextPid] = text::pidText(ch.txtpid(), false);
        col[FavServiceType] = ch.isRadio() ? "RA" : "TV";
        row.bold = ch.providerCharSet() == charset::kNewChannelMark;
        // Without a satellite the row keeps the channel's own texts; just the satellite and
        // transponder columns stay empty.
        const std::optional<int> k = db.satelliteOf(c);
        if (!k) continue;
        // The flag is separate from the text because a satellite name may itself be empty; each
        // name is converted once per call.
        if (!named[size_t(*k)]) {
            satNames[size_t(*k)] = text::cp1252ToUtf8(db.satellite(*k).name());
            named[size_t(*k)] = true;
        }
        col[FavSatellite] = satNames[size_t(*k)];
        if (Database::isTpSlot(ch.tpIndex()))
            col[FavTransponder] = transponderShortLine(db.transponder(*k, ch.tpIndex()), "  ");
    }
    return out;
}

} // namespace teshhd
