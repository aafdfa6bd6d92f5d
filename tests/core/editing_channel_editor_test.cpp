// The channel editor's rules: the CAS boxes, PIDs, service id and languages, favourite
// membership, and adding a channel.
#include "database/rebuild.h"
#include "document/fixups.h"
#include "editing/channel_editor.h"
#include "editing/favourite_edits.h"
#include "support/documents.h"

#include <gtest/gtest.h>

using namespace teshhd;

namespace {

using test::entries;

// Astra with two transponders; channels 0..3 (slot 2 free), channel 1 scrambled (Viaccess
// 0x0500, Irdeto 0x0604) and in list 5; Hotbird without transponders.
struct Sample {
    Document doc;
    Sample() {
        test::Builder b;
        const int s = b.addSatellite("Astra");
        b.addSatellite("Hotbird", 130);
        b.addTransponder(s);
        b.addTransponder(s, 11000000);
        b.addChannel(s, 0, test::channelSpec("Zero"), 0);
        b.addChannel(s, 1, test::channelSpec("One", 1, {0x0500, 0x0604}), 1);
        b.addChannel(s, 0, test::channelSpec("Three"), 3);
        // The top three bits are set beside PID 0x123, so the tests can tell a store that keeps
        // them from one that overwrites the whole word.
        b.db.channel(3).setVideopidWord(0xE123);
        // Index 4 here is the list that views and selections call 5, because they count from 1.
        b.setFavourites(4, {1});
        test::open(doc, b);
    }
    const Database& db() const { return doc.db(); }
};

} // namespace

TEST(ChannelEditor, CasBoxesFillAndStore) {
    Sample s;
    ChannelFill fill = fillChannelForm(s.doc, 1);
    std::array<bool, kCasBoxes> want{};
    want[1] = want[2] = true; // Viaccess, Irdeto
    EXPECT_EQ(fill.form.cas, want);
    EXPECT_EQ(fill.casHints[2], std::optional<uint16_t>(0x0604));
    // The form goes back untouched, yet an id changes: a box holds only a tick, so 0x0604 is
    // written as the box's own 0x0600. The full id is seen only in the hint checked above.
    ASSERT_TRUE(validateChannel(s.doc, 1, fill.form).ok());
    EXPECT_EQ(s.db().channel(1).casId(0), 0x0500);
    EXPECT_EQ(s.db().channel(1).casId(1), 0x0600);
    EXPECT_EQ(s.db().channel(1).casId(2), 0);
    EXPECT_EQ(s.db().channel(1).crypted(), 1);

    // Ids and the boxes they tick; the written ids per set of ticked boxes.
    const std::pair<uint16_t, int> boxes[] = {{0, -1},      {0x0100, 0},  {0x0B42, 4},
                                              {0x0E00, 10}, {0x4B00, 11}, {0x8100, 11}};
    for (auto [id, box] : boxes)
        EXPECT_EQ(casBoxOf(id), box) << id;
    std::array<bool, kCasBoxes> seca{}, all{};
    seca[0] = true;
    all.fill(true);
    // One ticked box can write two ids: Seca alone gives 0x0100 twice. With every box ticked the
    // result is eight ids ending at 0x0D00, so box 10, which 0x0E00 ticks, adds nothing.
    EXPECT_EQ(casIdsOfBoxes(seca), (std::vector<uint16_t>{0x0100, 0x0100}));
    EXPECT_EQ(casIdsOfBoxes(all), (std::vector<uint16_t>{0x0100, 0x0100, 0x0500, 0x0600, 0x0900,
                                                         0x0900, 0x0B00, 0x0D00}));

    // Ticking Seca on a free-to-air channel.
    fill = fillChannelForm(s.doc, 0);
    EXPECT_EQ(fill.form.cas, (std::array<bool, kCasBoxes>{}));
    fill.form.cas[0] = true;
    ASSERT_TRUE(validateChannel(s.doc, 0, fill.form).ok());
    EXPECT_EQ(s.db().channel(0).casId(0), 0x0100);
    EXPECT_EQ(s.db().channel(0).casId(1), 0x0100);
    EXPECT_EQ(s.db().channel(0).crypted(), 1);
}

