// Editor panels and row commands never write into a record that a change they did not make has
// moved, replaced or hidden: the panels close, and Validate on a stale panel writes nothing.
#include "window_fixture.h"

#include "lists/channel_list_model.h"
#include "support/builder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTreeView>

using namespace teshhd;
using namespace teshhd::test;

namespace {

// One satellite of a test file, with its position in tenths of a degree. The transponder list may
// be empty, which gives a satellite without a channel.
struct Sat {
    const char* name;
    int tenths;
    int flag;
    std::vector<uint32_t> transponders; // kHz
};

// Each satellite with its transponders and one channel named after it on the first one.
QString database(const QString& dir, const QString& file, const std::vector<Sat>& sats) {
    // Slots follow the order of sats, so Astra, Hotbird and Thor become 0, 1 and 2, shown in list
    // rows 1, 2 and 3.
    Builder b;
    for (const Sat& s : sats) {
        const int slot = b.addSatellite(s.name, s.tenths, s.flag);
        int first = -1;
        for (uint32_t f : s.transponders) {
            const int t = b.addTransponder(slot, f);
            if (first < 0) first = t;
        }
        if (first >= 0) b.addChannel(slot, first, channelSpec(s.name));
    }
    return b.write(dir, file);
}

QString threeSatellites(const QString& dir) {
    // Hotbird alone has two transponders, so that deleting its first one moves the other into
    // index 0.
    return database(dir, "three.zcl",
                    {{"Astra", 192, 2, {10714000}},
                     {"Hotbird", 130, 2, {11034000, 11200000}},
                     {"Thor", 8, 1, {10872000}}});
}

// Starts the program on a file, the three satellites by default. w goes back to null if the file
// does not open, so one check of w covers both the start and the load.
struct Window {
    WindowFixture f;
    gui::MainWindow* w = nullptr;
    explicit Window(const QString& path = {}) {
        w = f.start();
        if (w && !w->openFile(path.isEmpty() ? threeSatellites(f.dir.path()) : path)) w = nullptr;
    }
    template <typename T> T* find(const char* name) const { return f.find<T>(name); }
    QListWidget* satellites() const { return find<QListWidget>("cbsat_"); }
    QListWidget* transponders() const { return find<QListWidget>("cbtp_"); }
    QTreeView* mainList() const { return find<QTreeView>("listChan"); }
    // A panel that does not exist counts as closed, so the tests about closing first check that it
    // did open.
    bool open(const char* panel) const {
        auto* p = find<QWidget>(panel);
        return p && p->isVisible();
    }
    // Takes a list row, which is the slot plus one because row 0 is no satellite. The list also
    // gets the focus for the key presses that follow.
    void chooseSatellite(int row) const {
        satellites()->setCurrentRow(row);
        satellites()->setFocus();
    }
    const Database& db() const { return w->document().db(); }
    // The slots of the channels in use named `name`.
    std::vector<int> channelsNamed(const std::string& name) const {
        std::vector<int> out;
        // Scans all slots instead of stopping at the first match, so a channel stored in an
        // unexpected place is found and duplicates are returned too.
        for (int c = 0; c < layout::kMaxChannels; ++c)
            if (db().isChannelUsed(c) && db().channel(c).servicename() == name) out.push_back(c);
        return out;
    }
};

} // namespace

class StalePanelsTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void satelliteEditorAfterUndoingAMove();
    void editorsAfterOpeningAnotherFile();
    void channelAddAfterTheSatellitesSwapped();
    void channelAddAfterItsTransponderWasDeleted();
    void blankRowsAreNoChannels();
};

