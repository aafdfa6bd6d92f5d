// The comparison window: "Changes since opening" after edits, the double-click that selects
// a channel in the main list, "Compare with file..." with its refusal, and the exports.
#include "window_fixture.h"

#include "compare/comparison.h"
#include "compare/comparison_text.h"
#include "lists/channel_list_model.h"
#include "lists/list_views.h"
#include "lists/main_panel.h"
#include "panels/compare_panel.h"
#include "shell/command_runner.h"
#include "support/builder.h"
#include "support/documents.h"
#include "support/record_edits.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>

using namespace teshhd;
using namespace teshhd::test;
using gui::ComparePanel;

namespace {

// Two satellites; Astra holds two TV channels and a radio channel, Hotbird one TV channel.
Builder twoSatellites() {
    // Slots follow the order of adding: 0 BBC One, 1 BBC Two, 2 Radio Three, 3 Rai Uno. The tests
    // use these numbers throughout.
    Builder b;
    const int astra = b.addSatellite("Astra", 192, 2);
    const int hot = b.addSatellite("Hotbird", 130, 2);
    const int tpA = b.addTransponder(astra);
    const int tpH = b.addTransponder(hot, 10992000, 1, 27500, 5);
    b.addChannel(astra, tpA, channelSpec("BBC One"), 0);
    b.addChannel(astra, tpA, channelSpec("BBC Two"), 1);
    b.addChannel(astra, tpA, channelSpec("Radio Three", 2), 2);
    b.addChannel(hot, tpH, channelSpec("Rai Uno"), 3);
    // Rai Uno and BBC Two. Radio Three is left out, so removing it in the first test leaves the
    // favourites unchanged.
    b.setFavourites(0, {3, 1});
    return b;
}

struct Opened {
    WindowFixture f;
    gui::MainWindow* w = nullptr;
    explicit Opened(const Builder& b = twoSatellites()) {
        w = f.start();
        if (w && !w->openFile(b.write(f.dir.path(), "open.zcl"))) w = nullptr;
    }
    // Looked up by object name on each call, and found even while the window is hidden, which the
    // refused-file check relies on.
    ComparePanel* panel() const { return f.find<ComparePanel>("FormCompare"); }
    // Runs the change through the command runner inside one EditScope, so each call is one undo
    // step however many records it touches.
    bool edit(const char* name, const std::function<void(Database&)>& change) {
        return w->runner().run(name, [&](Document& doc) {
            EditScope scope(doc, name);
            change(scope.db());
            return Outcome{};
        });
    }
};

// Matches a prefix because group titles end in a count, such as "Changed (2)". Gives null when no
// child matches; the parent itself must not be null.
QTreeWidgetItem* childStartingWith(QTreeWidgetItem* parent, const QString& prefix) {
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(0).startsWith(prefix)) return parent->child(i);
    return nullptr;
}

QStringList topTitles(QTreeWidget* tree) {
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(0);
    return out;
}

// A null item gives an empty list, so a missing group fails as a plain mismatch instead of
// crashing the test.
QStringList childTitles(QTreeWidgetItem* item) {
    QStringList out;
    for (int i = 0; item && i < item->childCount(); ++i)
        out << item->child(i)->text(0);
    return out;
}

// The row of channel slot c under a group.
QTreeWidgetItem* channelRow(QTreeWidgetItem* group, int c) {
    // Matches the slot stored in the row, not its text, so a renamed channel is still found. A
    // null group gives null, which lets callers pass the result of a failed search.
    for (int i = 0; group && i < group->childCount(); ++i)
        if (group->child(i)->data(0, ComparePanel::ChannelRole) == QVariant(c))
            return group->child(i);
    return nullptr;
}

void doubleClick(QTreeWidget* tree, QTreeWidgetItem* item) {
    // An item outside the visible area has a rectangle outside the viewport, and the clicks would
    // miss it.
    tree->scrollToItem(item);
    // A double-click as the view receives it: a click, then the double-click event.
    const QPoint at = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}

