// The document's history: edit scopes, steps of changed bytes, undo and redo, the modified
// state, and what a save or a fix-up does to them.
#include "document/file_commands.h"
#include "document/fixups.h"
#include "support/documents.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace teshhd;

namespace {

test::Builder smallDatabase() {
    test::Builder b;
    int s = b.addSatellite("Astra");
    int t = b.addTransponder(s);
    for (int c = 0; c < 5; ++c)
        b.addChannel(s, t, test::channelSpec("Channel " + std::to_string(c)));
    b.setFavourites(0, {0, 1, 2});
    return b;
}

bool save(Document& doc) {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    return saveContainer(doc, out).status == SaveStatus::Saved;
}

struct Loaded {
    Document doc;
    Database start;
    Loaded() {
        test::open(doc, smallDatabase());
        start = doc.db();
    }
};

} // namespace

TEST(History, UndoAllGivesTheLoadedBytesAndRedoAllTheEnd) {
    Loaded l;
    Document& doc = l.doc;
    EXPECT_FALSE(doc.modified());
    {
        EditScope scope(doc, "Rename");
        scope.db().channel(1).setServicename("Renamed");
    }
    {
        EditScope scope(doc, "Lock");
        scope.db().channel(2).setMinage(255);
        scope.db().channel(3).setMinage(255);
    }
    {
        EditScope scope(doc, "Delete");
        scope.db().channel(0).setIsUsed(0);
        scope.favViews()[0].rows = {1, 2};
        VerifyIntegrity(scope.db(), scope.table());
    }
    const Database end = doc.db();
    const FavouriteViews endViews = doc.favViews();
    ASSERT_EQ(doc.history().size(), 3u);
    EXPECT_EQ(doc.history().undoLabel(), "Delete");
    EXPECT_TRUE(doc.modified());

    while (doc.undo()) {
    }
    EXPECT_TRUE(doc.db() == l.start);
    EXPECT_EQ(doc.favViews()[0].rows, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(doc.modified());
    EXPECT_EQ(doc.history().redoLabel(), "Rename");

    while (doc.redo()) {
    }
    EXPECT_TRUE(doc.db() == end);
    EXPECT_EQ(doc.favViews(), endViews);
    EXPECT_TRUE(doc.modified());
}

TEST(History, ScopesThatChangeNothingOrNestMakeOneStepOrNone) {
    Loaded l;
    Document& doc = l.doc;
    { EditScope scope(doc, "Nothing"); }
    {
        EditScope scope(doc, "Same value");
        scope.db().channel(1).setServicename(doc.db().channel(1).servicename());
    }
    EXPECT_EQ(doc.history().size(), 0u);
    EXPECT_FALSE(doc.modified());
    {
        EditScope outer(doc, "Outer");
        outer.db().channel(1).setMinage(1);
        {
            EditScope inner(doc, "Inner");
            inner.db().channel(2).setMinage(1);
            EXPECT_FALSE(doc.undo()); // never while a scope is open
        }
    }
    ASSERT_EQ(doc.history().size(), 1u);
    EXPECT_EQ(doc.history().undoLabel(), "Outer");
    ASSERT_TRUE(doc.undo());
    EXPECT_TRUE(doc.db() == l.start);
}

TEST(History, ModifiedFollowsTheSavedPosition) {
    Loaded l;
    Document& doc = l.doc;
    {
        EditScope scope(doc, "Lock");
        scope.db().channel(1).setMinage(255);
    }
    ASSERT_TRUE(save(doc));
    EXPECT_FALSE(doc.modified());
    ASSERT_TRUE(doc.undo()); // past the save
    EXPECT_TRUE(doc.modified());
    ASSERT_TRUE(doc.redo());
    EXPECT_FALSE(doc.modified());

    // A new step after undoing past the save drops the saved position for good.
    ASSERT_TRUE(doc.undo());
    {
        EditScope scope(doc, "Other");
        scope.db().channel(2).setMinage(255);
    }
    EXPECT_FALSE(doc.history().canRedo());
    EXPECT_TRUE(doc.modified());
    ASSERT_TRUE(doc.undo());
    EXPECT_TRUE(doc.modified());
}

// The save's normalising (the end of the "new" mark, the favourite write-back) belongs to
// the saved point: undoing the step before it gives the bytes from before that step.
TEST(History, TheSaveJoinsTheCurrentStep) {
    test::Builder b = smallDatabase();
    b.db.channel(4).setProviderCharSet(18); // added since the last save: bold
    Document doc;
    test::open(doc, b);
    const Database start = doc.db();
    {
        EditScope scope(doc, "Lock");
        scope.db().channel(1).setMinage(255);
    }
    ASSERT_TRUE(save(doc));
    EXPECT_EQ(doc.db().channel(4).providerCharSet(), 2);
    EXPECT_EQ(doc.history().size(), 1u);
    EXPECT_FALSE(doc.modified());
    ASSERT_TRUE(doc.undo());
    EXPECT_TRUE(doc.db() == start);

    // With nothing to undo, the save's changes become part of the start.
    Document fresh;
    test::open(fresh, b);
    ASSERT_TRUE(save(fresh));
    EXPECT_EQ(fresh.history().size(), 0u);
    EXPECT_FALSE(fresh.modified());
}

TEST(History, FixUpsNeitherMakeStepsNorChangeTheModifiedState) {
    test::Builder b = smallDatabase();
    Document doc;
    test::open(doc, b);
    const Database start = doc.db();
    {
        EditScope scope(doc, "Blank a name");
        scope.db().channel(3).setServicename("");
    }
    applyChannelRenames(doc, {{3, "NoName SID 100"}});
    EXPECT_EQ(doc.history().size(), 1u);
    EXPECT_EQ(doc.db().channel(3).servicename(), "NoName SID 100");
    ASSERT_TRUE(doc.undo());
    EXPECT_TRUE(doc.db() == start);
    EXPECT_FALSE(doc.modified());
    // Undoing and redoing around a fix-up keeps the steps that can be redone.
    applyChannelRenames(doc, {{4, "Other"}});
    EXPECT_TRUE(doc.history().canRedo());
}

TEST(History, AnExceptionInsideAScopeLeavesAnUndoableStep) {
    Loaded l;
    Document& doc = l.doc;
    EXPECT_THROW(
        {
            EditScope scope(doc, "Half done");
            scope.db().channel(1).setMinage(255);
            scope.db().channel(20000); // out of the table: throws
        },
        std::out_of_range);
    EXPECT_FALSE(doc.editing());
    ASSERT_EQ(doc.history().size(), 1u);
    EXPECT_EQ(doc.db().channel(1).minage(), 255);
    ASSERT_TRUE(doc.undo());
    EXPECT_TRUE(doc.db() == l.start);
}

TEST(History, AStepCostsWhatChanged) {
    Document doc;
    test::open(doc, test::fullDatabase());
    const size_t before = doc.history().memoryBytes();
    {
        EditScope scope(doc, "Edit one channel");
        Channel ch = scope.db().channel(1234);
        ch.setServicename("A new name");
        ch.setServiceId(4321);
        ch.setMinage(255);
    }
    ASSERT_EQ(doc.history().size(), 1u);
    EXPECT_LE(doc.history().memoryBytes() - before, 400u);
}

TEST(History, OpeningAFileStartsAgain) {
    Loaded l;
    Document& doc = l.doc;
    {
        EditScope scope(doc, "Lock");
        scope.db().channel(1).setMinage(255);
    }
    test::open(doc, smallDatabase());
    EXPECT_EQ(doc.history().size(), 0u);
    EXPECT_FALSE(doc.modified());
    // The names the load gives to unnamed channels are part of the load.
    test::Builder b = smallDatabase();
    b.db.channel(2).setServicename(" ");
    test::open(doc, b);
    EXPECT_EQ(doc.db().channel(2).servicename(), "NoName SID 100");
    EXPECT_EQ(doc.history().size(), 0u);
    EXPECT_FALSE(doc.modified());
}