TEST(ChannelEditor, EntriesAndWhatTheyStore) {
    // A PID has 13 bits, so the stored value is 9999 - 8192 = 1807, while the hex mirror shows the
    // typed number uncut as 270F. Text that is empty or not a plain number stores 0.
    EXPECT_EQ(storedPid("9999"), 1807);
    EXPECT_EQ(pidHexMirror("9999"), "270F");
    EXPECT_EQ(storedPid("12"), 12);
    EXPECT_EQ(padPid(" 12"), "0012");
    EXPECT_EQ(pidHexMirror(""), "");
    EXPECT_EQ(storedPid(""), 0);
    EXPECT_EQ(storedPid("1x"), 0);
    // A service id has 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(storedServiceId("70000"), 4464);
    EXPECT_EQ(storedServiceId("abc"), 0);
    // Without the flag the hex text is padded with blanks to four places; with it the blanks are
    // left out.
    EXPECT_EQ(serviceIdHexMirror("255", false), "  FF");
    EXPECT_EQ(serviceIdHexMirror("255", true), "FF");
    EXPECT_EQ(storedLanguage("ENG"), "eng");
    EXPECT_EQ(storedLanguage("<ALL>"), "");

    Sample s;
    ChannelFill fill = fillChannelForm(s.doc, 3);
    EXPECT_EQ(fill.form.videoPid, "0291"); // 0x123 of the word 0xE123
    EXPECT_EQ(fill.form.language1, "ENG");
    EXPECT_EQ(fill.form.serviceId, "00100");
    EXPECT_EQ(fill.transponder, "10714-HOR-22000   5/6");
    // The values are picked to be altered on the way in: the PID and the service id are both too
    // large for their fields.
    fill.form.videoPid = "9999";
    fill.form.serviceId = "70000";
    fill.form.language2 = "FRE";
    fill.form.provider = "";
    fill.form.type = 4; // DIGITAL RADIO
    ASSERT_TRUE(validateChannel(s.doc, 3, fill.form).ok());
    ConstChannel ch = s.db().channel(3);
    EXPECT_EQ(ch.videopidWord(), 0xE000 | 1807); // the top bits stay
    EXPECT_EQ(ch.serviceId(), 4464);
    EXPECT_EQ(ch.languageCode(1), "ENG");
    EXPECT_EQ(ch.languageCode(2), "FRE");
    EXPECT_EQ(ch.provider(), "");
    // The form's type is an index into its list of choices, not the stored value: choice 4 is kept
    // as service type 2.
    EXPECT_EQ(ch.serviceType(), 2);
    // Only bit 0 is tested, so this says nothing about the flag's other bits.
    EXPECT_EQ(ch.editedFlag() & 1, 1);
    // A language that is not in the list opens as "UND".
    fill.form.language1 = "XYZ";
    validateChannel(s.doc, 3, fill.form);
    EXPECT_EQ(fillChannelForm(s.doc, 3).form.language1, "UND");
}

TEST(ChannelEditor, RefusalsStoreNothing) {
    Sample s;
    const Database before = s.db();
    ChannelForm form = fillChannelForm(s.doc, 0).form;
    // A name of blanks counts as no name.
    form.name = "   ";
    EXPECT_EQ(validateChannel(s.doc, 0, form).refusal->message.key, "opd2_8");
    form.name = "Renamed";
    // The name is valid now, so it is the free slot 2 that causes this refusal.
    EXPECT_FALSE(validateChannel(s.doc, 2, form).ok()); // a free slot
    // Both refusals have to come before any edit. Comparing the whole database and the history's
    // size catches a byte written too early as well as an empty step.
    EXPECT_TRUE(s.db() == before);
    EXPECT_EQ(s.doc.history().size(), 0u);
}

TEST(ChannelEditor, FavouriteBoxesJoinAndLeaveLists) {
    Sample s;
    // Channel 1 is in list 5 only; an unsaved copy of channel 0 sits in view 3.
    ASSERT_TRUE(copyToFavourite(s.doc, ChannelSelection::ofMainList({0}), 3).ok());
    ChannelForm form = fillChannelForm(s.doc, 1).form;
    EXPECT_TRUE(form.favourites[4]);
    // Indexes count from 0 here too: box 2 is the list behind view 3, where the copy of channel 0
    // is waiting.
    form.favourites[2] = true;
    form.favourites[4] = false;
    bool changed = false;
    ASSERT_TRUE(validateChannel(s.doc, 1, form, &changed).ok());
    EXPECT_TRUE(changed);
    // Channel 1 joins behind the waiting row. If the change were made to the stored list alone,
    // without first taking in the view's rows, channel 0 would be lost.
    EXPECT_EQ(entries(s.db().favourite(2)), (std::vector<int>{0, 1})); // the copy stays
    EXPECT_TRUE(entries(s.db().favourite(4)).empty());
    EXPECT_EQ(s.doc.favViews()[2].rows, (std::vector<int>{0, 1}));
    // Unchanged boxes change no list.
    ASSERT_TRUE(validateChannel(s.doc, 1, form, &changed).ok());
    // The flag was still true from the call before, so this also shows that the call writes false
    // and does not merely leave the flag alone.
    EXPECT_FALSE(changed);
    EXPECT_EQ(entries(s.db().favourite(2)), (std::vector<int>{0, 1}));
}

