// The import wizard: opening with the second file, its pages and buttons, the linked boxes,
// the second file's favourite lists, a run over two satellites, Close during a run, and the
// refusals.
#include "window_fixture.h"

#include "document/document.h"
#include "lists/favourite_view_model.h"
#include "menus/context_menus.h"
#include "panels/import_wizard.h"
#include "shell/panel_host.h"
#include "support/builder.h"
#include "widgets/radio_group.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

using namespace teshhd;
using namespace teshhd::test;

namespace {

// Open file: 0 Astra (19.2E) with A, 1 Hotbird (13E) empty, 2 Thor (0.8W) empty.
QString openFile(const QString& dir) {
    // Positions are in tenths of a degree with a separate side: 192 with 2 is 19.2 east, 8 with 1
    // is 0.8 west.
    Builder b;
    b.addSatellite("Astra", 192, 2);
    b.addSatellite("Hotbird", 130, 2);
    b.addSatellite("Thor", 8, 1);
    // The views show this transponder as 10714-H-22000, so the frequency is in kHz and
    // polarisation 0 is horizontal. The second file has the same transponder.
    b.addTransponder(0, 10714000, 0, 22000);
    ChannelSpec a = channelSpec("A");
    // Channel A has the same service id, transponder and position in both files, which lets the
    // import recognise it as present.
    a.serviceId = 1;
    b.addChannel(0, 0, a);
    // The title goes to index 1, the second list, so the choosers offer it as their entry 1.
    b.db.favourite(1).setTitle("Sport");
    return b.write(dir, "open.zcl");
}

// Second file: 19.2E with A and B, 13E with R; list 1 "My list" {B, A}, list 2 {R}.
QString otherFile(const QString& dir) {
    Builder b;
    // Names differ from the open file's while the positions agree. The run must pair the
    // satellites all the same.
    b.addSatellite("Astra 1KR", 192, 2);
    b.addSatellite("Hot Bird", 130, 2);
    b.addTransponder(0, 10714000, 0, 22000);
    b.addTransponder(1, 11200000, 1, 27500);
    ChannelSpec a = channelSpec("A");
    a.serviceId = 1;
    b.addChannel(0, 0, a);
    ChannelSpec bb = channelSpec("B");
    bb.serviceId = 2;
    b.addChannel(0, 0, bb);
    ChannelSpec r = channelSpec("R", 2);
    r.serviceId = 3;
    b.addChannel(1, 0, r);
    // Channels are numbered through the whole file: A is 0, B is 1, R is 2. Putting B before A
    // shows that the import keeps the order of the list and not that of the channels.
    b.setFavourites(0, {1, 0});
    b.setFavourites(1, {2});
    // The second list stays untitled, so its caption has to fall back to "Favorites 2".
    b.db.favourite(0).setTitle("My list");
    return b.write(dir, "other.zcl");
}

} // namespace

// Holds what one test needs: the fixture, plain pointers to its window and wizard, and the path of
// the second file. A test calls startWindow() first, which opens the first file and writes the
// second, and then openWizard(), which feeds that path to the open dialog. The other helpers look
// widgets up by object name, so they need a started window.
class ImportWizardTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls init() before and cleanup() after each test function, so no test sees the
    // window of another.
    void init();
    void cleanup();
    void pagesAndARunOverTwoSatellites();
    void closeDuringARunStillEndsIt();
    void refusals();

  private:
    bool startWindow();
    bool openWizard();
    QPushButton* button(const char* name) { return f->find<QPushButton>(name); }
    // isHidden() tells whether the button itself was hidden, whatever the state of its parents. A
    // missing button counts as not shown.
    bool shown(const char* name) { return button(name) && !button(name)->isHidden(); }
    void click(const char* name) {
        // A failed QVERIFY returns from this helper alone: the test is marked as failed, but its
        // next statements still run.
        QVERIFY(button(name));
        button(name)->click();
    }
    QCheckBox* box(const QString& name) { return f->find<QCheckBox>(name); }
    QString page() { return f->find<QTabWidget>("pgimport")->currentWidget()->objectName(); }
    // Rows are positions in the satellite list and must exist. Rows that are not named keep their
    // state.
    void check(std::initializer_list<int> rows) {
        auto* list = f->find<QTreeWidget>("implist");
        for (int row : rows)
            list->topLevelItem(row)->setCheckState(0, Qt::Checked);
    }

    // Owns the fixture; the two pointers below are valid no longer than it is.
    std::unique_ptr<WindowFixture> f;
    gui::MainWindow* w = nullptr;
    gui::ImportWizard* wizard = nullptr;
    QString other;
};