// Gives -1 unless exactly one row is selected, so a selection that was added to instead of
// replaced fails as well.
int selectedChannel(gui::ListViews* views) {
    const QModelIndexList rows = views->list()->selectionModel()->selectedRows();
    return rows.size() == 1 ? views->model()->channelAt(rows[0]) : -1;
}

} // namespace

// The tests make known edits or a known second file, open the comparison through the menu actions
// and read the result from the panel's tree. Top-level items are in a fixed order, satellites,
// transponders, channels, favourites, so index 2 is the channels and 3 the favourites.
class ComparePanelTest : public QObject {
    Q_OBJECT
  private slots:
    void changesSinceOpeningShowTheEdits();
    void doubleClickSelectsTheChannelInTheGlobalList();
    void compareWithFileAndExports();
    void nothingToCompareWithoutAFile();
};

// Slot 1 is locked before a save; slot 0 is renamed and slot 2 removed after it. Compared with the
// opened file that makes one removed and two changed channels, three in all.
void ComparePanelTest::changesSinceOpeningShowTheEdits() {
    Opened o;
    QVERIFY(o.w);
    QVERIFY(o.edit("Lock", [](Database& db) { db.channel(1).setMinage(255); }));
    // A save in between: the comparison still starts from the file as it was opened.
    o.f.prompter.fileName(o.f.dir.path() + "/saved.zcl");
    // The file name has to be queued first, because the save asks for it while the action runs.
    o.f.trigger("menu1_2");
    // Shows that the save really happened. Otherwise the lock would appear in the comparison
    // whatever its starting point was.
    QVERIFY(!o.w->document().modified());
    QVERIFY(o.edit("Rename", [](Database& db) {
        db.channel(0).setServicename("BBC 1");
        removeChannel(db, 2);
    }));

    o.f.trigger("menuCompareOpened");
    ComparePanel* panel = o.panel();
    QVERIFY(panel && panel->isVisible());
    QTreeWidget* tree = panel->tree();
    QCOMPARE(topTitles(tree),
             (QStringList{"Satellites (0)", "Transponders (0)", "Channels (3)", "Favourites (0)"}));
    QTreeWidgetItem* channels = tree->topLevelItem(2);
    QCOMPARE(childTitles(channels), (QStringList{"Removed (1)", "Changed (2)"}));
    QVERIFY(channels->isExpanded() && channels->child(1)->isExpanded());

    // Changed rows: the item as the main list shows it, the field, both values.
    QTreeWidgetItem* changed = channels->child(1);
    QTreeWidgetItem* renamed = channelRow(changed, 0);
    QTreeWidgetItem* locked = channelRow(changed, 1);
    // The rows are dereferenced from here on, so a missing one must stop the test first.
    QVERIFY(renamed && locked);
    QVERIFY(renamed->text(ComparePanel::ItemColumn).startsWith("0000     BBC 1"));
    QVERIFY(renamed->text(ComparePanel::ItemColumn).contains("Astra"));
    QCOMPARE(renamed->text(ComparePanel::FieldsColumn), QString("name"));
    QCOMPARE(renamed->text(ComparePanel::OldColumn), QString("BBC One"));
    QCOMPARE(renamed->text(ComparePanel::NewColumn), QString("BBC 1"));
    // The locked row has a star where row 0000 has only blanks.
    QVERIFY(locked->text(ComparePanel::ItemColumn).startsWith("0001  *  BBC Two"));
    QCOMPARE(locked->text(ComparePanel::FieldsColumn), QString("lock"));
    QCOMPARE(locked->text(ComparePanel::OldColumn), QString("not locked"));
    QCOMPARE(locked->text(ComparePanel::NewColumn), QString("locked"));
    // The removed channel is shown as it was, and is not a row of the open database.
    QTreeWidgetItem* removed = channels->child(0)->child(0);
    QVERIFY(removed->text(ComparePanel::ItemColumn).startsWith("0002     Radio Three"));
    QVERIFY(!removed->data(0, ComparePanel::ChannelRole).isValid());

    // Undoing everything leaves nothing to show once compared again.
    QVERIFY(o.w->runner().undo() && o.w->runner().undo());
    panel->findChild<QPushButton*>("BtnCompareRefresh")->click();
    QCOMPARE(panel->findChild<QLabel*>("lbCompareSummary")->text(), QString("No differences."));
    QCOMPARE(topTitles(tree),
             (QStringList{"Satellites (0)", "Transponders (0)", "Channels (0)", "Favourites (0)"}));
}

