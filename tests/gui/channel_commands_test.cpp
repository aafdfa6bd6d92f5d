// The channel commands in the window: the context menu's enable rules, the keys of the
// channel views, the double confirmation of "Delete all channels", the 500-row refusal, and
// the channel editor.
#include "window_fixture.h"

#include "editors/channel_editor.h"
#include "lists/channel_commands.h"
#include "lists/channel_list_model.h"
#include "lists/favourite_views.h"
#include "lists/list_views.h"
#include "lists/main_panel.h"
#include "lists/selection.h"
#include "menus/context_menus.h"
#include "support/builder.h"
#include "widgets/drop_down_panel.h"

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTreeView>

using namespace teshhd;
using namespace teshhd::test;

class ChannelCommandsTest : public QObject {
    Q_OBJECT
  private slots:
    void menuFollowsTheSourceViewAndTheMode();
    void ctrlF3CopiesIntoList3();
    void deleteAllAsksTwice();
    void aListOf500IsNotPassed();
    void dropsOnAFavouriteView();
    void editorStoresAndSteps();
};

namespace {

// Astra with five channels (channels 0..4) on one transponder, Hotbird with one; list 3 holds
// channels 0 and 1, list 4 holds `list4` copies of channel 2.
QString sample(const QString& dir, int list4 = 0) {
    Builder b;
    const int astra = b.addSatellite("Astra");
    const int hot = b.addSatellite("Hotbird", 130);
    b.addTransponder(astra);
    b.addTransponder(hot);
    for (int c = 0; c < 5; ++c)
        b.addChannel(astra, 0, channelSpec(std::string(1, 'A').append(std::to_string(c))));
    b.addChannel(hot, 0, channelSpec("H5"));
    b.setFavourites(2, {0, 1});
    b.setFavourites(3, std::vector<int16_t>(size_t(list4), 2));
    return b.write(dir);
}

struct Loaded {
    WindowFixture f;
    gui::MainWindow* w = nullptr;
    gui::ChannelCommands* commands = nullptr;
    gui::SourceViews* sources = nullptr;
    explicit Loaded(int list4 = 0) {
        w = f.start();
        if (w && w->openFile(sample(f.dir.path(), list4))) {
            commands = w->channelCommands();
            sources = w->sources();
        }
    }
    QTreeView* mainList() const { return w->listViews()->list(); }
    // Selects rows of a view by position and makes it the source view.
    void select(int source, std::vector<int> positions) {
        sources->setSource(source);
        sources->selectRows(source, positions);
    }
    const std::vector<int>& view(int n) const {
        return w->document().favViews()[size_t(n - 1)].rows;
    }
    bool enabled(const QString& name) const {
        QAction* a = f.action(name);
        return a && a->isEnabled();
    }
};

} // namespace

