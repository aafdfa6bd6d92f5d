/*
 * Builds a small database in code, checks what a page extraction and a merge into satellite 0
 * leave behind, and then puts the database back without copying it whole. The merge check needs
 * the TV and radio list counts from before the merge, because it compares the new lists with those
 * plus the merge's own counters. The restore must follow each merge, before the next page is
 * merged into the same database.
 */
#include "common/update_checks.h"

#include "common/checks.h"
#include "database/layout.h"
#include "database/rebuild.h"
#include "update/web_text.h"

#include <cstring>
#include <set>

namespace teshhd::fuzz {

using namespace layout;
using namespace update;

Database makeUpdateBase() {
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
    // The values are stored times 1000, so 10773 becomes 10773000. The first two lie 1 MHz apart
    // with the same polarisation and symbol rate, while the third differs in polarisation.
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
    // Satellite 0 and transponder slot 0 are real here, so a channel slot without a channel gets
    // -1 for both rather than 0.
    for (int c = 0; c < kMaxChannels; ++c) {
        db.channel(c).setSatId(-1);
        db.channel(c).setTpIndex(-1);
    }
    // c % 4 puts three channels on each of the four transponders. Channels 0, 3, 6 and 9 get
    // service type 2, the other eight type 1.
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
    // The rebuild runs last, once the records it works from are complete. Its table state is not
    // needed afterwards and is dropped.
    VerifyIntegrity(db, state);
    return db;
}

namespace {
// `count` comes from the caller's counters, not from the list: with 8 TV channels before and 3
// added, the TV list must hold 11.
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
} // namespace

void checkMergedDatabase(const Database& db, int tvBefore, int radioBefore,
                         const UpdateCounters& k) {
    require(db.block(0).tpCount() <= uint32_t(kMaxTransponders), "tpCount within the block");
    for (int t = 0; t < int(db.block(0).tpCount()); ++t)
        require(db.block(0).order(t) >= 0 && db.block(0).order(t) < kMaxTransponders,
                "tpOrder names a slot");
    // Counted afresh over all slots, so that channelCount is compared with the records themselves.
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
    require(k.tvLeftOut >= 0 && k.radioLeftOut >= 0, "channels left out are counted up");
    // The implication runs one way: a full list with nothing left out is also accepted. With 8 TV
    // channels before and a capacity of 8,000, a channel may be left out only if 7,992 were added.
    require(k.tvLeftOut == 0 || tvBefore + k.tvAdded == db.tvList().capacity(),
            "TV channels are left out only when the TV list is full");
    require(k.radioLeftOut == 0 || radioBefore + k.radioAdded == db.radioList().capacity(),
            "radio channels are left out only when the radio list is full");
}

void checkPageExtraction(const PageExtraction& x) {
    require(x.eList.size() == x.eTp.size(), "one channel group per transponder entry");
    require(x.eTp.size() <= size_t(kMaxTransponders), "at most 200 transponder entries");
    // Exactly 200 entries without the cut flag is valid too, since a page may simply end there.
    require(!x.transpondersCut || x.eTp.size() == size_t(kMaxTransponders),
            "the reading stops at the 201st transponder");
    require(x.keptChannels <= kMaxChannels, "at most 10,000 kept channel rows");
    require(!x.channelsCut || x.keptChannels == kMaxChannels,
            "the channel rows stop at the 10,001st");
    // Runs on across the groups and starts at 0, while transponder ordinals start at 1. Groups of
    // two and three rows carry the ordinals 0, 1 and 2, 3, 4, and `kept` ends at 5.
    int kept = 0;
    for (size_t k = 0; k < x.eTp.size(); ++k) {
        require(isWholeNumber(x.eTp[k].frq), "transponder entries have a whole frequency");
        require(x.eTp[k].ordinal == std::to_string(k + 1),
                "transponder ordinals count the entries");
        for (const ChannelEntry& e : x.eList[k].entries) {
            require(e.ordinal == std::to_string(kept++), "channel ordinals count the kept rows");
            // A row that is not complete still uses up an ordinal, but its type and PIDs are not
            // checked.
            require(!e.complete || e.type == "TV" || e.type == "RA", "kept rows are TV or radio");
            require(!e.complete || (e.vid.size() <= 4 && e.aud.size() <= 4),
                    "PIDs cut to four characters");
        }
    }
    require(kept == x.keptChannels, "kept rows counted");
    require(std::set<std::string>(x.positions.begin(), x.positions.end()).size() ==
                x.positions.size(),
            "positions named once");
    for (const std::string& p : x.positions)
        require(!p.empty(), "positions are not empty");
    // The size is tested first because back() on an empty vector is undefined.
    require(x.mXML.size() >= 8 && x.mXML.back() == "</zap>", "XML frame");
    require(x.mParse.size() >= 2 && x.mParse[0].rfind("Title: ", 0) == 0, "semicolon frame");
}

void restoreUpdateBase(Database& db, const Database& base) {
    // Must be read before the counts are copied back below. If a merge raised 12 channels to 17,
    // slots 0 to 16 need restoring; the base's count would leave the last five behind.
    const uint32_t touched = db.channelCount();
    db.satSection() = base.satSection();
    const size_t block0 = kBlocksOffset;
    std::memcpy(db.tpSection().data() + block0, base.tpSection().data() + block0, kBlockSize);
    std::memcpy(db.chSection().data() + kChRecordsOffset,
                base.chSection().data() + kChRecordsOffset, kChRecordSize * touched);
    // One copy takes everything from channelCount up to the favourite lists, which stay as they
    // are.
    std::memcpy(db.chSection().data() + kChannelCountOffset,
                base.chSection().data() + kChannelCountOffset,
                kFavListsOffset - kChannelCountOffset);
    static unsigned runs = 0;
    // Comparing whole databases is costly, so it happens on calls 1, 257, 513 and so on. It would
    // reveal a merge that wrote outside the ranges copied above.
    if (++runs % 256 == 1) require(db == base, "the database is back to its base");
}

} // namespace teshhd::fuzz