void ComparePanelTest::doubleClickSelectsTheChannelInTheGlobalList() {
    Opened o;
    QVERIFY(o.w);
    // Removing slot 0 does not renumber the others: Rai Uno is still found as 3 and BBC Two as 1.
    QVERIFY(o.edit("Lock", [](Database& db) {
        db.channel(3).setMinage(255);
        db.channel(1).setProvider("Other");
        removeChannel(db, 0);
    }));
    // The main list shows Astra by satellite, on the radio page: the channel is not in it.
    gui::ListViews* views = o.w->listViews();
    // Sets up the hardest start: Rai Uno is on the other satellite and is not a radio channel, so
    // the double-click has to change both the display mode and the page before it can select the
    // row.
    views->satelliteList()->setCurrentRow(1);
    o.w->mainPanel()->channelPages()->setCurrentIndex(2);
    QCOMPARE(o.w->document().view.displayMode, DisplayMode::BySatellite);

    o.f.trigger("menuCompareOpened");
    ComparePanel* panel = o.panel();
    QVERIFY(panel);
    QTreeWidgetItem* changed = childStartingWith(panel->tree()->topLevelItem(2), "Changed");
    QTreeWidgetItem* rai = channelRow(changed, 3);
    QVERIFY(rai);
    doubleClick(panel->tree(), rai);
    QCOMPARE(o.w->document().view.displayMode, DisplayMode::Global);
    QVERIFY(o.w->mainPanel()->modeButtons()->button(100)->isChecked());
    QCOMPARE(o.w->mainPanel()->channelPages()->currentIndex(), 0);
    QCOMPARE(selectedChannel(views), 3);
    // The current row is checked besides the selection, as Qt keeps the two apart and keyboard
    // movement starts from the current one.
    QCOMPARE(views->model()->channelAt(views->list()->currentIndex()), 3);

    // Moves the selection from 3 to 1, which also gives the two checks below a known value that
    // must stay.
    doubleClick(panel->tree(), channelRow(changed, 1));
    QCOMPARE(selectedChannel(views), 1);

    // A removed channel is not in the open database: the selection stays.
    QTreeWidgetItem* removed = childStartingWith(panel->tree()->topLevelItem(2), "Removed");
    doubleClick(panel->tree(), removed->child(0));
    QCOMPARE(selectedChannel(views), 1);

    // Once the open database no longer holds the compared channel, the window says so.
    QVERIFY(o.edit("Delete", [](Database& db) { removeChannel(db, 3); }));
    doubleClick(panel->tree(), rai);
    // The stale row leaves the selection alone and only sets the status text.
    QCOMPARE(selectedChannel(views), 1);
    QVERIFY(panel->findChild<QLabel*>("lbCompareStatus")->text().contains("no longer"));
}