// The editor is opened on slot 0 while Hotbird is there, then undo gives that slot back to Astra.
// A write by slot number alone would rename Astra to Hotbird.
void StalePanelsTest::satelliteEditorAfterUndoingAMove() {
    Window l;
    QVERIFY(l.w);
    l.chooseSatellite(2); // Hotbird moves up into slot 0
    QTest::keyClick(l.satellites(), Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(l.db().satellite(0).name(), std::string("Hotbird"));
    l.f.trigger("mnuEditSat");
    QVERIFY(l.open("eEditSat"));
    QCOMPARE(l.find<QLineEdit>("ename")->text(), QString("Hotbird"));

    l.f.trigger("mnuUndo");
    QCOMPARE(l.db().satellite(0).name(), std::string("Astra"));
    QVERIFY(!l.open("eEditSat"));
    // click() acts on an enabled button even when it is hidden, so Validate can still be tried
    // after the panel has closed.
    l.find<QPushButton>("BtnValidSat")->click();
    QCOMPARE(l.db().satellite(0).name(), std::string("Astra"));
    QCOMPARE(l.db().satellite(1).name(), std::string("Hotbird"));
}

void StalePanelsTest::editorsAfterOpeningAnotherFile() {
    Window l;
    QVERIFY(l.w);
    // Its satellite sits in slot 0 with transponders of its own, as Astra did, so the slots the
    // stale panels were opened on exist in the new file too.
    const QString other =
        database(l.f.dir.path(), "other.zcl", {{"Eutelsat", 50, 1, {12000000, 12100000}}});
    l.chooseSatellite(1); // Astra
    l.f.trigger("mnuEditSat");
    QVERIFY(l.open("eEditSat"));
    // The typed name and frequency occur in neither file, so they would stand out if they reached
    // the new one.
    l.find<QLineEdit>("ename")->setText("Astra edited");
    l.transponders()->setCurrentRow(0);
    l.f.trigger("mnuEditTp");
    QVERIFY(l.open("eEditTp"));
    l.find<QLineEdit>("e1frequency")->setText("10800");

    QVERIFY(l.w->openFile(other));
    QVERIFY(!l.open("eEditSat"));
    QVERIFY(!l.open("eEditTp"));
    // Taken after the load, so the comparison below covers just the two clicks.
    const Database before = l.db();
    l.find<QPushButton>("BtnValidSat")->click();
    // With a Yes waiting, a question from Validate would not be what holds the write back.
    l.f.prompter.answer(gui::Answer::Yes);
    l.find<QPushButton>("BtnValidTp")->click();
    QCOMPARE(l.db().satellite(0).name(), std::string("Eutelsat"));
    QCOMPARE(l.db().transponder(0, 0).frequency(), 12000000u);
    QVERIFY(l.db() == before);
    QVERIFY(!l.w->document().modified());
}

void StalePanelsTest::channelAddAfterTheSatellitesSwapped() {
    Window l;
    QVERIFY(l.w);
    l.chooseSatellite(2); // Hotbird
    l.f.trigger("mnuAddChan");
    QVERIFY(l.open("eEditChannel"));
    l.find<QLineEdit>("eservicename")->setText("NEWCOMER");

    l.chooseSatellite(2); // Hotbird moves up: Astra now holds slot 1
    QTest::keyClick(l.satellites(), Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(l.db().satellite(1).name(), std::string("Astra"));
    QVERIFY(!l.open("eEditChannel"));
    l.find<QPushButton>("BtnValidChan")->click();
    // Passes whether Validate adds nothing or adds to Hotbird. What fails is a channel attached to
    // slot 1, where the panel was opened but which is Astra's by now.
    for (int c : l.channelsNamed("NEWCOMER"))
        QCOMPARE(l.db().satellite(l.db().channel(c).satId()).name(), std::string("Hotbird"));
}

void StalePanelsTest::channelAddAfterItsTransponderWasDeleted() {
    Window l;
    QVERIFY(l.w);
    l.chooseSatellite(2); // Hotbird: 11034 and 11200 MHz
    l.f.trigger("mnuAddChan");
    QVERIFY(l.open("eEditChannel"));
    l.find<QLineEdit>("eservicename")->setText("NEWCOMER");
    // Once this transponder is deleted, 11200 MHz takes over index 0, so a remembered index would
    // still look valid but mean another transponder.
    l.find<QComboBox>("ecbTp")->setCurrentIndex(0); // 11034

    l.transponders()->setCurrentRow(0);
    l.f.prompter.answer(gui::Answer::Yes);
    l.f.prompter.answer(gui::Answer::Yes);
    l.f.trigger("mnuDelTp");
    QCOMPARE(l.db().transponder(1, 0).frequency(), 11200000u);
    QVERIFY(!l.open("eEditChannel"));
    l.find<QPushButton>("BtnValidChan")->click();
    // Nothing may be added at all here, because the chosen transponder is gone.
    QVERIFY(l.channelsNamed("NEWCOMER").empty());
}

void StalePanelsTest::blankRowsAreNoChannels() {
    // A channel on a transponder slot that is not in use shows as a blank row.
    Builder b;
    const int s = b.addSatellite("Astra", 192, 2);
    const int t = b.addTransponder(s);
    b.addChannel(s, t, channelSpec("Shown one"));
    // Only one transponder was added, so index 5 is an unused slot. The channel goes between the
    // two good ones to make the blank row the middle one, row 1.
    b.addChannel(s, 5, channelSpec("Hidden one"));
    b.addChannel(s, t, channelSpec("Shown two"));
    // f lends its folder for the file and no more; the window under test is started by the fixture
    // inside l.
    WindowFixture f;
    Window l(b.write(f.dir.path()));
    QVERIFY(l.w);
    QTreeView* list = l.mainList();
    const QModelIndex group = list->model()->index(0, 0);
    QCOMPARE(list->model()->rowCount(group), 3);
    const QModelIndex blank = list->model()->index(1, 0, group);
    QVERIFY(blank.data().toString().isEmpty());

    list->setFocus();
    list->selectionModel()->setCurrentIndex(blank, QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
    // Sent straight from the view, so the test needs no screen position for the row.
    emit list->doubleClicked(blank);
    QVERIFY(!l.open("eEditChannel"));
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(!l.open("eEditChannel"));

    l.f.prompter.clear();
    // The waiting Yes would let a deletion through, so the channel surviving proves that the
    // command gave up before asking.
    l.f.prompter.answer(gui::Answer::Yes);
    QTest::keyClick(list, Qt::Key_Delete);
    QVERIFY(l.f.prompter.asked("question").isEmpty());
    l.f.trigger("mnuLock");
    QCOMPARE(l.channelsNamed("Hidden one").size(), size_t(1));
    QCOMPARE(l.db().channel(l.channelsNamed("Hidden one")[0]).minage(), uint8_t(0));
    QVERIFY(!l.w->document().modified());

    // A blank row among channel rows: the commands act on the channels only.
    list->selectAll();
    l.f.prompter.clear();
    l.f.prompter.answer(gui::Answer::Yes);
    QTest::keyClick(list, Qt::Key_Delete);
    // Three channel rows are selected but the count is 2: the blank one is left out before the
    // user is asked.
    QVERIFY(l.f.prompter.asked("question").value(0).text.startsWith("Warning ! 2 items"));
    QVERIFY(l.channelsNamed("Shown one").empty());
    QCOMPARE(l.channelsNamed("Hidden one").size(), size_t(1));
}

QTEST_MAIN(StalePanelsTest)
#include "stale_panels_test.moc"
