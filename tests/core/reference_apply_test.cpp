// Reference lists applied to the open database: the three pairing passes, the order, the
// favourite lists with their titles, names and locks, each option off, one undo step.
#include "compare/comparison.h"
#include "reference/apply_reference.h"
#include "reference/reference_list.h"
#include "support/builder.h"
#include "support/documents.h"
#include "support/record_edits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace teshhd;
using namespace teshhd::layout;
using test::favouriteNames;
using test::namesBySlot;

namespace {

// kReference further down is built from this string during static initialisation, which follows
// the order of definition, so this one has to stay above it.
const std::string kHeading = std::string(kReferenceListHeading) + "\n";

// Astra 19.2E (transponders 0: 10714 H 22000, 1: 10729 V 22000) and Hotbird 13E (0: 10992 V
// 27500), no channels yet.
test::Builder satellites() {
    // The lists below must match these values after conversion: 192 with direction 2 is written
    // 19.2E, 10714000 is written 10714, and polarisation 0 and 1 are H and V. The first argument
    // of addTransponder is the index of the satellite.
    test::Builder b;
    b.addSatellite("Astra", 192, 2);
    b.addSatellite("Hotbird", 130, 2);
    b.addTransponder(0, 10714000, 0, 22000);
    b.addTransponder(0, 10729000, 1, 22000);
    b.addTransponder(1, 10992000, 1, 27500);
    return b;
}

// Takes the channel lines without their heading. A refusal is reported with EXPECT, because
// gtest's ASSERT macros cannot be used in a function that returns a value.
Reference list(const std::string& lines) {
    Reference ref;
    const std::optional<Message> error = readReferenceList(kHeading + lines, ref);
    EXPECT_FALSE(error) << (error ? error->key : "");
    return ref;
}

struct InChannel {
    int sat, tp;
    std::string name;
    uint16_t sid;
};

struct PairingCase {
    const char* what;
    std::vector<InChannel> in;           // channelSlots 0, 1, ... in order
    std::string ref;                     // lines after the heading
    // In order: pairs by transponder and service id, pairs by satellite and service id, pairs by
    // satellite and name, database channels not in the reference, reference channels not found in
    // the database.
    ReferenceCounts counts;              // expected
    std::map<int, int> partnerOfRefSlot; // reference channel -> slot of the database
};

TEST(ReferencePairing, PairsInThreePassesTheKthWithTheKth) {
    const std::vector<PairingCase> cases = {
        {"same transponder and service id",
         {{0, 0, "One", 10}},
         "1;Renamed;19.2E;10714;H;22000;10;0;\n",
         {1, 0, 0, 0, 0},
         {{0, 0}}},
        {"moved to another transponder of the satellite",
         {{0, 1, "One", 10}},
         "1;One;19.2E;10714;H;22000;10;0;\n",
         {0, 1, 0, 0, 0},
         {{0, 0}}},
        {"new service id, the same name in another case with blanks",
         {{0, 0, "BBC One", 99}},
         "1;  bbc ONE ;19.2E;10714;H;22000;10;0;\n",
         {0, 0, 1, 0, 0},
         {{0, 0}}},
        {"two channels sharing an id pair in order",
         {{0, 0, "Twin", 30}, {0, 0, "Twin", 30}},
         "5;Second;19.2E;10714;H;22000;30;0;\n2;First;19.2E;10714;H;22000;30;0;\n",
         {2, 0, 0, 0, 0},
         {{0, 0}, {1, 1}}},
        {"a line naming only a name and a satellite",
         {{1, 0, "Arte", 7}},
         "1;arte;13E;;;;;0;\n",
         {0, 0, 1, 0, 0},
         {{0, 0}}},
        {"a line without a satellite takes part in no pass",
         {{0, 0, "One", 10}},
         "1;One;;;;;10;0;\n",
         {0, 0, 0, 1, 1},
         {}},
        {"another satellite pairs with nothing",
         {{0, 0, "One", 10}},
         "1;One;13E;10714;H;22000;10;0;\n",
         {0, 0, 0, 1, 1},
         {}},
        {"the transponder pass first, then the satellite pass among those left",
         {{0, 1, "Moved", 10}, {0, 0, "Stays", 10}},
         "1;Stays;19.2E;10714;H;22000;10;0;\n2;Moved;19.2E;10714;H;22000;10;0;\n",
         {1, 1, 0, 0, 0},
         {{0, 1}, {1, 0}}},
        {"each pass pairs among the channels left",
         {{0, 0, "News", 1}, {0, 1, "Sport", 2}, {1, 0, "Film", 3}},
         "1;Film;13E;10992;V;27500;3;0;\n2;Sport;19.2E;10714;H;22000;2;0;\n"
         "3;NEWS;19.2E;;;;;0;\n4;Gone;19.2E;10714;H;22000;4;0;\n",
         {1, 1, 1, 0, 1},
         {{0, 2}, {1, 1}, {2, 0}}},
    };
    for (const PairingCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::Builder b = satellites();
        for (size_t i = 0; i < c.in.size(); ++i)
            b.addChannel(c.in[i].sat, c.in[i].tp, test::channelWithId(c.in[i].name, c.in[i].sid),
                         int(i));
        const ReferencePairing p = pairWithReference(b.db, list(c.ref));
        EXPECT_EQ(p.counts, c.counts);
        std::map<int, int> partners;
        // partnerOfRef holds positions in inSlots, not slots, and a negative value for no partner,
        // so a second lookup is needed to get the slot.
        for (size_t r = 0; r < p.partnerOfRef.size(); ++r)
            if (p.partnerOfRef[r] >= 0) partners[int(r)] = p.inSlots[size_t(p.partnerOfRef[r])];
        EXPECT_EQ(partners, c.partnerOfRefSlot);
    }
}

// Channels A (slot 0, locked), B (2), C (5), D (7) and E (9) with free channelSlots between; list 1
// holds C and A under the title "Old", list 2 holds E.
test::Builder scanned() {
    test::Builder b = satellites();
    b.addChannel(0, 0, test::channelWithId("A", 1, 255), 0);
    b.addChannel(0, 1, test::channelWithId("B", 2), 2);
    b.addChannel(1, 0, test::channelWithId("C", 3), 5);
    b.addChannel(0, 0, test::channelWithId("D", 4), 7);
    b.addChannel(1, 0, test::channelWithId("E", 5), 9);
    // Favourite entries are slots: 5 is C and 0 is A.
    b.setFavourites(0, {5, 0});
    b.db.favourite(0).setTitle("Old");
    b.setFavourites(1, {9});
    return b;
}

// The order D, B, A, C (its name left empty) and a channel Z the database lacks; D named
// "Dee", B locked; list 1 is B, D, Z titled "Evening", list 3 holds A, list 2 gets no title.
const std::string kReference = "#title;1;Evening\n"
                               "#title;3;Late\n" +
                               kHeading +
                               "1;Dee;19.2E;10714;H;22000;4;0;1:2\n"
                               "2;B;19.2E;10729;V;22000;2;1;1:1\n"
                               "3;A;19.2E;10714;H;22000;1;0;3:1\n"
                               "4;;13E;10992;V;27500;3;0;\n" // no name: C keeps its own
                               "5;Z;13E;10992;V;27500;77;0;1:3\n";

Reference reference() {
    Reference ref;
    EXPECT_FALSE(readReferenceList(kReference, ref));
    return ref;
}

// If a name occurs twice the last slot wins, and -1 means not found. Callers that use the result
// directly as a slot need a name that exists.
int slotNamed(const Database& db, const std::string& name) {
    int found = -1;
    db.scanChannels([&](int c) {
        if (db.channel(c).servicename() == name) found = c;
    });
    return found;
}

// The record of a channel with its name and minage blanked, for "nothing else changed".
std::vector<uint8_t> otherFields(const Database& db, int c) {
    // Works on a copy of the record. Bytes 1 to 33 are the name and byte 199 is minage, the two
    // things names and locks may change.
    std::vector<uint8_t> r(db.channel(c).data(), db.channel(c).data() + kChRecordSize);
    std::memset(r.data() + 1, 0, 33);
    r[199] = 0;
    return r;
}

TEST(ApplyReference, OrderFavouritesTitlesNamesAndLocks) {
    Document doc;
    test::open(doc, scanned());
    const Database opened = doc.db();
    // Just names and locks are switched on here; the order and the favourites, which this test
    // also expects to be applied, are on by default.
    ReferenceOptions all;
    all.names = all.locks = true;
    ReferenceCounts counts;
    ASSERT_TRUE(applyReference(doc, reference(), all, &counts).ok());
    // D, B, A and C pair by transponder and service id, E is not in the reference, and Z is not in
    // the database.
    EXPECT_EQ(counts, (ReferenceCounts{4, 0, 0, 1, 1}));
    const Database& db = doc.db();

    // Channels the reference does not know, here E, follow behind the ones it orders, and the free
    // slots between them are closed up.
    EXPECT_EQ(namesBySlot(db), (std::vector<std::string>{"Dee", "B", "A", "C", "E"}));
    EXPECT_EQ(db.channelCount(), 5u);
    for (int c = 5; c < kMaxChannels; ++c)
        ASSERT_FALSE(db.channel(c).isUsed()) << c;
    EXPECT_EQ(test::entries(db.tvList()), (std::vector<int>{0, 1, 2, 3, 4}));

    // Z has place 3 in the reference's list 1 but no channel to point to, so it is left out.
    EXPECT_EQ(favouriteNames(db, 0), (std::vector<std::string>{"B", "Dee"}));
    EXPECT_EQ(db.favourite(0).title(), "Evening");
    EXPECT_TRUE(favouriteNames(db, 1).empty()); // the reference's list 2 is empty
    EXPECT_EQ(db.favourite(1).title(), "Favorites 2");
    EXPECT_EQ(favouriteNames(db, 2), (std::vector<std::string>{"A"}));
    EXPECT_EQ(db.favourite(2).title(), "Late");
    // The views hold slots too, so they have to follow the move: B is now in slot 1 and Dee in
    // slot 0.
    EXPECT_EQ(doc.favViews()[0].rows, (std::vector<int>{1, 0}));

    EXPECT_EQ(db.channel(1).minage(), 255); // B: lock 1
    EXPECT_EQ(db.channel(2).minage(), 0);   // A: lock 0
    // Everything else of every record as it was; satellites and transponders untouched.
    const std::map<std::string, int> before = {{"D", 7}, {"B", 2}, {"A", 0}, {"C", 5}, {"E", 9}};
    for (const auto& [name, old] : before) {
        // D is found under its new name; the map keeps the old one beside the slot it had.
        const int now = slotNamed(db, name == "D" ? "Dee" : name);
        ASSERT_GE(now, 0) << name;
        EXPECT_EQ(otherFields(db, now), otherFields(opened, old)) << name;
    }
    EXPECT_EQ(db.satSection(), opened.satSection());
    EXPECT_EQ(db.tpSection(), opened.tpSection());

    // One step, and undo gives the opened database back.
    EXPECT_EQ(doc.history().size(), 1u);
    EXPECT_EQ(doc.history().undoLabel(), "Apply a reference list");
    ASSERT_TRUE(doc.undo());
    EXPECT_TRUE(doc.db() == opened);
    // Undo must refresh the views as well as the database, or they would still show the slots of
    // the new order.
    EXPECT_EQ(doc.favViews()[0].rows, (std::vector<int>{5, 0}));
}

TEST(ApplyReference, EachOptionOffLeavesItsPart) {
    struct Case {
        const char* what;
        // The cases fill this by position: order, favourites, names, locks.
        ReferenceOptions options;
        std::vector<std::string> names; // in slot order
        std::vector<std::string> list1;
        std::string title1;
        uint8_t lockA, lockB;
    };
    // With the order off the slots stay as they were, so the names come out as A, B, C, Dee, E.
    // With favourites off list 1 still reads C, A although both channels have moved, so its
    // entries must have been rewritten to the new slots. With locks off A keeps 255 and B keeps 0.
    const std::vector<Case> cases = {
        {"order off",
         {false, true, true, true},
         {"A", "B", "C", "Dee", "E"},
         {"B", "Dee"},
         "Evening",
         0,
         255},
        {"favourites off: the lists follow their channels",
         {true, false, true, true},
         {"Dee", "B", "A", "C", "E"},
         {"C", "A"},
         "Old",
         0,
         255},
        {"names off",
         {true, true, false, true},
         {"D", "B", "A", "C", "E"},
         {"B", "D"},
         "Evening",
         0,
         255},
        {"locks off",
         {true, true, true, false},
         {"Dee", "B", "A", "C", "E"},
         {"B", "Dee"},
         "Evening",
         255,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document doc;
        test::open(doc, scanned());
        ASSERT_TRUE(applyReference(doc, reference(), c.options).ok());
        const Database& db = doc.db();
        EXPECT_EQ(namesBySlot(db), c.names);
        EXPECT_EQ(favouriteNames(db, 0), c.list1);
        EXPECT_EQ(db.favourite(0).title(), c.title1);
        // No case renames A or B, so both can be looked up by name whichever options are off.
        EXPECT_EQ(db.channel(slotNamed(db, "A")).minage(), c.lockA);
        EXPECT_EQ(db.channel(slotNamed(db, "B")).minage(), c.lockB);
        if (!c.options.favourites) {
            EXPECT_EQ(favouriteNames(db, 1), (std::vector<std::string>{"E"}));
        }
    }

    // Nothing asked: nothing changes, but the counts are given.
    Document doc;
    test::open(doc, scanned());
    ReferenceCounts counts;
    EXPECT_TRUE(applyReference(doc, reference(), {false, false, false, false}, &counts).ok());
    // An application that changes nothing must not leave an undo step behind.
    EXPECT_EQ(doc.history().size(), 0u);
    EXPECT_EQ(counts, previewReference(doc, reference()));
}

TEST(ApplyReference, PreviewCountsAndChangesNothing) {
    Document doc;
    test::open(doc, scanned());
    const Database opened = doc.db();
    EXPECT_EQ(previewReference(doc, reference()), (ReferenceCounts{4, 0, 0, 1, 1}));
    EXPECT_TRUE(doc.db() == opened);
    EXPECT_EQ(doc.history().size(), 0u);

    Document empty;
    // A document without an open database is refused before any pairing counts; the test goes by
    // the message key, not its wording.
    EXPECT_EQ(applyReference(empty, reference(), {}).refusal->message.key, "opd1_4");
}

// A database with free channelSlots, repeated ids, favourites and titles, every channel nameable.
test::Builder withGaps() {
    test::Builder b = satellites();
    // Slots are 3 * i + i % 2: 0, 4, 6, 10 and so on to 118, with gaps between. Names repeat after
    // 25 channels and ids after 17. Channels 0 and 34 (slots 0 and 102) even share transponder and
    // service id, as do 3 and 37, so the pairing has to keep such twins in order.
    for (int i = 0; i < 40; ++i)
        b.addChannel(i % 3 == 2 ? 1 : 0, i % 3 == 2 ? 0 : i % 2,
                     test::channelWithId("Ch " + std::to_string(i % 25), uint16_t(i % 17)),
                     3 * i + (i % 2));
    b.setFavourites(0, {4, 0, 60, 118});
    b.setFavourites(4, {30, 64});
    b.db.favourite(4).setTitle("Kept");
    return b;
}

TEST(ApplyReference, ItselfChangesNothingButClosingUpFreeSlots) {
    Document doc;
    test::open(doc, withGaps());
    const Database opened = doc.db();
    const Reference self = referenceOf(doc);
    ReferenceCounts counts;
    ReferenceOptions all;
    all.names = all.locks = true;
    ASSERT_TRUE(applyReference(doc, self, all, &counts).ok());
    // All 40 pair in the first pass, the twins included.
    EXPECT_EQ(counts, (ReferenceCounts{40, 0, 0, 0, 0}));

    const DatabaseComparison d = compareDatabases(opened, doc.db());
    EXPECT_TRUE(d.satellites.empty());
    EXPECT_TRUE(d.transponders.empty());
    EXPECT_TRUE(d.channels.added.empty());
    EXPECT_TRUE(d.channels.removed.empty());
    EXPECT_TRUE(d.channels.changed.empty());
    EXPECT_TRUE(d.favourites.empty());
    // The channels in their order from slot 0, records unchanged.
    int next = 0;
    // The scan goes up the slots, so the k-th channel in use must now be in slot k with the same
    // bytes. That also catches twins that changed places.
    opened.scanChannels([&](int c) {
        EXPECT_EQ(
            std::memcmp(doc.db().channel(next++).data(), opened.channel(c).data(), kChRecordSize),
            0)
            << c;
    });
    EXPECT_EQ(doc.db().channelCount(), 40u);

    // Applied once more, nothing changes at all.
    const Database packed = doc.db();
    ASSERT_TRUE(applyReference(doc, referenceOf(doc), all).ok());
    EXPECT_TRUE(doc.db() == packed);
}

TEST(ApplyReference, TheExportedListGivesWhatTheContainerGives) {
    Document refDoc;
    test::open(refDoc, withGaps());
    // The database "scanned again": shuffled, one channel gone, one renamed, one moved to the
    // other transponder, one new.
    test::Builder again = withGaps();
    // A shuffle without collisions: 7919 shares no factor with the 10,000 slots, so no two slots
    // get the same target. Slot 4, for example, goes to 31676 % 10000 = 1676.
    std::vector<int> to(static_cast<size_t>(kMaxChannels));
    for (int c = 0; c < kMaxChannels; ++c)
        to[size_t(c)] = (c * 7919) % kMaxChannels;
    test::permuteChannels(again.db, to);
    // The edits go through to[], since the channels once in slots 4, 6 and 0 have moved by now.
    test::removeChannel(again.db, to[4]);
    again.db.channel(to[6]).setServicename("Other name");
    again.db.channel(to[0]).setTpIndex(1);
    again.addChannel(1, 0, test::channelWithId("New", 500));
    // With the lists emptied, whatever favourites the results hold must come from the reference.
    for (int n = 0; n < kFavouriteLists; ++n)
        again.setFavourites(n, {});

    const Reference fromContainer = referenceOf(refDoc);
    Reference fromList;
    ASSERT_FALSE(readReferenceList(referenceListText(fromContainer), fromList));
    // Every lock of this database is 0 or 255, so the list loses nothing.
    EXPECT_EQ(fromList, fromContainer);

    ReferenceOptions all;
    all.names = all.locks = true;
    Document a, b;
    test::open(a, again);
    test::open(b, again);
    ReferenceCounts ca, cb;
    ASSERT_TRUE(applyReference(a, fromContainer, all, &ca).ok());
    ASSERT_TRUE(applyReference(b, fromList, all, &cb).ok());
    EXPECT_EQ(ca, cb);
    EXPECT_EQ(ca.notInReference, 1);
    EXPECT_EQ(ca.notFound, 1);
    // The channel moved to transponder 1 leaves two reference twins with id 0 but one partner on
    // transponder 0. The other twin has to be paired by the satellite pass.
    EXPECT_GE(ca.bySatellite, 1);
    EXPECT_TRUE(a.db() == b.db());
}

} // namespace