void ComparePanelTest::compareWithFileAndExports() {
    Opened o;
    QVERIFY(o.w);
    Builder other = twoSatellites();
    // Both differences are put into the other file, so the lock and the title "Sport" must turn up
    // in the old column.
    other.db.channel(2).setMinage(255);
    other.db.favourite(0).setTitle("Sport");
    const QString otherPath = other.write(o.f.dir.path(), "other.zcl");

    // A refused file: the editor's message, no comparison.
    writeAll(o.f.dir.path() + "/empty.zcl", {});
    o.f.prompter.fileName(o.f.dir.path() + "/empty.zcl");
    o.f.trigger("menuCompareFile");
    QCOMPARE(o.f.prompter.asked("message").size(), 1);
    QCOMPARE(o.f.prompter.asked("message")[0].kind, gui::BoxKind::Error);
    // The panel object exists already; the refusal must keep it from being shown.
    QVERIFY(!o.panel()->isVisible());

    // The file is the old side, the open database the new one.
    o.f.prompter.fileName(otherPath);
    o.f.trigger("menuCompareFile");
    ComparePanel* panel = o.panel();
    QVERIFY(panel->isVisible());
    QTreeWidget* tree = panel->tree();
    QCOMPARE(topTitles(tree),
             (QStringList{"Satellites (0)", "Transponders (0)", "Channels (1)", "Favourites (1)"}));
    // Groups without rows are left out of the tree. Nothing was added or removed here, so child 0
    // is the "Changed" group.
    QTreeWidgetItem* lock = channelRow(tree->topLevelItem(2)->child(0), 2);
    QVERIFY(lock);
    QCOMPARE(lock->text(ComparePanel::OldColumn), QString("locked"));
    QTreeWidgetItem* fav = tree->topLevelItem(3)->child(0);
    QCOMPARE(fav->text(0), QString("Fav 1:  [Favorites 1] (1)"));
    QTreeWidgetItem* title = fav->child(0)->child(0);
    QCOMPARE(title->text(ComparePanel::OldColumn), QString("Sport"));
    QCOMPARE(title->text(ComparePanel::NewColumn), QString("Favorites 1"));

    // The exports hold the lines and the object of the same comparison.
    Document otherDoc;
    // The result converts to true on a refusal, hence the negation.
    QVERIFY(!openBytes(otherDoc, other.file()));
    const Database& now = o.w->document().db();
    // The order of the arguments sets the sides: the other file is old and the open database new,
    // as in the panel. Swapped, the expected lines would show the values reversed.
    const DatabaseComparison diff = compareDatabases(otherDoc.db(), now);
    QByteArray lines;
    // The expected text ends every line with a newline, the last one included.
    for (const std::string& line : comparisonLines(diff, otherDoc.db(), now))
        lines += QByteArray::fromStdString(line) + '\n';
    // Given without an extension on purpose: the export adds ".txt", and the file is read back
    // under that name. The JSON path below has its extension already and is used as it stands.
    const QString textPath = o.f.dir.path() + "/changes";
    o.f.prompter.fileName(textPath);
    panel->findChild<QPushButton*>("BtnCompareText")->click();
    QCOMPARE(readAll(textPath + ".txt"), lines);

    const QString jsonPath = o.f.dir.path() + "/changes.json";
    o.f.prompter.fileName(jsonPath);
    panel->findChild<QPushButton*>("BtnCompareJson")->click();
    const QJsonObject json = QJsonDocument::fromJson(readAll(jsonPath)).object();
    // The lock is the only field that differs in the channel, so the array holds just that one
    // name.
    QCOMPARE(json["channels"]["changed"][0]["fields"].toArray(), QJsonArray{"lock"});
    QCOMPARE(json["favourites"][0]["title"].toBool(), true);

    // Exporting over an existing file asks first; No keeps the file.
    writeAll(jsonPath, "keep");
    o.f.prompter.fileName(jsonPath);
    // Queued together with the file name, since one click asks for both in turn.
    o.f.prompter.answer(gui::Answer::No);
    panel->findChild<QPushButton*>("BtnCompareJson")->click();
    QCOMPARE(o.f.prompter.asked("question").size(), 1);
    QCOMPARE(readAll(jsonPath), QByteArray("keep"));
    QCOMPARE(o.f.prompter.unanswered(), 0);
}

// Each action shows one message and neither asks for a file name, so the check for an open file
// comes before the file dialog.
void ComparePanelTest::nothingToCompareWithoutAFile() {
    WindowFixture f;
    QVERIFY(f.start());
    f.trigger("menuCompareOpened");
    f.trigger("menuCompareFile");
    QCOMPARE(f.prompter.asked("message").size(), 2);
    QCOMPARE(f.prompter.asked("open").size(), 0);
    QVERIFY(!f.find<ComparePanel>("FormCompare")->isVisible());
}

QTEST_MAIN(ComparePanelTest)
#include "compare_panel_test.moc"
