// Fuzz target: arbitrary bytes read as a page of the satellite listing web site, extracted and
// merged into a small database; the lists and the database's invariants are checked.
#include "update/satellite_update.h"

#include "database/layout.h"
#include "database/rebuild.h"
#include "update/web_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace teshhd;
using namespace teshhd::layout;
using namespace teshhd::update;

namespace {

void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

// Satellite 0 at 28.2 East with four transponders (two of them 1 MHz apart) and channels on
// them, rebuilt so that its lists and counters are consistent.
Database makeBase() {
    Database db;
    Satellite sat = db.satellite(0);
    sat.setSatId(0);
    sat.setDbStaus(1);
    sat.setName("Astra 2E/2F/2G");
    sat.setDegrees(282);
    sat.setWestEastFlag(2);
    db.setSatCount(1);
    Block block = db.block(0);
    block.setDeliveryType(1);
    const uint32_t mhz[] = {10773, 10774, 10788, 11023};
    for (int t = 0; t < 4; ++t) {
        Transponder tp = db.transponder(0, t);
        tp.setFrequency(mhz[t] * 1000);
        tp.setSymbolRate(23000);
        tp.setFec(6);
        tp.setPol(t == 2 ? 1 : 0);
        tp.setWestEastFlag(2);
        tp.setModulation(3);
        tp.setIsUsed(1);
        block.setOrder(t, int16_t(t));
    }
    block.setTpCount(4);
    for (int c = 0; c < kMaxChannels; ++c) {
        db.channel(c).setSatId(-1);
        db.channel(c).setTpIndex(-1);
    }
    for (int c = 0; c < 12; ++c) {
        Channel ch = db.channel(c);
        ch.setServicename("Channel " + std::to_string(c));
        ch.setSatId(0);
        ch.setTpIndex(int16_t(c % 4));
        ch.setServiceId(uint16_t(6300 + c));
        ch.setVideopid(uint16_t(5000 + c));
        ch.setAudiopid(uint16_t(5001 + c));
        ch.setServiceType(c % 3 == 0 ? 2 : 1);
        ch.setIsUsed(1);
    }
    ChannelTableState state;
    VerifyIntegrity(db, state);
    return db;
}

void checkList(const Database& db, ConstChannelList list, bool radioList, int count) {
    require(list.count() == count, "order list counts the channels of its kind");
    std::vector<bool> seen(kMaxChannels, false);
    for (int i = 0; i < list.count(); ++i) {
        const int slot = list.entry(i);
        require(db.isChannelUsed(slot), "order list names an in-use channel");
        require(!seen[size_t(slot)], "order list names a channel once");
        seen[size_t(slot)] = true;
        require(db.channel(slot).isRadio() == radioList, "order list kind");
    }
}

void checkDatabase(const Database& db, int tvBefore, int radioBefore, const UpdateCounters& k) {
    require(db.block(0).tpCount() <= uint32_t(kMaxTransponders), "tpCount within the block");
    for (int t = 0; t < int(db.block(0).tpCount()); ++t)
        require(db.block(0).order(t) >= 0 && db.block(0).order(t) < kMaxTransponders,
                "tpOrder names a slot");
    uint32_t used = 0;
    for (int c = 0; c < kMaxChannels; ++c) {
        ConstChannel ch = db.channel(c);
        if (!ch.inUse()) continue;
        ++used;
        require(ch.satId() == 0, "channels stay on the satellite");
        require(ch.tpIndex() < int(db.block(0).tpCount()),
                "channels name a transponder slot below tpCount");
        require(ch.casCount() <= ConstChannel::kCasSlots, "casCount within the CAS slots");
    }
    require(db.channelCount() == used, "channelCount counts the in-use channels");
    checkList(db, db.tvList(), false, tvBefore + k.tvAdded);
    checkList(db, db.radioList(), true, radioBefore + k.radioAdded);
    require(k.channelsAdded == k.tvAdded + k.radioAdded, "added channels are TV or radio");
    require(k.tvAdded == k.tvClear + k.tvCrypted && k.radioAdded == k.radioClear + k.radioCrypted,
            "added channels are clear or scrambled");
}

void checkExtraction(const PageExtraction& x) {
    require(x.eList.size() == x.eTp.size(), "one channel group per transponder entry");
    int kept = 0;
    for (size_t k = 0; k < x.eTp.size(); ++k) {
        require(isWholeNumber(x.eTp[k].frq), "transponder entries have a whole frequency");
        require(x.eTp[k].ordinal == std::to_string(k + 1),
                "transponder ordinals count the entries");
        for (const ChannelEntry& e : x.eList[k].entries) {
            require(e.ordinal == std::to_string(kept++), "channel ordinals count the kept rows");
            require(!e.complete || e.type == "TV" || e.type == "RA", "kept rows are TV or radio");
            require(!e.complete || (e.vid.size() <= 4 && e.aud.size() <= 4),
                    "PIDs cut to four characters");
        }
    }
    require(kept == x.keptChannels, "kept rows counted");
    require(x.mXML.size() >= 8 && x.mXML.back() == "</zap>", "XML frame");
    require(x.mParse.size() >= 2 && x.mParse[0].rfind("Title: ", 0) == 0, "semicolon frame");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Database base = makeBase();
    static Database db = base;
    const std::string_view page(reinterpret_cast<const char*>(data), size);

    // The options follow the input's size, so that every combination is met.
    SatelliteUpdate run;
    run.slot = 0;
    run.options.downloadType = DownloadType(size % 3);
    run.options.scope = (size & 4) ? UpdateScope::OnlyTp : UpdateScope::TpAndChannels;
    run.options.foldContiguous = (size & 8) != 0;
    run.options.capitalizeNames = (size & 16) != 0;
    run.options.capitalizeScope =
        (size & 32) ? UpperNameScope::AllChannels : UpperNameScope::UpdatedOrNew;
    run.options.keepOldNames = (size & 64) != 0;
    run.today = QDate(2025, 4, 17);
    run.now = [] { return QTime(12, 0); };

    const int tvBefore = db.tvList().count(), radioBefore = db.radioList().count();
    long findings = 0;
    PassHooks hooks;
    hooks.finding = [&](const Finding&) { ++findings; };
    SatelliteUpdateResult r = updateSatelliteFromPage(db, run, page, hooks);
    checkExtraction(r.page);
    require(r.merged && findings > 0, "the merge runs and logs");
    if (r.merge.completed)
        require(r.counters.tpAdded + r.counters.tpUpdated <= int(r.page.eTp.size()),
                "one write per entry");
    checkDatabase(db, tvBefore, radioBefore, r.counters);

    // Back to the base: the merge writes the satellite record, block 0, the channel slots below
    // channelCount (added channels take the lowest free slots) and the count and order lists.
    const uint32_t touched = db.channelCount();
    db.satSection() = base.satSection();
    const size_t block0 = kBlocksOffset;
    std::memcpy(db.tpSection().data() + block0, base.tpSection().data() + block0, kBlockSize);
    std::memcpy(db.chSection().data() + kChRecordsOffset,
                base.chSection().data() + kChRecordsOffset, kChRecordSize * touched);
    std::memcpy(db.chSection().data() + kChannelCountOffset,
                base.chSection().data() + kChannelCountOffset,
                kFavListsOffset - kChannelCountOffset);
    static unsigned runs = 0;
    if (++runs % 256 == 1) require(db == base, "the database is back to its base");
    return 0;
}
