/*
 * Matches the channels of a database with those of a reference, one to one, in three passes from
 * the strictest key to the loosest: transponder with service id, satellite with service id, then
 * satellite with name. Each pass enters the reference's unpaired channels in a KeyPairing and lets
 * the database's unpaired channels take from it. The passes share the two partner arrays, which
 * tell a later pass what is already taken, so their order decides the result. Satellites are
 * compared by their index in the database throughout.
 */
#include "reference/reference_pairing.h"

#include "base/cp1252.h"
#include "compare/identities.h"
#include "compare/key_pairing.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace teshhd {

namespace {

// Transponder identity, the satellite's number and the service id in two words.
WideKey transponderKey(int satellite, const ChannelIdentity& ch) {
    WideKey tp = transponderIdentity(ch.mhz, ch.symbolRate, ch.pol);
    // The service id goes into the top 16 bits of the first word and the satellite into the upper
    // half of the second. Keys stay distinct only while transponderIdentity leaves those bits
    // clear.
    return {tp.a | (uint64_t(ch.serviceId) << 48), tp.b | (uint64_t(uint32_t(satellite)) << 32)};
}

uint64_t satelliteKey(int satellite, uint32_t second) {
    // The satellite fills the upper half and the second value the lower, so satellite 2 with
    // service id 5 gives 0x200000005. The name pass puts the number of a name there instead.
    return (uint64_t(uint32_t(satellite)) << 32) | second;
}

// The name as the name pass compares it.
std::string nameKey(const std::string& name) {
    return text::upperCp1252(text::trimmed(name));
}

} // namespace

ReferencePairing pairWithReference(const Database& db, const Reference& ref) {
    ReferencePairing out;
    // Names are read from the records only for the channels the name pass meets.
    std::vector<uint64_t> inSatellites;
    const std::vector<ChannelIdentity> in = identitiesOf(db, inSatellites, out.inSlots);
    // -1 marks a channel without a partner, and the later passes test for it.
    out.partnerOfIn.assign(in.size(), -1);
    out.partnerOfRef.assign(ref.channels.size(), -1);

    // Satellites are numbered by their index among the database's; a reference satellite the
    // database does not hold gets none, and its channels cannot pair.
    std::vector<int> refSatellite(ref.satellites.size(), -1);
    for (size_t i = 0; i < ref.satellites.size(); ++i) {
        auto at = std::find(inSatellites.begin(), inSatellites.end(), ref.satellites[i]);
        if (at != inSatellites.end()) refSatellite[i] = int(at - inSatellites.begin());
    }
    // Gives -1 for a channel without a satellite as well as for one whose satellite the database
    // lacks, so callers need a single test.
    auto satOfRef = [&](const ReferenceChannel& ch) {
        return ch.satellite >= 0 && size_t(ch.satellite) < refSatellite.size()
                   ? refSatellite[size_t(ch.satellite)]
                   : -1;
    };
    auto satOfIn = [&](const ChannelIdentity& ch) {
        return ch.satellite >= 0 && size_t(ch.satellite) < inSatellites.size() ? ch.satellite : -1;
    };
    // Both directions are set together, or a later pass could pair one side a second time.
    auto pair = [&](int i, int r, int& counter) {
        out.partnerOfIn[size_t(i)] = r;
        out.partnerOfRef[size_t(r)] = i;
        ++counter;
    };
    const int inCount = int(in.size());
    const int refCount = int(ref.channels.size());

    KeyPairing<WideKey> onTransponder(ref.channels.size());
    for (int r = 0; r < refCount; ++r) {
        const ReferenceChannel& ch = ref.channels[size_t(r)];
        const int s = satOfRef(ch);
        if (s >= 0 && ch.hasTransponder && ch.hasServiceId)
            onTransponder.addOld(transponderKey(s, ch), r);
    }
    for (int i = 0; i < inCount; ++i) {
        const ChannelIdentity& ch = in[size_t(i)];
        const int s = satOfIn(ch);
        if (s < 0 || !ch.hasTransponder || !ch.hasServiceId) continue;
        const int r = onTransponder.take(transponderKey(s, ch));
        if (r >= 0) pair(i, r, out.counts.byTransponder);
    }

    KeyPairing<uint64_t> onSatellite(ref.channels.size());
    for (int r = 0; r < refCount; ++r) {
        const ReferenceChannel& ch = ref.channels[size_t(r)];
        const int s = satOfRef(ch);
        // Channels paired by transponder are kept out, so this pass catches those whose
        // transponder differs or is not given.
        if (out.partnerOfRef[size_t(r)] < 0 && s >= 0 && ch.hasServiceId)
            onSatellite.addOld(satelliteKey(s, ch.serviceId), r);
    }
    for (int i = 0; i < inCount; ++i) {
        const ChannelIdentity& ch = in[size_t(i)];
        const int s = satOfIn(ch);
        if (out.partnerOfIn[size_t(i)] >= 0 || s < 0 || !ch.hasServiceId) continue;
        const int r = onSatellite.take(satelliteKey(s, ch.serviceId));
        if (r >= 0) pair(i, r, out.counts.bySatellite);
    }

    // Names are numbered as the reference's channels left over bring them in; a name in the
    // database that none of them carries cannot pair.
    std::unordered_map<std::string, uint32_t> names;
    KeyPairing<uint64_t> onName;
    for (int r = 0; r < refCount; ++r) {
        const ReferenceChannel& ch = ref.channels[size_t(r)];
        const int s = satOfRef(ch);
        if (out.partnerOfRef[size_t(r)] >= 0 || s < 0) continue;
        std::string key = nameKey(ch.name);
        // Empty names are left out, or nameless channels of one satellite would pair with each
        // other.
        if (key.empty()) continue;
        // A new name gets the size of the table before it is added: 0, then 1 and so on. A known
        // name keeps its number, so equal names on one satellite share a key.
        const uint32_t number =
            names.try_emplace(std::move(key), uint32_t(names.size())).first->second;
        onName.addOld(satelliteKey(s, number), r);
    }
    // With no names to match, the database's records need not be read at all.
    if (!names.empty()) {
        for (int i = 0; i < inCount; ++i) {
            const ChannelIdentity& ch = in[size_t(i)];
            const int s = satOfIn(ch);
            if (out.partnerOfIn[size_t(i)] >= 0 || s < 0) continue;
            const auto number =
                names.find(nameKey(db.channel(out.inSlots[size_t(i)]).servicename()));
            if (number == names.end()) continue;
            const int r = onName.take(satelliteKey(s, number->second));
            if (r >= 0) pair(i, r, out.counts.byName);
        }
    }

    // A pair uses up one channel on each side, so the same sum is taken from both: 10 and 8
    // channels with 6 pairs leave 4 not in the reference and 2 not found.
    const int paired = out.counts.byTransponder + out.counts.bySatellite + out.counts.byName;
    out.counts.notInReference = inCount - paired;
    out.counts.notFound = refCount - paired;
    return out;
}

} // namespace teshhd
