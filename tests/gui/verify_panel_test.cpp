// The verify panel: options, preview, the pass with its log and relabelled buttons, the
// window held while it runs, Save Log, and the duplicates of one satellite.
#include "window_fixture.h"

#include "lists/list_views.h"
#include "menus/context_menus.h"
#include "panels/verify_panel.h"
#include "shell/command_runner.h"
#include "shell/panel_host.h"
#include "support/builder.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace teshhd;
using namespace teshhd::test;

class VerifyPanelTest : public QObject {
    Q_OBJECT
  private slots:
    void optionsPreviewAndRun();
    void theWindowIsHeldWhileThePassRuns();
    void duplicatesOfOneSatellite();
};

namespace {

// Astra with a duplicate pair and a nameless channel, Hotbird with a duplicate pair.
QString sample(const QString& dir) {
    Builder b;
    const int astra = b.addSatellite("Astra");
    const int hotbird = b.addSatellite("Hotbird", 130);
    b.addTransponder(astra);
    b.addTransponder(hotbird);
    b.addChannel(astra, 0, channelSpec("One"));
    b.addChannel(astra, 0, channelSpec("One"));
    b.addChannel(astra, 0, channelSpec("."));
    b.addChannel(hotbird, 0, channelSpec("Two"));
    b.addChannel(hotbird, 0, channelSpec("Two"));
    return b.write(dir);
}

struct Opened {
    WindowFixture f;
    gui::MainWindow* w = nullptr;
    gui::VerifyPanel* panel = nullptr;
    Opened() {
        w = f.start();
        if (w && w->openFile(sample(f.dir.path()))) panel = w->verifyPanel();
    }
    template <typename T> T* find(const char* name) const {
        return panel->findChild<T*>(QString::fromLatin1(name));
    }
    QPushButton* button(const char* name) const { return find<QPushButton>(name); }
    QStringList memo() const {
        return find<QPlainTextEdit>("memov")->toPlainText().split(QLatin1Char('\n'));
    }
};

} // namespace

