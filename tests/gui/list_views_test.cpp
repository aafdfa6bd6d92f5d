// The channel list views of the window: mode switching, quick search, pages, bold rows and
// the multi-choice panel with its warnings.
#include "window_fixture.h"

#include "lists/channel_list_model.h"
#include "lists/list_views.h"
#include "lists/main_panel.h"
#include "lists/multi_panel.h"
#include "shell/command_runner.h"
#include "shell/panel_host.h"
#include "support/builder.h"
#include "editing/satellite_editing.h"
#include "widgets/radio_group.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QListWidget>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeView>

using namespace teshhd;
using namespace teshhd::test;

namespace {

// Two satellites; Astra holds a TV channel, a radio channel and one added since the last save.
QString twoSatellites(const QString& dir) {
    Builder b;
    const int astra = b.addSatellite("Astra", 192, 2);
    const int hot = b.addSatellite("Hotbird", 130, 2);
    const int tpA = b.addTransponder(astra);
    const int tpH = b.addTransponder(hot);
    b.addChannel(astra, tpA, channelSpec("BBC One"));
    b.addChannel(astra, tpA, channelSpec("Radio Two", 2));
    const int added = b.addChannel(astra, tpA, channelSpec("New One"));
    b.db.channel(added).setProviderCharSet(18);
    b.addChannel(hot, tpH, channelSpec("bbc three"));
    return b.write(dir);
}

QStringList groupTitles(const gui::ChannelListModel* m) {
    QStringList titles;
    for (int g = 0; g < m->rowCount(); ++g)
        titles << m->index(g, 0).data().toString();
    return titles;
}

QStringList names(const gui::ChannelListModel* m, int group = 0) {
    QStringList out;
    const QModelIndex parent = m->index(group, 0);
    const int nameColumn = gui::ChannelListModel::columnOf(ColName);
    for (int r = 0; r < m->rowCount(parent); ++r)
        out << m->index(r, nameColumn, parent).data().toString();
    return out;
}

struct Loaded {
    WindowFixture f;
    gui::MainWindow* w = nullptr;
    gui::ListViews* views = nullptr;
    gui::ChannelListModel* model = nullptr;
    Loaded() {
        w = f.start();
        if (w && w->openFile(twoSatellites(f.dir.path()))) {
            views = w->listViews();
            model = views->model();
        }
    }
    QAbstractButton* modeButton(int mode) const {
        return w->mainPanel()->modeButtons()->button(mode);
    }
};

} // namespace

class ListViewsTest : public QObject {
    Q_OBJECT
  private slots:
    void loadShowsTheGlobalList();
    void choosingASatelliteInTheGlobalListSwitchesToBySatellite();
    void sortMenuFollowsTheModeButtons();
    void quickSearch();
    void pagesFilterTheList();
    void multiChoiceWarningsAndCancel();
    void multiChoiceOkBuildsTheList();
    void nameColumnAndSatelliteListTakeTheRoom();
};

