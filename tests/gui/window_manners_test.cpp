// How the window asks and answers: boxes on top of the panel host, plain boxes for counts, the
// degrees field's keys, the delete-all question's name, the favourites page's button, the
// channel editor without a transponder list, the window title, Save and the empty window.
#include "window_fixture.h"

#include "app/startup.h"
#include "lists/channel_list_model.h"
#include "lists/selection.h"
#include "shell/panel_host.h"
#include "shell/program_names.h"
#include "support/builder.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

using namespace teshhd;
using namespace teshhd::test;

namespace {

// Astra (19.2°E) with two transponders, one empty, and two channels; Thor without transponders;
// list 2 holds both channels.
QString sample(const QString& dir) {
    Builder b;
    const int astra = b.addSatellite("Astra", 192, 2);
    const int thor = b.addSatellite("Thor", 8, 1);
    (void)thor;
    const int t = b.addTransponder(astra, 10714000);
    b.addTransponder(astra, 11034000);
    b.addChannel(astra, t, channelSpec("One"));
    b.addChannel(astra, t, channelSpec("Two"));
    b.setFavourites(1, {0, 1});
    return b.write(dir);
}

struct Loaded {
    WindowFixture f;
    gui::MainWindow* w = nullptr;
    QString path;
    Loaded() {
        w = f.start();
        path = sample(f.dir.path());
        if (w && !w->openFile(path)) w = nullptr;
    }
    QListWidget* satellites() const { return f.find<QListWidget>("cbsat_"); }
    void chooseSatellite(int row) const { satellites()->setCurrentRow(row); }
};

} // namespace

class WindowMannersTest : public QObject {
    Q_OBJECT
  private slots:
    void questionsSitOnTopOfTheOpenPanel();
    void countsComeInPlainBoxes();
    void degreesFieldLetsDeleteThrough();
    void deleteAllNamesTheStoredSatellite();
    void favouritesPagePressesItsListButton();
    void channelEditorWithoutTransponders();
    void titleHasNoDisplayName();
    void saveWritesInPlaceWithItsBackup();
    void emptyWindowSaysHowToStart();
};

void WindowMannersTest::questionsSitOnTopOfTheOpenPanel() {
    Loaded l;
    QVERIFY(l.w);
    l.chooseSatellite(1); // Astra
    gui::SourceViews* sources = l.w->sources();
    sources->setSource(kMainListView);
    sources->selectRows(kMainListView, {0});
    l.f.trigger("mnuMove2");
    gui::PanelHost* host = l.w->panelHost();
    QVERIFY(host->isVisible());
    l.f.find<QListWidget>("cbtp2")->setCurrentRow(1);
    l.f.prompter.answer(gui::Answer::No);
    l.f.find<QPushButton>("btnValidMove2")->click();
    const auto asked = l.f.prompter.asked("question");
    QCOMPARE(asked.size(), 1);
    QVERIFY(asked[0].text.contains("moved to another transponder"));
    QCOMPARE(asked[0].parent, static_cast<QWidget*>(host));
    QVERIFY(!host->isVisible());

    // With no panel open, the window is the parent.
    l.f.prompter.clear();
    l.f.trigger("mnuDelEmptyTp");
    QCOMPARE(l.f.prompter.asked("question").value(0).parent, static_cast<QWidget*>(l.w));
}

void WindowMannersTest::countsComeInPlainBoxes() {
    Loaded l;
    QVERIFY(l.w);
    l.chooseSatellite(1);
    l.f.prompter.clear();
    l.f.prompter.answer(gui::Answer::Yes);
    l.f.trigger("mnuDelEmptyTp");
    const auto boxes = l.f.prompter.asked("message");
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, gui::BoxKind::Plain);
    QCOMPARE(boxes[0].title, QString::fromLatin1(gui::kApplicationTitle));
    QVERIFY(boxes[0].text.startsWith("1 transponder(s) was deleted"));

    // A refusal titled "Information" has the information icon.
    l.f.prompter.clear();
    l.chooseSatellite(0); // all satellites
    l.f.trigger("mnuDelEmptyTp");
    QCOMPARE(l.f.prompter.asked("message").value(0).kind, gui::BoxKind::Information);
}