void VerifyPanelTest::optionsPreviewAndRun() {
    Opened o;
    QVERIFY(o.panel);
    QVERIFY(o.f.action("menu1_6")->isEnabled());
    QCOMPARE(o.f.action("menu1_6")->shortcut(), QKeySequence(Qt::Key_F6));
    o.f.trigger("menu1_6");
    gui::PanelHost* host = o.w->panelHost();
    QCOMPARE(host->currentPanel(), o.panel);
    QCOMPARE(host->windowTitle(), o.f.action("menu1_6")->text());
    QVERIFY(o.find<QWidget>("panOpt")->isVisible());
    QVERIFY(!o.find<QWidget>("memov")->isVisible());
    QVERIFY(o.button("BtnValidVer")->isEnabled());
    QVERIFY(!o.button("BtnSaveLog2")->isEnabled());
    for (int n = 1; n <= 9; ++n)
        QCOMPARE(o.find<QCheckBox>(qPrintable(QString("cbv%1").arg(n)))->isChecked(), n <= 7);
    QVERIFY(o.find<QCheckBox>("cbvx")->isChecked());
    QVERIFY(!o.find<QCheckBox>("cbvx")->isEnabled());
    // The language file gave the options their captions.
    QCOMPARE(o.find<QCheckBox>("cbv7")->text(), QString("Delete duplicate channels."));

    // "?" shows the three help texts.
    o.button("BtnHelp")->click();
    auto boxes = o.f.prompter.asked("message");
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, o.w->catalogue().text("lbv1") + "\r\n" + o.w->catalogue().text("lbv2") +
                                "\r\n" + o.w->catalogue().text("lbv3") + "\r\n\r\n");
    // The English file keeps the panel's own first sentence.
    QVERIFY(boxes[0].text.startsWith(
        "This function is very useful and allows a better reading of the data in the receiver. "
        "The response time is significantly improved.\r\n"));

    // The preview shows the log and changes nothing; "Options" goes back.
    o.find<QCheckBox>("cbv8")->setChecked(true);
    o.button("BtnPreviewVer")->click();
    QVERIFY(!o.w->document().modified());
    QVERIFY(o.find<QWidget>("memov")->isVisible());
    const QStringList previewed = o.panel->logLines();
    // The scan goes down from the top: Hotbird's pair first, then Astra's chain of three,
    // which loses its lowest record only.
    QCOMPARE(previewed.mid(0, 2),
             (QStringList{"[0001] Duplicate channel removed: [Hotbird] Two (10714-H-22000 5/6)",
                          "[0002] Duplicate channel removed: [Astra] One (10714-H-22000 5/6)"}));
    QVERIFY(previewed.contains("[0001: Delete] No name or incorrect name: [.]"));
    QCOMPARE(o.memo(), previewed);
    QVERIFY(o.button("BtnSaveLog2")->isEnabled());
    QCOMPARE(o.button("BtnPreviewVer")->text(), QString("Options"));
    o.button("BtnPreviewVer")->click();
    QVERIFY(o.find<QWidget>("panOpt")->isVisible());

    // OK applies the same pass: the same log, one run per opening, Cancel becomes Close.
    o.button("BtnValidVer")->click();
    QVERIFY(o.w->document().modified());
    QCOMPARE(o.panel->logLines(), previewed);
    QCOMPARE(o.memo(), previewed);
    QCOMPARE(o.w->document().db().channelCount(), 2u);
    QVERIFY(!o.button("BtnValidVer")->isEnabled());
    QVERIFY(!o.button("BtnPreviewVer")->isEnabled());
    QVERIFY(!o.find<QGroupBox>("gb5")->isVisible());
    QCOMPARE(o.button("BtnCancelVer")->text(), QString("Close"));
    QVERIFY(o.w->centralWidget()->isEnabled());
    QVERIFY(!o.w->verifyRunning());
    QCOMPARE(o.w->document().view.displayMode, DisplayMode::Global);
    QCOMPARE(o.w->document().view.satChoice, 0);

    // Save Log writes the lines as shown.
    const QString logPath = o.f.dir.path() + "/verify.log";
    o.f.prompter.fileName(logPath);
    o.button("BtnSaveLog2")->click();
    const auto saves = o.f.prompter.asked("save");
    QCOMPARE(saves.size(), 1);
    QCOMPARE(saves[0].title, QString("DRAV Vantor HD v4.07 - Save log file"));
    QCOMPARE(saves[0].text, QString("LOG file (*.log)"));
    QCOMPARE(QString::fromUtf8(readAll(logPath)), previewed.join('\n') + '\n');

    // Close: the panel goes, the buttons get their captions back.
    o.button("BtnCancelVer")->click();
    QVERIFY(!host->isVisible());
    QCOMPARE(o.button("BtnValidVer")->text(), QString("OK"));
    QCOMPARE(o.button("BtnCancelVer")->text(), QString("Cancel"));
    QVERIFY(o.button("BtnValidVer")->isEnabledTo(o.panel)); // the host disabled the panel itself
}