void ChannelCommandsTest::menuFollowsTheSourceViewAndTheMode() {
    Loaded l;
    QVERIFY(l.commands);
    struct Case {
        int source;
        int mode;
        int satChoice;
        bool copy, move, swap, move2, prov;
    } cases[] = {
        {99, 100, 0, true, false, false, false, false},
        {99, 0, 1, true, false, false, true, false},
        {99, 5, 0, true, false, false, false, true},
        {99, 14, 0, false, false, false, false, false},
        {3, 14, 1, true, true, true, false, false},
        {3, 5, 1, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        Document& doc = l.w->document();
        doc.view.displayMode = *displayModeOf(c.mode);
        doc.view.satChoice = c.satChoice;
        l.sources->setSource(c.source);
        l.commands->prepareChannelMenu();
        const QString what = QStringLiteral("source %1 mode %2").arg(c.source).arg(c.mode);
        QVERIFY2(l.enabled("mnuCopy") == c.copy, qPrintable(what));
        QVERIFY2(l.enabled("mnuMove") == c.move, qPrintable(what));
        QVERIFY2(l.enabled("mnuSwap") == c.swap, qPrintable(what));
        QVERIFY2(l.enabled("mnuMove2") == c.move2, qPrintable(what));
        QVERIFY2(l.enabled("mnuProv") == c.prov, qPrintable(what));
        // A greyed entry says what it needs; an enabled one has no tooltip.
        for (const char* name : {"mnuMove2", "mnuProv"}) {
            const QString tip = l.f.action(name)->property("need").toString();
            QVERIFY2(tip.isEmpty() == l.enabled(name), qPrintable(what + " " + name));
        }
        if (c.source == 99 && !c.move2)
            QVERIFY(l.f.action("mnuMove2")->toolTip().contains("satellite"));
        if (c.source == 99 && !c.prov)
            QVERIFY(l.f.action("mnuProv")->toolTip().contains("by Provider"));
        // The entry of the source list itself is off in each submenu.
        for (const char* prefix : {"cpyfav", "movfav", "swpfav"})
            for (int n = 1; n <= 10; ++n)
                QVERIFY2(l.enabled(prefix + QString::number(n)) == (n != c.source),
                         qPrintable(what));
    }
    // Titles in the submenus and in the swap caption.
    QCOMPARE(l.f.action("cpyfav3")->text(), QString("Favorites 3"));
    QCOMPARE(l.f.action("mnuSwap")->text(), QString("Swap 'Favorites 3' with..."));

    // The menu-bar copy carries the submenus.
    l.w->contextMenus()->KeepSubMenu(true);
    QVERIFY(l.f.find<QMenu>("menu05")->findChild<QAction*>("cpyfav4_x"));
    // ... and the tooltips of the greyed entries (the last case left mnuMove2 greyed).
    auto* menu05 = l.f.find<QMenu>("menu05");
    QVERIFY(menu05->toolTipsVisible() && l.f.find<QMenu>("PopupChan")->toolTipsVisible());
    QAction* move2Copy = menu05->findChild<QAction*>("mnuMove2_x");
    QVERIFY(move2Copy && !move2Copy->isEnabled());
    QCOMPARE(move2Copy->toolTip(), l.f.action("mnuMove2")->toolTip());
}

void ChannelCommandsTest::ctrlF3CopiesIntoList3() {
    Loaded l;
    QVERIFY(l.commands);
    QTreeView* list = l.mainList();
    list->setFocus();
    l.select(kMainListView, {4, 2});
    QTest::keyClick(list, Qt::Key_F3, Qt::ControlModifier);
    QCOMPARE(l.view(3), (std::vector<int>{0, 1, 2, 4})); // appended in list order
    QCOMPARE(l.f.prompter.asked().size(), 0);
    // Shift+F3 from the main list offers no move.
    l.select(kMainListView, {0});
    QTest::keyClick(list, Qt::Key_F4, Qt::ShiftModifier);
    QVERIFY(l.view(4).empty());

    // In list 3, Shift+F5 moves its first row to list 5; Ctrl+F3 there does nothing; key 5
    // shows list 5.
    gui::FavouritePage* page = l.w->favourites();
    page->showList(3);
    l.select(3, {0});
    QTest::keyClick(page->view(3), Qt::Key_F5, Qt::ShiftModifier);
    QCOMPARE(l.view(3), (std::vector<int>{1, 2, 4}));
    QCOMPARE(l.view(5), (std::vector<int>{0}));
    QTest::keyClick(page->view(3), Qt::Key_F3, Qt::ControlModifier);
    QCOMPARE(l.view(3).size(), size_t(3));
    QTest::keyClick(page->view(3), Qt::Key_5);
    QCOMPARE(page->shownList(), 5);
    QCOMPARE(l.sources->source(), 5);
    // The view shows what the document holds.
    QCOMPARE(page->view(5)->model()->rowCount(page->view(5)->model()->index(0, 0)), 1);
}

void ChannelCommandsTest::deleteAllAsksTwice() {
    Loaded l;
    QVERIFY(l.commands);
    const Database before = l.w->document().db();
    for (gui::Answer second : {gui::Answer::No, gui::Answer::Dismissed}) {
        l.f.prompter.clear();
        l.f.prompter.answer(gui::Answer::Yes);
        l.f.prompter.answer(second);
        l.f.trigger("mnuDeleteAll");
        QCOMPARE(l.f.prompter.asked("question").size(), 2);
        QVERIFY(l.f.prompter.asked("question")[1].text.startsWith("SECOND AND LAST WARNING !"));
        QVERIFY(l.w->document().db() == before);
    }
    // Yes twice: the channels of all satellites go, and the report is shown.
    l.f.prompter.clear();
    l.f.prompter.answer(gui::Answer::Yes);
    l.f.prompter.answer(gui::Answer::Yes);
    l.f.trigger("mnuDeleteAll");
    QCOMPARE(l.w->document().db().channelCount(), 0u);
    QVERIFY(l.f.prompter.asked("question")[0].text.contains(" ALL SATELLITES: ALL CHANNELS"));
    QVERIFY(l.f.prompter.asked("message").last().text.contains("Deleted            = 6 channels"));
    QCOMPARE(l.w->listViews()->model()->list().rowCount(), 0);
}

void ChannelCommandsTest::aListOf500IsNotPassed() {
    Loaded l(499);
    QVERIFY(l.commands);
    QCOMPARE(l.view(4).size(), size_t(499));
    l.mainList()->setFocus();
    l.select(kMainListView, {0, 1});
    QTest::keyClick(l.mainList(), Qt::Key_F4, Qt::ControlModifier);
    QCOMPARE(l.view(4).size(), size_t(499));
    const auto boxes = l.f.prompter.asked("message");
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, gui::BoxKind::Warning);
    QVERIFY(boxes[0].text.contains("a favourite list holds at most 500"));
    QVERIFY(!l.w->document().modified());
}