void WindowMannersTest::degreesFieldLetsDeleteThrough() {
    Loaded l;
    QVERIFY(l.w);
    l.chooseSatellite(1);
    l.f.trigger("mnuEditSat");
    auto* degrees = l.f.find<QLineEdit>("edegrees");
    QVERIFY(degrees && degrees->isVisible());
    degrees->setText("19.2");
    degrees->setCursorPosition(0);
    // Delete as X11 sends it: the key with the text 0x7F.
    QTest::keyClick(degrees, Qt::Key_Delete);
    QCOMPARE(degrees->text(), QString("9.2"));
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7F)));
    QApplication::sendEvent(degrees, &del);
    QCOMPARE(degrees->text(), QString(".2"));
    QTest::keyClicks(degrees, "x1");
    QCOMPARE(degrees->text(), QString("1.2"));
}

void WindowMannersTest::deleteAllNamesTheStoredSatellite() {
    Loaded l;
    QVERIFY(l.w);
    l.chooseSatellite(1); // the row reads "Astra (19.2°E)"
    l.f.prompter.answer(gui::Answer::No);
    l.f.trigger("mnuDeleteAll");
    const QString question = l.f.prompter.asked("question").value(0).text;
    QVERIFY2(question.contains("\nASTRA: "), qPrintable(question));
    QVERIFY(!question.contains("19.2"));
}

void WindowMannersTest::favouritesPagePressesItsListButton() {
    Loaded l;
    QVERIFY(l.w);
    auto* pages = l.f.find<QTabWidget>("pgSatFav");
    pages->setCurrentIndex(1);
    QVERIFY(l.f.find<QAbstractButton>("lbfav1")->isChecked());
    l.f.find<QAbstractButton>("lbfav2")->click();
    pages->setCurrentIndex(0);
    pages->setCurrentIndex(1);
    QVERIFY(l.f.find<QAbstractButton>("lbfav2")->isChecked());
    QCOMPARE(l.w->sources()->source(), 2);
}

void WindowMannersTest::channelEditorWithoutTransponders() {
    Loaded l;
    QVERIFY(l.w);
    // Editing a channel of favourite list 2 while Thor, without transponders, is chosen.
    l.chooseSatellite(2);
    l.w->sources()->setSource(2);
    l.w->sources()->selectRows(2, {0});
    l.f.prompter.clear();
    l.f.trigger("mnuEditChan");
    const auto boxes = l.f.prompter.asked("message");
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QString("no list detected"));
    QCOMPARE(boxes[0].kind, gui::BoxKind::Plain);
    auto* name = l.f.find<QLineEdit>("eservicename");
    QVERIFY(!name || !name->isVisible());

    // On Astra the editor opens, and Escape closes it.
    l.chooseSatellite(1);
    l.f.trigger("mnuAddChan");
    name = l.f.find<QLineEdit>("eservicename");
    QVERIFY(name && name->isVisible());
    l.w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(l.w));
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Escape);
    QVERIFY(!name->isVisible());
}

void WindowMannersTest::titleHasNoDisplayName() {
    // Qt appends an explicitly set display name to every window title on Linux.
    gui::nameApplication();
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    Loaded l;
    QVERIFY(l.w);
    QVERIFY(l.w->windowTitle().startsWith("TESH HD v4.08 - File: "));
}

void WindowMannersTest::saveWritesInPlaceWithItsBackup() {
    Loaded l;
    QVERIFY(l.w);
    const QByteArray original = readAll(l.path);
    QAction* save = l.f.action("menuSave");
    QVERIFY(save && save->shortcut() == QKeySequence(QKeySequence::Save));
    l.chooseSatellite(1);
    l.f.prompter.answer(gui::Answer::Yes);
    l.f.trigger("mnuDelEmptyTp");
    QVERIFY(l.w->document().modified());
    l.f.prompter.clear();
    save->trigger();
    QCOMPARE(l.f.prompter.asked("save").size(), 0); // no dialog: the opened file
    QVERIFY(!l.w->document().modified());
    QCOMPARE(readAll(l.path + ".bak"), original);
    QVERIFY(readAll(l.path) != original);
    QCOMPARE(readAll(l.path).size(), 3777872);

    // A new database has no file yet: Save asks where.
    l.f.prompter.answer(gui::Answer::Yes);
    l.f.trigger("menu1_0");
    l.f.find<QPushButton>("BtnNewOk")->click();
    l.f.prompter.clear();
    save->trigger();
    QCOMPARE(l.f.prompter.asked("save").size(), 1);
}

void WindowMannersTest::emptyWindowSaysHowToStart() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w);
    auto* hint = f.find<QLabel>("lbStartHint");
    QVERIFY(hint && hint->isVisible());
    QVERIFY(hint->text().contains("F2") && hint->text().contains("F3"));
    QVERIFY(w->openFile(sample(f.dir.path())));
    QVERIFY(!hint->isVisible());
}

QTEST_MAIN(WindowMannersTest)
#include "window_manners_test.moc"