void ImportWizardTest::init() {
    f = std::make_unique<WindowFixture>();
}

void ImportWizardTest::cleanup() {
    // The fixture goes first, and then the pointers into its window are cleared so that they
    // cannot dangle into the next test.
    f.reset();
    w = nullptr;
    wizard = nullptr;
}

bool ImportWizardTest::startWindow() {
    QDir().mkpath(f->folders.home);
    w = f->start();
    if (!w) return false;
    wizard = f->find<gui::ImportWizard>("panimport");
    other = otherFile(f->dir.path());
    // A missing wizard gives false before the file is opened.
    return wizard && w->openFile(openFile(f->dir.path()));
}

bool ImportWizardTest::openWizard() {
    // The name has to be queued first, because the action opens its file dialog before trigger()
    // returns.
    f->prompter.fileName(other);
    f->trigger("menu1_4");
    // A visible host is not enough: it must be showing the wizard and not some other panel.
    return w->panelHost()->isVisible() && w->panelHost()->currentPanel() == wizard;
}

void ImportWizardTest::pagesAndARunOverTwoSatellites() {
    QVERIFY(startWindow());
    QVERIFY(openWizard());
    const auto opens = f->prompter.asked("open");
    QCOMPARE(opens.size(), 1);
    QCOMPARE(opens[0].title, QString("DRAV TESH HD v4.08 - Import zcl file"));
    QCOMPARE(opens[0].text, QString("ZCL file (*.zcl)"));
    QCOMPARE(w->panelHost()->windowTitle(), w->catalogue().text("opd3_4"));
    QCOMPARE(f->find<QLabel>("ititre")->text(), QString("Imported file: other.zcl"));
    QCOMPARE(page(), QString("tbimp0"));
    QVERIFY(shown("BtnNextImport") && shown("BtnCancelImport") && !shown("BtnImport") &&
            !shown("BtnPrevImport"));
    QCOMPARE(f->find<gui::RadioGroup>("rgimport")->itemIndex(), 2);
    QVERIFY(box("cbNewTp")->isChecked());

    // The linked boxes: favourites on shows the two others, off clears and hides them.
    QVERIFY(box("cbOnlyFav")->isHidden() && box("cbImportTitleFav")->isHidden());
    box("cbImportFav")->click();
    QVERIFY(!box("cbOnlyFav")->isHidden() && !box("cbImportTitleFav")->isHidden());
    // Both dependent boxes are switched on before the favourites box goes off, so the checks below
    // prove that they are cleared and not just hidden.
    box("cbOnlyFav")->click();
    box("cbImportTitleFav")->click();
    box("cbImportFav")->click();
    QVERIFY(box("cbOnlyFav")->isHidden() && !box("cbOnlyFav")->isChecked());
    QVERIFY(box("cbImportTitleFav")->isHidden() && !box("cbImportTitleFav")->isChecked());
    // Favourites are switched on again because the rest of the test copies lists.
    box("cbImportFav")->click();
    QVERIFY(f->find<gui::RadioGroup>("rgUpperNameBis")->isHidden());
    box("cbUpperNameBis")->click();
    QVERIFY(!f->find<gui::RadioGroup>("rgUpperNameBis")->isHidden());
    box("cbUpperNameBis")->click();

    click("BtnNextImport");
    QCOMPARE(page(), QString("tbimp1"));
    QVERIFY(shown("BtnNextImport") && shown("BtnPrevImport") && !shown("BtnImport"));
    auto* list = f->find<QTreeWidget>("implist");
    // Thor exists in the open file alone, so its row shows that the satellites listed are those of
    // the open file.
    QCOMPARE(list->topLevelItemCount(), 3);
    QCOMPARE(list->topLevelItem(2)->text(0), QString::fromUtf8("Thor (0.8°W)"));

    click("BtnNextImport");
    QCOMPARE(page(), QString("tbimp2"));
    // The second file's lists: copy boxes captioned with its titles, choosers with the open
    // file's titles on their own number, and its favourite views.
    QCOMPARE(box("impf0")->text(), QString(" Copy [My list]"));
    QCOMPARE(box("impf1")->text(), QString(" Copy [Favorites 2]"));
    auto* chooser = f->find<QComboBox>("cbimp3");
    QCOMPARE(chooser->count(), 10);
    // A chooser starts on the list with its own number, so number 3 stands on index 3.
    QCOMPARE(chooser->currentIndex(), 3);
    QCOMPARE(chooser->itemText(1), QString(" to [Sport]"));
    auto* views = f->find<QStackedWidget>("panFavx");
    QCOMPARE(views->currentWidget()->objectName(), QString("gfavx1"));
    auto* model = qobject_cast<gui::FavouriteViewModel*>(f->find<QTreeView>("gfavx1")->model());
    QCOMPARE(int(model->rows().size()), 2);
    // Reads the first row, which is channel B because the list holds B before A.
    auto column = [&](FavouriteColumn c) {
        return QString::fromStdString(model->rows()[0].columns[c]);
    };
    QCOMPARE(column(FavName), QString("B"));
    QCOMPARE(column(FavTransponder), QString("10714-H-22000  5/6"));
    // The name comes from the second file; the open file calls the same position "Astra".
    QCOMPARE(column(FavSatellite), QString("Astra 1KR"));
    // A copy box switched off hides its chooser and shows its list.
    box("impf1")->click();
    QVERIFY(f->find<QComboBox>("cbimp1")->isHidden());
    QCOMPARE(views->currentWidget()->objectName(), QString("gfavx2"));
    // Switched on again so that the second list takes part in the run.
    box("impf1")->click();
    QVERIFY(!f->find<QComboBox>("cbimp1")->isHidden());
    f->find<QToolButton>("lbfavx1")->click();
    QCOMPARE(views->currentWidget()->objectName(), QString("gfavx1"));
    // The first list is redirected to index 1, while the second still has its default, which is
    // also index 1. Both will therefore end up in "Sport".
    chooser = f->find<QComboBox>("cbimp0");
    chooser->setCurrentIndex(1); // list 1 into "Sport"

    click("BtnNextImport");
    QCOMPARE(page(), QString("tbimp3"));
    QVERIFY(!shown("BtnNextImport") && shown("BtnPrevImport") && shown("BtnImport"));
    QCOMPARE(wizard->logLines(), QStringList({"", "", "You are ready to import your file ..."}));
    // Goes back to the first page and forward again. The list choice made above must survive this,
    // since the favourites checked after the run depend on it.
    click("BtnPrevImport");
    QCOMPARE(page(), QString("tbimp2"));
    QVERIFY(shown("BtnNextImport") && shown("BtnPrevImport") && !shown("BtnImport"));
    click("BtnPrevImport");
    click("BtnPrevImport");
    QCOMPARE(page(), QString("tbimp0"));
    QVERIFY(shown("BtnNextImport") && !shown("BtnPrevImport") && !shown("BtnImport"));
    click("BtnNextImport");
    click("BtnNextImport");
    click("BtnNextImport");

    // Nothing checked: the warning, then the Satellites page.
    click("BtnImport");
    // The refused run starts nothing and leads back to the page where satellites are checked.
    QCOMPARE(f->prompter.asked("message").size(), 1);
    QCOMPARE(f->prompter.asked("message")[0].text,
             QString("WARNING ! \n") + f->find<QLabel>("lbimp1")->text());
    QCOMPARE(page(), QString("tbimp1"));

    // Thor is checked too but has no counterpart in the second file, so it adds no lines to the
    // log. The log follows the list, not the order of checking.
    check({2, 1, 0});
    click("BtnNextImport");
    click("BtnNextImport");
    click("BtnImport");
    // The click returns after the whole run, so the wizard must be idle again and its log
    // complete.
    QVERIFY(!wizard->running());
    const QStringList log = wizard->logLines();
    // Astra logs 0 and 1, which fits a transponder that is already there and one new channel, B.
    // Hotbird logs 1 and 1: its transponder and channel R are both new.
    QCOMPARE(log, QStringList({QString::fromUtf8("Import data from Astra (19.2°E)"),
                               w->catalogue().text("opd2_5"), "0 " + w->catalogue().text("opd2_6"),
                               "1 " + w->catalogue().text("opd2_7"), " ",
                               QString::fromUtf8("Import data from Hotbird (13°E)"),
                               w->catalogue().text("opd2_5"), "1 " + w->catalogue().text("opd2_6"),
                               "1 " + w->catalogue().text("opd2_7"), " ", " ",
                               "-------------------------------", "All imports are completed...",
                               "-------------------------------", " "}));
    const Document& doc = w->document();
    // A, B and R: channel A was found and not added a second time.
    QCOMPARE(doc.db().channelCount(), 3u);
    // Lists 1 and 2 of the second file both went to "Sport": B (new, slot 1) and A (present,
    // slot 0) from Astra, then R (slot 2) from Hotbird.
    QVERIFY(doc.favViews()[1].rows == std::vector<int>({1, 0, 2}));
    // The first list stays empty because its rows were sent to "Sport" instead of their own
    // number.
    QVERIFY(doc.favViews()[0].rows.empty() && doc.favViews()[2].rows.empty());
    QCOMPARE(doc.view.displayMode, DisplayMode::Global);
    QCOMPARE(doc.view.satChoice, 0);
    // One step in the history.
    QCOMPARE(doc.history().size(), size_t(1));
    QCOMPARE(QString::fromStdString(doc.history().step(0).label), QString("Import from other.zcl"));
    // The wizard stays on its log with Close only, the satellites unchecked.
    QVERIFY(w->panelHost()->isVisible());
    QVERIFY(!shown("BtnImport") && !shown("BtnNextImport") && !shown("BtnPrevImport") &&
            shown("BtnCancelImport"));
    QCOMPARE(list->topLevelItem(0)->checkState(0), Qt::Unchecked);
    // The page is disabled while a run is going on and must be usable again afterwards.
    QVERIFY(f->find<QWidget>("tbimp1")->isEnabled());
    click("BtnCancelImport");
    QVERIFY(!w->panelHost()->isVisible());
    QCOMPARE(f->prompter.asked("question").size(), 0);

    // Importing the same file again: nothing is new, each satellite says so in a box.
    QVERIFY(openWizard());
    // The box kept its state from the first run, so this click clears it. With favourites left
    // out, the second file has nothing more to give.
    box("cbImportFav")->click(); // off
    check({0, 1});
    f->prompter.clear();
    // The button is hidden on the first page, yet click() works on a hidden button as long as it
    // is enabled, so the pages in between can be skipped.
    click("BtnImport");
    const auto boxes = f->prompter.asked("message");
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0].text, w->catalogue().text("opd3_3"));
    // The two headings follow each other directly: a satellite with nothing new writes no counts
    // between them.
    QCOMPARE(wizard->logLines().mid(0, 2),
             QStringList({QString::fromUtf8("Import data from Astra (19.2°E)"),
                          QString::fromUtf8("Import data from Hotbird (13°E)")}));
    click("BtnCancelImport");
}

