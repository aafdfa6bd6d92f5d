// Channel order in the window: the redirect question, panGL with its buttons and position
// field, OK and Abandon, and "Save the global list with current sort".
#include "window_fixture.h"

#include "shell/command_runner.h"

#include "lists/channel_commands.h"
#include "lists/selection.h"

#include "lists/channel_list_model.h"
#include "lists/channel_order.h"
#include "lists/list_views.h"
#include "lists/main_panel.h"
#include "lists/move_global_panel.h"
#include "shell/panel_host.h"
#include "support/builder.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>

using namespace teshhd;
using namespace teshhd::test;

namespace {

// Channels "C0" ... "C5" on one satellite; favourite list 1 {C4, C1}.
QString fixture(const QString& dir) {
    Builder b;
    const int s = b.addSatellite("Astra", 192, 2);
    const int t = b.addTransponder(s);
    for (int c = 0; c < 6; ++c)
        b.addChannel(s, t, channelSpec(std::string("C") + char('0' + c)));
    b.setFavourites(0, {4, 1});
    b.setFavourites(2, {0, 1, 2, 3, 4, 5});
    return b.write(dir);
}

struct Loaded {
    WindowFixture f;
    gui::MainWindow* w = nullptr;
    gui::ChannelOrder* order = nullptr;
    QTreeView* list = nullptr;
    gui::ChannelListModel* model = nullptr;
    Loaded() {
        w = f.start();
        if (!w || !w->openFile(fixture(f.dir.path()))) return;
        order = w->findChild<gui::ChannelOrder*>("channelOrder");
        list = w->listViews()->list();
        model = w->listViews()->model();
        // The commands act on the view used last: the main list here.
        w->sources()->setSource(gui::ChannelOrder::kMainList);
    }
    void select(std::initializer_list<int> rows) {
        list->clearSelection();
        const QModelIndex group = model->index(0, 0);
        for (int r : rows)
            list->selectionModel()->select(model->index(r, 0, group),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QString names() const {
        QString out;
        const QModelIndex group = model->index(0, 0);
        for (int r = 0; r < model->rowCount(group); ++r)
            out += model->index(r, gui::ChannelListModel::columnOf(ColName), group)
                       .data()
                       .toString()
                       .mid(1);
        return out;
    }
    bool panelOpen() const { return w->panelHost()->currentPanel() == order->panel(); }
    QString redirect(bool fix, bool trailing) const {
        auto t = [&](const char* l) { return w->catalogue().text(l); };
        return t("opd4_5") + "\r\n" + (fix ? t("opd4_6") + "\r\n" : QString()) + t("opd0_5") +
               (trailing ? "\r\n" : "");
    }
};

} // namespace

class ChannelOrderTest : public QObject {
    Q_OBJECT
  private slots:
    void upOnTheCombinedPageRedirectsToThePanel();
    void okSavesTheOrderAbandonDiscardsIt();
    void saveWithCurrentSortNeedsTheGlobalList();
    void otherPagesMoveDirectly();
    void favouriteViewsMoveTheirBlock();
};

void ChannelOrderTest::upOnTheCombinedPageRedirectsToThePanel() {
    Loaded l;
    QVERIFY(l.order);
    l.select({2});
    l.list->setFocus();
    l.f.prompter.answer(gui::Answer::No); // Cancel
    QTest::keyClick(l.list, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(l.f.prompter.asked("question").value(0).text, l.redirect(false, false));
    QVERIFY(!l.panelOpen());
    QCOMPARE(l.names(), QString("012345"));

    l.f.prompter.answer(gui::Answer::Yes);
    l.f.trigger("mnuMoveUp");
    QVERIFY(l.panelOpen());
    QCOMPARE(l.w->panelHost()->windowTitle(), l.f.action("mnumovelist")->text());
    QVERIFY(l.order->panel()->isAncestorOf(l.list));
    // Inside the panel the keys and buttons move the block directly.
    l.select({2, 4});
    QTest::keyClick(l.list, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(l.names(), QString("024135"));
    l.order->panel()->downButton()->click();
    QCOMPARE(l.names(), QString("012435"));
    // The position field: unusable texts do nothing, a row number moves the block there.
    QLineEdit* emove = l.order->panel()->positionField();
    for (const char* typed : {"", "x", "0", "7"}) {
        emove->setText(typed);
        QTest::keyClick(emove, Qt::Key_Return);
        QCOMPARE(l.names(), QString("012435"));
    }
    emove->setText("1");
    QTest::keyClick(emove, Qt::Key_Return);
    QCOMPARE(l.names(), QString("240135"));
    QVERIFY(l.panelOpen());
    // Escape closes the host as Abandon does: the list returns in its previous order.
    QTest::keyClick(l.w->panelHost(), Qt::Key_Escape);
    QVERIFY(!l.panelOpen());
    QVERIFY(!l.order->panel()->isAncestorOf(l.list));
    QVERIFY(l.list->isVisible());
    QCOMPARE(l.names(), QString("012345"));
}

void ChannelOrderTest::okSavesTheOrderAbandonDiscardsIt() {
    Loaded l;
    QVERIFY(l.order);
    l.f.trigger("mnumovelist");
    QVERIFY(l.panelOpen());
    l.select({4, 5});
    l.order->panel()->upButton()->click();
    l.order->panel()->cancelButton()->click();
    QVERIFY(!l.panelOpen());
    QCOMPARE(l.names(), QString("012345"));

    l.f.trigger("mnumovelist");
    l.select({4, 5});
    l.order->panel()->positionField()->setText("1");
    QTest::keyClick(l.order->panel()->positionField(), Qt::Key_Return);
    l.order->panel()->okButton()->click();
    QVERIFY(!l.panelOpen());
    QCOMPARE(l.names(), QString("450123"));
    const Database& db = l.w->document().db();
    QCOMPARE(db.channel(0).servicename(), std::string("C4"));
    QCOMPARE(db.favourite(0).entry(0), 0);
    QCOMPARE(db.favourite(0).entry(1), 3);
    QCOMPARE(db.tvList().entry(0), 0);
}

void ChannelOrderTest::saveWithCurrentSortNeedsTheGlobalList() {
    Loaded l;
    QVERIFY(l.order);
    l.w->listViews()->satelliteList()->setCurrentRow(1); // by Satellite
    l.f.prompter.answer(gui::Answer::Yes);
    l.f.trigger("mnufix");
    QCOMPARE(l.f.prompter.asked("question").value(0).text, l.redirect(true, true));
    // Yes only switches to the global list.
    QCOMPARE(l.w->document().view.displayMode, DisplayMode::Global);
    QCOMPARE(l.w->document().view.satChoice, 0);
    QVERIFY(!l.w->document().modified());
    // Now the list's order as shown is saved.
    l.select({5});
    QVERIFY(l.order->moveMainList(RowMove::to(1)));
    l.f.trigger("mnufix");
    QCOMPARE(l.f.prompter.asked("question").size(), 1);
    QCOMPARE(l.w->document().db().channel(0).servicename(), std::string("C5"));
    QCOMPARE(l.names(), QString("501234"));
}

void ChannelOrderTest::otherPagesMoveDirectly() {
    Loaded l;
    QVERIFY(l.order);
    l.w->mainPanel()->channelPages()->setCurrentIndex(1); // TV channels
    l.select({3});
    l.list->setFocus();
    QTest::keyClick(l.list, Qt::Key_Down, Qt::ControlModifier);
    QVERIFY(l.f.prompter.asked("question").isEmpty());
    QCOMPARE(l.names(), QString("012435"));
    // The view only: the table keeps its order.
    QCOMPARE(l.w->document().db().channel(3).servicename(), std::string("C3"));
}

// In a favourite view Ctrl+Up/Down and the menu entries move the selected block of that
// list only; the move is one undoable step.
void ChannelOrderTest::favouriteViewsMoveTheirBlock() {
    Loaded l;
    QVERIFY(l.order);
    gui::SourceViews* sources = l.w->sources();
    QTreeView* fav = sources->view(3);
    QVERIFY(fav);
    sources->setSource(3);
    sources->selectRows(3, {2, 4}); // rows 3 and 5
    QTest::keyClick(fav, Qt::Key_Up, Qt::ControlModifier);
    const std::vector<int> up = {0, 2, 4, 1, 3, 5}; // the rows move as one block
    QCOMPARE(l.w->document().favViews()[2].rows, up);
    QCOMPARE(sources->selectedRows(3).positions, (std::vector<int>{1, 2}));
    l.order->mnuMoveDownClick();
    QCOMPARE(l.w->document().favViews()[2].rows, (std::vector<int>{0, 1, 2, 4, 3, 5}));
    QCOMPARE(l.w->document().favViews()[0].rows, (std::vector<int>{4, 1}));
    QVERIFY(l.w->runner().undo());
    QCOMPARE(l.w->document().favViews()[2].rows, up);
}

QTEST_MAIN(ChannelOrderTest)
#include "channel_order_test.moc"