void ListViewsTest::loadShowsTheGlobalList() {
    Loaded l;
    QVERIFY(l.model);
    QCOMPARE(groupTitles(l.model), QStringList{"Global list - All satellites (4)"});
    QVERIFY(l.modeButton(100)->isChecked());
    QCOMPARE(l.views->satelliteList()->currentItem()->text(), QString("<All Satellites>"));
    // The channel added since the last save is drawn bold, the others are not.
    const QModelIndex parent = l.model->index(0, 0);
    const int name = gui::ChannelListModel::columnOf(ColName);
    QVERIFY(l.model->index(2, name, parent).data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(!l.model->index(0, name, parent).data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(l.views->list()->isExpanded(parent));

    // Saving ends the bold mark, and the list shows it at once.
    l.f.prompter.fileName(l.f.dir.path() + "/saved.zcl");
    l.f.trigger("menu1_2");
    QVERIFY(
        !l.model->index(2, name, l.model->index(0, 0)).data(Qt::FontRole).value<QFont>().bold());
}

void ListViewsTest::choosingASatelliteInTheGlobalListSwitchesToBySatellite() {
    Loaded l;
    QVERIFY(l.model);
    QAbstractItemModelTester tester(l.model,
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QListWidget* sats = l.views->satelliteList();
    sats->setCurrentRow(2); // Hotbird
    QVERIFY(l.modeButton(0)->isChecked());
    QCOMPARE(l.w->document().view.displayMode, DisplayMode::BySatellite);
    QCOMPARE(groupTitles(l.model), QStringList{"Hotbird (1)"});
    QCOMPARE(names(l.model), QStringList{"bbc three"});

    // Back to the global list: all satellites again, whatever was chosen.
    l.modeButton(100)->click();
    QCOMPARE(sats->currentItem()->text(), QString("<All Satellites>"));
    QCOMPARE(l.w->document().view.satChoice, 0);
    QCOMPARE(groupTitles(l.model), QStringList{"Global list - All satellites (4)"});
}

void ListViewsTest::sortMenuFollowsTheModeButtons() {
    Loaded l;
    QVERIFY(l.model);
    l.modeButton(4)->click();
    QVERIFY(l.f.action("usort3")->isChecked());
    QVERIFY(!l.f.action("usort0")->isChecked());
    // A sort menu item presses its button.
    l.f.trigger("usort8");
    QVERIFY(l.modeButton(14)->isChecked());
    QCOMPARE(l.w->document().view.displayMode, DisplayMode::ByFavourites);
    QCOMPARE(l.model->rowCount(), 10);
    QVERIFY(!l.views->list()->dragEnabled());
}

void ListViewsTest::quickSearch() {
    Loaded l;
    QVERIFY(l.model);
    l.modeButton(12)->click();
    auto* box = l.f.find<QLineEdit>("equick");
    QVERIFY(box && box->isVisibleTo(l.w));
    QCOMPARE(groupTitles(l.model), QStringList{"Search:  (0)"});

    box->setText("bb"); // the box takes upper case only
    QCOMPARE(box->text(), QString("BB"));
    QCOMPARE(names(l.model), (QStringList{"BBC One", "bbc three"}));

    // Leaving the quick search hides the box.
    l.modeButton(0)->click();
    QVERIFY(!box->isVisibleTo(l.w));
}

void ListViewsTest::pagesFilterTheList() {
    Loaded l;
    QVERIFY(l.model);
    QTabWidget* pages = l.w->mainPanel()->channelPages();
    pages->setCurrentIndex(2);
    QCOMPARE(names(l.model), QStringList{"Radio Two"});
    pages->setCurrentIndex(1);
    QCOMPARE(names(l.model), (QStringList{"BBC One", "New One", "bbc three"}));
}

void ListViewsTest::multiChoiceWarningsAndCancel() {
    Loaded l;
    QVERIFY(l.model);
    l.modeButton(15)->click();
    gui::MultiPanel* panel = l.views->multiPanel();
    QCOMPARE(l.w->panelHost()->currentPanel(), panel);
    QVERIFY(panel->isVisible());

    // OK with no satellite checked: the first warning, the panel stays.
    panel->findChild<QPushButton*>("BtnOkMulti")->click();
    auto boxes = l.f.prompter.asked("message");
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, "WARNING ! \n" + l.w->catalogue().text("lbimp1"));
    QCOMPARE(l.w->panelHost()->currentPanel(), panel);

    // A satellite but no language: the second warning.
    panel->satellites()->item(0)->setCheckState(Qt::Checked);
    panel->languages()->item(0)->setCheckState(Qt::Unchecked);
    panel->findChild<QPushButton*>("BtnOkMulti")->click();
    boxes = l.f.prompter.asked("message");
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[1].text, QString("WARNING ! \n Select language please... "));
    QCOMPARE(l.w->panelHost()->currentPanel(), panel);

    // Cancel returns to the global list.
    panel->findChild<QPushButton*>("BtnCancelMulti")->click();
    QVERIFY(!l.w->panelHost()->currentPanel());
    QVERIFY(l.modeButton(100)->isChecked());
    QCOMPARE(groupTitles(l.model), QStringList{"Global list - All satellites (4)"});
}

void ListViewsTest::multiChoiceOkBuildsTheList() {
    Loaded l;
    QVERIFY(l.model);
    l.modeButton(15)->click();
    gui::MultiPanel* panel = l.views->multiPanel();
    // The CAS list hides with "Free".
    panel->satellites()->item(0)->setCheckState(Qt::Checked);
    panel->satellites()->item(1)->setCheckState(Qt::Checked);
    panel->casType()->setItemIndex(1);
    QVERIFY(!panel->casSystems()->isVisibleTo(panel));
    panel->findChild<QPushButton*>("BtnOkMulti")->click();
    QVERIFY(!l.w->panelHost()->currentPanel());
    QCOMPARE(groupTitles(l.model), (QStringList{"Astra (3)", "Hotbird (1)"}));

    // A later rebuild in mode 15 reuses the choices without the panel.
    l.views->UpdateMainList(15);
    QVERIFY(!l.w->panelHost()->currentPanel());
    QCOMPARE(groupTitles(l.model), (QStringList{"Astra (3)", "Hotbird (1)"}));
}

void ListViewsTest::nameColumnAndSatelliteListTakeTheRoom() {
    Loaded l;
    QVERIFY(l.views);
    QTreeView* list = l.views->list();
    const int name = gui::ChannelListModel::columnOf(ColName);
    const int provider = gui::ChannelListModel::columnOf(ColProvider);
    l.w->resize(1000, 700);
    QCoreApplication::processEvents();
    const int base = list->columnWidth(name);

    // A wider window: the Name column takes the spare width, the others keep theirs.
    const int providerWidth = list->columnWidth(provider);
    l.w->resize(1600, 700);
    QCoreApplication::processEvents();
    QVERIFY(list->columnWidth(name) > base);
    QCOMPARE(list->columnWidth(provider), providerWidth);
    QCOMPARE(list->header()->length(), list->viewport()->width()); // no gap, no overflow

    // A column dragged wider takes its room from Name's spare width; a dragged Name column
    // keeps its width as its least width.
    const int spare = list->columnWidth(name);
    list->header()->resizeSection(provider, providerWidth + 40);
    QCOMPARE(list->columnWidth(name), spare - 40);
    list->header()->resizeSection(name, 900);
    l.w->resize(1000, 700);
    QCoreApplication::processEvents();
    QCOMPARE(list->columnWidth(name), 900);

    // The satellite list widens to a long name, up to a maximum, and never narrows by itself
    // (in a window wide enough: the channel pages keep their least width).
    l.w->resize(1600, 700);
    QCoreApplication::processEvents();
    QSplitter* splitter = l.w->mainPanel()->splitter();
    splitter->setSizes({150, 1450});
    const auto rename = [&](const char* newName) {
        return l.w->runner().run("Rename", [&](Document& doc) {
            EditScope scope(doc, "Rename");
            scope.db().satellite(1).setName(newName);
            return Outcome::changed(Refresh::Satellites);
        });
    };
    QVERIFY(rename("Hotbird with a longer name"));
    const int wider = splitter->sizes().value(0);
    QVERIFY(wider > 150);
    QVERIFY(rename("Hb"));
    QCOMPARE(splitter->sizes().value(0), wider);
    // In a large font the names would need more than the maximum.
    auto* sats = l.w->findChild<QListWidget*>("cbsat_");
    QFont large = sats->font();
    large.setPixelSize(40);
    sats->setFont(large);
    QVERIFY(rename("Hotbird with a longer name"));
    QCOMPARE(splitter->sizes().value(0), 420);
}

QTEST_MAIN(ListViewsTest)
#include "list_views_test.moc"