void ImportWizardTest::closeDuringARunStillEndsIt() {
    QVERIFY(startWindow());
    QVERIFY(openWizard());
    click("BtnNextImport");
    check({0, 1});
    click("BtnNextImport");
    click("BtnNextImport");
    // Close is pressed as soon as the run lets the window handle its events; Yes.
    f->prompter.answer(gui::Answer::Yes);
    // The timer must be set before the click, which does not return until the run is over. With a
    // delay of 0 it fires the first time the run processes events, and running() confirms that it
    // fired inside the run.
    QTimer::singleShot(0, wizard, [this] {
        QVERIFY(wizard->running());
        QVERIFY(!f->find<QWidget>("tbimp1")->isEnabled());
        click("BtnCancelImport");
    });
    click("BtnImport");
    const auto questions = f->prompter.asked("question");
    QCOMPARE(questions.size(), 1);
    // Closing during a run asks first, unlike closing after one, which asked nothing in the test
    // above.
    QCOMPARE(questions[0].text, w->catalogue().text("opd0_7"));
    QVERIFY(!w->panelHost()->isVisible());
    QVERIFY(!wizard->running());
    // The loop ended before the first satellite; the end ran all the same.
    QCOMPARE(wizard->logLines(),
             QStringList({" ", "-------------------------------", "All imports are completed...",
                          "-------------------------------", " "}));
    // Just channel A of the open file: the run was stopped before anything was added.
    QCOMPARE(w->document().db().channelCount(), 1u);
    // The closing part of a run sets the global view, so this shows that it ran despite the early
    // stop.
    QCOMPARE(w->document().view.displayMode, DisplayMode::Global);
}