void ChannelCommandsTest::dropsOnAFavouriteView() {
    Loaded l;
    QVERIFY(l.commands);
    gui::FavouritePage* page = l.w->favourites();
    // Rows of the main list dropped before the second row of list 3.
    l.select(kMainListView, {3, 4});
    page->dropRows(3, kMainListView, 1, false);
    QCOMPARE(l.view(3), (std::vector<int>{0, 3, 4, 1}));
    // Within list 3 the block moves to the top and stays selected.
    l.select(3, {2, 3});
    page->dropRows(3, 3, 0, false);
    QCOMPARE(l.view(3), (std::vector<int>{4, 1, 0, 3}));
    QCOMPARE(l.sources->selectedRows(3).positions, (std::vector<int>{0, 1}));
    // A drop event with dragged rows: the model does not read the payload itself, and a drop
    // whose source is not a channel view changes nothing.
    QTreeView* target = page->view(3);
    QMimeData mime;
    mime.setData(gui::ChannelListModel::kMimeType, "10\n11\n12\n");
    QDropEvent drop(QPointF(20, 40), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(target->viewport(), &drop);
    QAbstractItemModel* model = target->model();
    QVERIFY(!model->dropMimeData(&mime, Qt::CopyAction, 0, 0, model->index(0, 0)));
    QVERIFY(!model->dropMimeData(&mime, Qt::MoveAction, -1, -1, QModelIndex()));
    QCOMPARE(l.view(3), (std::vector<int>{4, 1, 0, 3}));
}

void ChannelCommandsTest::editorStoresAndSteps() {
    Loaded l;
    QVERIFY(l.commands);
    gui::ChannelEditor* editor = l.w->channelEditor();
    l.select(kMainListView, {1});
    l.f.trigger("mnuEditChan");
    QVERIFY(editor->isOpen());
    QCOMPARE(editor->currentChannel(), 1);
    auto* name = l.f.find<QLineEdit>("eservicename");
    QCOMPARE(name->text(), QString("A1"));
    name->setText("Renamed");
    l.f.find<QPushButton>("BtnValidChan")->click();
    QCOMPARE(QString::fromStdString(l.w->document().db().channel(1).servicename()),
             QString("Renamed"));
    // The row stays selected; Next steps to the following row.
    QCOMPARE(l.sources->selectedRows(kMainListView).selection.channels, std::vector<int>{1});
    editor->panel()->headerButton(0)->click();
    QCOMPARE(editor->currentChannel(), 2);
    QCOMPARE(name->text(), QString("A2"));
    // An empty name is refused with opd2_8.
    name->clear();
    l.f.find<QPushButton>("BtnValidChan")->click();
    QCOMPARE(l.f.prompter.asked("message").last().text, l.w->catalogue().text("opd2_8"));
    QCOMPARE(QString::fromStdString(l.w->document().db().channel(2).servicename()), QString("A2"));
    editor->panel()->footerButton(0)->click();
    QVERIFY(!editor->isOpen());

    // Add: a satellite chosen, the lowest free slot filled once per opening.
    l.w->listViews()->cbsat_ItemSelected(1); // Astra
    l.f.trigger("mnuAddChan");
    QVERIFY(editor->isOpen() && editor->addMode());
    QVERIFY(!editor->panel()->headerButton(0)->isEnabled());
    name->setText("Added");
    auto* validate = l.f.find<QPushButton>("BtnValidChan");
    validate->click();
    const Database& db = l.w->document().db();
    QVERIFY(db.isChannelUsed(6));
    QCOMPARE(QString::fromStdString(db.channel(6).servicename()), QString("Added"));
    QCOMPARE(db.channel(6).satId(), 0);
    QVERIFY(!validate->isEnabled());
}

QTEST_MAIN(ChannelCommandsTest)
#include "channel_commands_test.moc"
