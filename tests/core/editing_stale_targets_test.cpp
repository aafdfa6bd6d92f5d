// What an editor holds outliving a change: the document announces its changes, and a
// validation whose records moved or changed since the editor was filled writes nothing.
#include "document/fixups.h"
#include "editing/channel_editor.h"
#include "editing/satellite_editing.h"
#include "editing/transponder_editing.h"
#include "support/builder.h"
#include "support/documents.h"

#include <gtest/gtest.h>

using namespace teshhd;
using namespace teshhd::test;

namespace {

// Astra (two transponders) and Hotbird (one), a channel on each transponder.
Builder twoSatellites() {
    Builder b;
    const int astra = b.addSatellite("Astra", 192, 2);
    const int hotbird = b.addSatellite("Hotbird", 130, 2);
    b.addChannel(astra, b.addTransponder(astra, 10714000), channelSpec("A1"));
    b.addChannel(astra, b.addTransponder(astra, 10744000), channelSpec("A2"));
    b.addChannel(hotbird, b.addTransponder(hotbird, 11034000), channelSpec("H1"));
    return b;
}

} // namespace

TEST(DocumentChanges, AnnouncedAfterStepsUndoRedoAndReplacementOnly) {
    Document doc;
    std::vector<DocumentChange> heard;
    doc.setListener([&](DocumentChange c) {
        EXPECT_FALSE(doc.editing()); // the scope is closed when the listener hears of it
        heard.push_back(c);
    });
    open(doc, twoSatellites());
    ASSERT_EQ(heard, std::vector{DocumentChange::Replaced});

    heard.clear();
    writeBackFavourites(doc);                      // nothing to write: no change at all
    applyChannelRenames(doc, {{0, "NoName SID 1"}}); // a fix-up: not announced
    { EditScope nothing(doc, "Nothing"); }         // a step that changed nothing
    EXPECT_TRUE(heard.empty());

    ASSERT_TRUE(moveSatellite(doc, 0, 1).ok());
    ASSERT_TRUE(doc.undo());
    ASSERT_TRUE(doc.redo());
    EXPECT_EQ(heard, (std::vector{DocumentChange::Step, DocumentChange::Undo, DocumentChange::Redo}));
}

TEST(StaleTargets, ValidationRefusedOnceTheRecordsMovedOrChanged) {
    Document doc;
    open(doc, twoSatellites());
    const Database loaded = doc.db();

    // Satellite editor filled from slot 0 (Astra); the satellites are exchanged meanwhile.
    SatelliteTarget sat{0, false, RecordStamp::satellite(doc.db(), 0)};
    SatelliteForm form = readSatelliteForm(doc.db(), 0, '.');
    form.name = "Astra edited";
    ASSERT_TRUE(moveSatellite(doc, 0, 1).ok());
    const Database moved = doc.db();
    EXPECT_FALSE(validateSatellite(doc, sat, form).outcome.ok());
    EXPECT_TRUE(doc.db() == moved);
    // Back in place (undo), the same record: the validation goes through.
    ASSERT_TRUE(doc.undo());
    EXPECT_TRUE(validateSatellite(doc, sat, form).outcome.ok());
    EXPECT_EQ(doc.db().satellite(0).name(), "Astra edited");
    EXPECT_EQ(doc.db().satellite(1).name(), "Hotbird");
    // Its own change makes the stamp old too: an editor stamps again after it validated.
    EXPECT_FALSE(validateSatellite(doc, sat, form).outcome.ok());
    ASSERT_TRUE(doc.undo());
    ASSERT_TRUE(doc.db() == loaded);

    // Transponder editor on Astra's second transponder; the first one is deleted.
    TransponderTarget tp{0, 1, false, RecordStamp::transponder(doc.db(), 0, 1)};
    TransponderForm tpForm = readTransponderForm(doc.db(), 0, 1);
    tpForm.frequency = "10800";
    ASSERT_TRUE(deleteTransponder(doc, 0, 0).ok());
    const Database afterDelete = doc.db();
    EXPECT_FALSE(validateTransponder(doc, tp, tpForm).outcome.ok());
    EXPECT_TRUE(doc.db() == afterDelete);
    ASSERT_TRUE(doc.undo());

    // Channel add panel listing Astra's transponders; the first one is deleted meanwhile.
    const RecordStamp listed = RecordStamp::transponders(doc.db(), 0);
    ChannelForm chan;
    chan.name = "NEW";
    ASSERT_TRUE(deleteTransponder(doc, 0, 0).ok());
    EXPECT_FALSE(addChannel(doc, 0, 0, chan, nullptr, listed).ok());
    EXPECT_TRUE(doc.db() == afterDelete);
    ASSERT_TRUE(doc.undo());
    EXPECT_TRUE(addChannel(doc, 0, 0, chan, nullptr, listed).ok());
    ASSERT_TRUE(doc.undo());

    // Channel editor on slot 0; the channel is deleted and another takes nothing of it.
    const RecordStamp channel = RecordStamp::channel(doc.db(), 0);
    ChannelForm edit = fillChannelForm(doc, 0).form;
    edit.name = "EDITED";
    EditScope scope(doc, "Rename elsewhere");
    scope.db().channel(0).setServicename("Renamed");
    EXPECT_FALSE(validateChannel(doc, 0, edit, nullptr, channel).ok());
    EXPECT_EQ(doc.db().channel(0).servicename(), "Renamed");

    // A slot outside the tables never matches.
    EXPECT_FALSE(RecordStamp::satellite(doc.db(), 80).matches(doc.db()));
    EXPECT_TRUE(RecordStamp().matches(doc.db()));
}