void ImportWizardTest::refusals() {
    QDir().mkpath(f->folders.home);
    // The window is started here directly because startWindow() would open a file, and the first
    // refusal needs an empty window.
    w = f->start();
    QVERIFY(w);
    // No file loaded.
    f->trigger("menu1_4");
    QCOMPARE(f->prompter.asked("message").size(), 1);
    QCOMPARE(f->prompter.asked("message")[0].text, w->catalogue().text("opd1_4"));
    // The refusal comes before the user is asked for a file.
    QVERIFY(f->prompter.asked("open").isEmpty());
    QCOMPARE(f->action("menu1_4")->shortcut(), QKeySequence(Qt::Key_F5));

    wizard = f->find<gui::ImportWizard>("panimport");
    other = otherFile(f->dir.path());
    QVERIFY(w->openFile(openFile(f->dir.path())));
    // The satellite menu offers it among the import entries.
    QAction* entry = f->find<QAction>("mnuUpdateFile");
    QVERIFY(entry);
    QVERIFY(w->contextMenus()->popup(gui::Popup::Satellite)->actions().contains(entry));

    // A file that is no container: its message, no wizard.
    const QString bad = f->dir.filePath("bad.zcl");
    // 200 equal bytes make a file that exists and can be read but is not accepted as a zcl file.
    writeAll(bad, QByteArray(200, 'x'));
    f->prompter.clear();
    f->prompter.fileName(bad);
    entry->trigger();
    QCOMPARE(f->prompter.asked("message").size(), 1);
    QCOMPARE(f->prompter.asked("message")[0].title, QString("File Error"));
    QCOMPARE(f->prompter.asked("message")[0].text, QString("Error : Wrong file type...\n"));
    QVERIFY(!w->panelHost()->isVisible());
    // A cancelled dialog: nothing.
    f->prompter.clear();
    // No file name is queued, which the prompter treats as a cancelled dialog.
    entry->trigger();
    QVERIFY(f->prompter.asked("message").isEmpty());
    QVERIFY(!w->panelHost()->isVisible());
}

QTEST_MAIN(ImportWizardTest)
#include "import_wizard_test.moc"