TEST(ChannelEditor, AddFillsTheLowestFreeSlotAndActivatesTheSatellite) {
    Sample s;
    // Slots 0, 1 and 3 are taken, so the gap at 2 comes before the end of the table.
    EXPECT_EQ(newChannelSlot(s.db()), 2);
    ChannelForm form;
    form.name = "New";
    form.language1 = form.language2 = "<ALL>";
    form.provider = "Sky";
    form.type = 0;
    // The new channel has no slot number yet, so its favourite ticks can be turned into list
    // entries only after a slot has been picked; list 0 must then hold 2.
    form.favourites[0] = true;
    int added = -1;
    ASSERT_TRUE(addChannel(s.doc, 0, 1, form, &added).ok());
    EXPECT_EQ(added, 2);
    ConstChannel ch = s.db().channel(2);
    EXPECT_TRUE(ch.inUse());
    EXPECT_EQ(ch.satId(), 0);
    EXPECT_EQ(ch.tpIndex(), 1);
    EXPECT_EQ(ch.providerCharSet(), 18); // drawn bold until the next save
    EXPECT_EQ(ch.nameCharSet(), 2);
    // The "<ALL>" choice reads back as three 0xFF bytes, not as an empty code.
    EXPECT_EQ(ch.languageCode(1), "\xFF\xFF\xFF");
    EXPECT_EQ(s.db().satellite(0).isSatActive(), 1);
    EXPECT_EQ(s.db().channelCount(), 4u);
    EXPECT_EQ(entries(s.db().tvList()), (std::vector<int>{0, 1, 2, 3})); // the rebuild ran
    EXPECT_EQ(entries(s.db().favourite(0)), (std::vector<int>{2}));
    // The next add takes the slot after the last one.
    ASSERT_TRUE(addChannel(s.doc, 0, 0, form, &added).ok());
    // Slot 2 is filled now and 3 was taken from the start, which leaves 4 as the lowest free slot.
    EXPECT_EQ(added, 4);
    EXPECT_EQ(s.db().channelCount(), 5u);

    // Each row fails a different check: satellite slot 5 is not in use, satellite 1 has no
    // transponders at all, and satellite 0 has only transponders 0 and 1.
    struct Refused {
        int sat, tp;
        const char* key;
    } refusals[] = {{5, 0, "opd1_6"},
                    {1, 0, "No transponder for this satellite...Operation impossible"},
                    {0, 2, "opd3_19"}};
    for (const Refused& r : refusals)
        EXPECT_EQ(addChannel(s.doc, r.sat, r.tp, form).refusal->message.key, r.key);
}

TEST(ChannelEditor, FullTablesAndListsRefuse) {
    Document doc;
    test::open(doc, test::fullDatabase()); // 10,000 channels, ten lists of 500
    // With no free slot the result is -1, which must not be used as an index.
    EXPECT_EQ(newChannelSlot(doc.db()), -1);
    ChannelForm form = fillChannelForm(doc, 1).form;
    EXPECT_EQ(addChannel(doc, 0, 0, form).refusal->message.key,
              "You can not add a channel. \n Maximum is reached.");
    // Channel 1 is not in list 1, which is full.
    ASSERT_FALSE(form.favourites[0]);
    form.favourites[0] = true;
    form.name = "Renamed";
    // The rename is valid by itself, but it is sent together with a list that cannot take the
    // channel. The list has to be checked before the name is stored, or half of the form would be
    // kept.
    const Outcome out = validateChannel(doc, 1, form);
    ASSERT_FALSE(out.ok());
    EXPECT_NE(renderMessage(out.refusal->message).find("already holds 500"), std::string::npos);
    EXPECT_NE(doc.db().channel(1).servicename(), "Renamed");
}