void VerifyPanelTest::theWindowIsHeldWhileThePassRuns() {
    Opened o;
    QVERIFY(o.panel);
    o.f.trigger("menu1_6");
    gui::PanelHost* host = o.w->panelHost();
    o.button("BtnPreviewVer")->click(); // leaves Save Log enabled
    QVERIFY(o.button("BtnSaveLog2")->isEnabled());
    bool checked = false;
    // Runs inside the pass, when it first lets the window handle its events.
    QTimer::singleShot(0, o.panel, [&] {
        checked = true;
        QVERIFY(o.panel->running());
        QVERIFY(o.w->verifyRunning());
        QVERIFY(!o.w->centralWidget()->isEnabled());
        QVERIFY(!o.w->menuBar()->isEnabled());
        QVERIFY(o.find<QGroupBox>("gb5")->isVisible());
        QVERIFY(!o.button("BtnSaveLog2")->isEnabled());
        QVERIFY(!o.w->close());
        o.button("BtnCancelVer")->click();
        QTest::keyClick(host, Qt::Key_Escape);
        QVERIFY(host->isVisible());
        QCOMPARE(host->currentPanel(), o.panel);
    });
    o.button("BtnValidVer")->click();
    QVERIFY(checked);
    QVERIFY(!o.panel->running());
    QVERIFY(!o.w->verifyRunning());
    QVERIFY(o.w->centralWidget()->isEnabled());
    QVERIFY(o.w->menuBar()->isEnabled());
    QVERIFY(host->isVisible());
    // No exit question was asked while it ran.
    QCOMPARE(o.f.prompter.asked("question").size(), 0);

    // Afterwards Escape closes the host as usual.
    QTest::keyClick(host, Qt::Key_Escape);
    QVERIFY(!host->isVisible());
    QCOMPARE(o.button("BtnCancelVer")->text(), QString("Cancel"));
}

void VerifyPanelTest::duplicatesOfOneSatellite() {
    Opened o;
    QVERIFY(o.panel);
    QAction* entry =
        o.w->contextMenus()->popup(gui::Popup::Satellite)->findChild<QAction*>("mnuDelDupChan");
    QVERIFY(entry);
    QCOMPARE(entry->text(), o.w->catalogue().text("mnuDelDupChan"));

    // All satellites chosen: the information, no panel.
    entry->trigger();
    auto boxes = o.f.prompter.asked("message");
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, gui::BoxKind::Information);
    QCOMPARE(boxes[0].text, o.w->catalogue().text("opd1_6"));
    QVERIFY(!o.w->panelHost()->isVisible());

    // Hotbird chosen: the panel in its one-satellite mode.
    QListWidget* sats = o.w->listViews()->satelliteList();
    for (int i = 0; i < sats->count(); ++i)
        if (sats->item(i)->data(Qt::UserRole).toInt() == 2) sats->setCurrentRow(i);
    QCOMPARE(o.w->document().view.satChoice, 2);
    entry->trigger();
    QCOMPARE(o.w->panelHost()->windowTitle(), QString("Remove duplicate channel from Hotbird"));
    QVERIFY(o.panel->singleSatellite());
    QCOMPARE(o.button("BtnValidVer")->text(), QString("Start..."));
    QVERIFY(o.find<QWidget>("memov")->isVisible());
    QVERIFY(!o.find<QWidget>("panOpt")->isVisible());
    QVERIFY(!o.find<QGroupBox>("gb5")->isVisible());
    QVERIFY(!o.button("BtnPreviewVer")->isVisible());
    QVERIFY(!o.button("BtnSaveLog2")->isEnabled());

    o.button("BtnValidVer")->click();
    const QStringList expected = {
        "[0001] Duplicate channel removed: [Hotbird] Two (10714-H-22000 5/6)", " ",
        "1  duplicate channels deleted", " "};
    QCOMPARE(o.panel->logLines(), expected);
    const Database& db = o.w->document().db();
    QCOMPARE(db.channelCount(), 4u);
    QVERIFY(!db.channel(3).inUse()); // removed at once, nothing packed
    QVERIFY(db.channel(4).inUse());
    QVERIFY(db.channel(0).inUse() && db.channel(1).inUse());
    QVERIFY(o.button("BtnSaveLog2")->isEnabled());
    QCOMPARE(o.w->document().view.satChoice, 0);

    o.button("BtnCancelVer")->click();
    QVERIFY(!o.panel->singleSatellite());
    QCOMPARE(o.button("BtnValidVer")->text(), QString("OK"));
    // Undo takes the removal back as one step.
    QVERIFY(o.w->runner().undo());
    QVERIFY(o.w->document().db().channel(3).inUse());
}

QTEST_MAIN(VerifyPanelTest)
#include "verify_panel_test.moc"
