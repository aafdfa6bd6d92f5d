// The update wizard against a local HTTP server: pages, buttons, two satellites in one run, the
// time limit, a cancel while a page is awaited, a page saved to disk, and the refusals.
#include "window_fixture.h"

#include "document/document.h"
#include "lists/list_views.h"
#include "panels/update_wizard.h"
#include "shell/panel_host.h"
#include "support/builder.h"
#include "support/site_pages.h"
#include "widgets/radio_group.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QFileInfo>
#include <QTreeWidget>

using namespace teshhd;
using namespace teshhd::test;

namespace {

// A page of the update target's corpus, beside the real page.
QString corpusPath(const char* name) {
    // Derives the folder from the real page's path, so the corpus can move without a change here.
    return QFileInfo(QString::fromStdString(site::realPagePath())).absolutePath() + "/" + name;
}

QByteArray corpusFile(const char* name) {
    return readAll(corpusPath(name));
}

// Serves canned pages by the position key in the request; records what was asked for.
class PageServer : public QObject {
  public:
    // How a route answers. The two stalling modes leave the connection open, so the client sees
    // neither an end nor an error and has to rely on its own time limit or a cancel.
    enum Mode {
        Full,         // the whole page at once
        Stall,        // no answer at all
        PartialStall, // the headers and the first half of the page, then nothing more
    };
    struct Route {
        QByteArray body;
        Mode mode = Full;
    };

    // Port 0 lets the system pick a free port, so `host()` gives a usable address only after this
    // has returned true.
    bool start() {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the loop takes them until
            // none is left.
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                // Moves the socket from the listening server to this object, which then deletes
                // it.
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
            }
        });
        return server_.listen(QHostAddress::LocalHost, 0);
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort()); }
    // The key is matched as a part of the requested path, not as the whole of it.
    void route(const QString& key, Route r) { routes_.insert(key, r); }
    // How many requests named this part of an address.
    int asked(const QString& part) const { return int(requested.filter(part).size()); }

    QStringList requested;

  private:
    // Runs whenever data arrives. A request can come in pieces, so they are collected per socket
    // until the blank line that ends the headers.
    void serve(QTcpSocket* s) {
        QByteArray& buffer = buffers_[s];
        buffer += s->readAll();
        if (!buffer.contains("\r\n\r\n")) return;
        // The request line reads "GET /path HTTP/1.1", so the second word is the path with its
        // query.
        const QString path = QString::fromLatin1(buffer.split(' ').value(1));
        // Recorded before the route is looked up, so a test can wait for a request that will get
        // no answer.
        requested << path;
        // The hash has no fixed order. The keys of one test must therefore not both match the same
        // path, or either page could be served.
        for (auto it = routes_.cbegin(); it != routes_.cend(); ++it) {
            if (!path.contains(it.key())) continue;
            const Route& r = it.value();
            if (r.mode == Stall) return;
            // The length is that of the whole body even when half is sent. For a body of 1000
            // bytes in PartialStall the client is promised 1000, gets 500 and goes on waiting.
            QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                              "Connection: close\r\nContent-Length: " +
                              QByteArray::number(r.body.size()) + "\r\n\r\n";
            s->write(head + (r.mode == Full ? r.body : r.body.left(r.body.size() / 2)));
            s->flush();
            return;
        }
        // A path without a route gets an empty 404, so a wrong address fails quickly and does not
        // look like a stall.
        s->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        s->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QString, Route> routes_;
    // Bytes received so far, by connection, so that requests arriving side by side do not mix.
    QHash<QTcpSocket*, QByteArray> buffers_;
};

// Slots: 0 Astra 2E/2F/2G (28.2E, empty), 1 Astra 1KR (19.2E, empty), 2 Hot Bird (13E, empty).
QString threeSatellites(const QString& dir) {
    // Positions are in tenths of a degree: 282 is 28.2E. No transponders are added, so whatever a
    // test counts later came from an update.
    Builder b;
    b.addSatellite("Astra 2E/2F/2G", 282, 2);
    b.addSatellite("Astra 1KR", 192, 2);
    b.addSatellite("Hot Bird", 130, 2);
    return b.write(dir, "three.zcl");
}

// The full addresses expected for slots 0 and 1. Comparing whole strings checks the query's
// parameters and their order, not just the position.
const QString kFreqs28 = "/freqs.php?&pos=28.2E&standard=Digital&ordre=freq&filtre=no&aff=list";
const QString kFreqs19 = "/freqs.php?&pos=19.2E&standard=Digital&ordre=freq&filtre=no&aff=list";

} // namespace

// Qt Test calls `init()` and `cleanup()` around each test function and each data row, so every run
// has its own window, settings and server. The tests set the routes first, since the port must be
// known before `startWindow()` writes it into the settings.
class UpdateWizardTest : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void twoSatellitesInOneRun();
    void pageThatDoesNotComplete_data();
    void pageThatDoesNotComplete();
    void cancelWhileAPageIsAwaited();
    void closingTheHostWhileRunningAsks();
    void savedPageAndRefusals();

  private:
    gui::MainWindow* startWindow(const QString& host);
    void check(std::initializer_list<int> rows);
    // A failed QVERIFY here leaves only this helper. The test is marked as failed but its next
    // line still runs.
    void click(const char* name) {
        QVERIFY(button(name));
        button(name)->click();
    }
    QPushButton* button(const char* name) { return f->find<QPushButton>(name); }
    // `isHidden()` looks at the button's own state, so the result does not depend on whether its
    // parents are on screen. A button that does not exist counts as not shown.
    bool shown(const char* name) { return button(name) && !button(name)->isHidden(); }
    int tpCount(int sat) { return int(w->document().db().block(sat).tpCount()); }

    // Owns the window; `w` and `wizard` below point into it and are valid only as long as it
    // lives.
    std::unique_ptr<WindowFixture> f;
    std::unique_ptr<PageServer> server;
    gui::MainWindow* w = nullptr;
    gui::UpdateWizard* wizard = nullptr;
};

void UpdateWizardTest::init() {
    f = std::make_unique<WindowFixture>();
    server = std::make_unique<PageServer>();
}

void UpdateWizardTest::cleanup() {
    // The window goes before the server it may still be talking to, and the pointers into it are
    // cleared afterwards.
    f.reset();
    server.reset();
    w = nullptr;
    wizard = nullptr;
}

gui::MainWindow* UpdateWizardTest::startWindow(const QString& host) {
    // The settings file lies in this folder, which has to exist before the window's first start
    // for the file to be written.
    QDir().mkpath(f->folders.home);
    {
        // The inner block matters: QSettings writes its file at the latest when it is destroyed,
        // and the window must find the host there when it starts.
        QSettings s(f->folders.settingsFile, QSettings::IniFormat);
        s.setValue("Web/Host", host);
    }
    w = f->start();
    if (!w) return nullptr;
    wizard = f->find<gui::UpdateWizard>("panUpdate");
    // Null covers a failed start, a missing wizard and a file that did not open, so one QVERIFY in
    // the test is enough.
    if (!wizard || !w->openFile(threeSatellites(f->dir.path()))) return nullptr;
    return w;
}

// Rows follow the satellites' order in the file, so row 1 is Astra 1KR. It works on the list
// itself, whichever page of the wizard is in front.
void UpdateWizardTest::check(std::initializer_list<int> rows) {
    auto* list = f->find<QTreeWidget>("updlist");
    for (int row : rows)
        list->topLevelItem(row)->setCheckState(0, Qt::Checked);
}

void UpdateWizardTest::twoSatellitesInOneRun() {
    QVERIFY(server->start());
    server->route("pos=28.2E", {corpusFile("astra-28.2E-frequencies.html")});
    server->route("pos=19.2E", {corpusFile("current_layout.html")});
    QVERIFY(startWindow(server->host()));
    QCOMPARE(wizard->host(), server->host());

    // F4 opens the wizard on its Options page.
    f->trigger("menu1_3");
    QVERIFY(w->panelHost()->isVisible());
    QCOMPARE(w->panelHost()->windowTitle(), w->catalogue().text("opd3_8"));
    auto* pages = f->find<QTabWidget>("updpg");
    QCOMPARE(pages->currentWidget()->objectName(), QString("tbupd0"));
    QVERIFY(shown("BtnNextUpd") && !shown("BtnPrevUpd") && !shown("BtnStartUpd") &&
            !shown("BtnSaveLog") && !shown("BtnPageUpd"));
    f->find<gui::RadioGroup>("rgTypeU")->setItemIndex(2); // TV + Radios
    // rgUpperName follows cbUpperName.
    auto* upper = f->find<QCheckBox>("cbUpperName");
    QVERIFY(f->find<gui::RadioGroup>("rgUpperName")->isHidden());
    upper->click();
    QVERIFY(!f->find<gui::RadioGroup>("rgUpperName")->isHidden());
    // The second click puts the option back, so the run below is made with it off.
    upper->click();

    click("BtnNextUpd");
    QCOMPARE(pages->currentWidget()->objectName(), QString("tbupd1"));
    QVERIFY(shown("BtnNextUpd") && shown("BtnPrevUpd") && !shown("BtnStartUpd"));
    auto* list = f->find<QTreeWidget>("updlist");
    QCOMPARE(list->topLevelItemCount(), 3);
    QCOMPARE(list->topLevelItem(1)->text(0), QString::fromUtf8("Astra 1KR (19.2°E)"));
    // Checked before going back and forward again: the run further down shows that the marks
    // survive the change of page.
    check({0, 1});
    click("BtnPrevUpd");
    QCOMPARE(pages->currentWidget()->objectName(), QString("tbupd0"));
    QVERIFY(shown("BtnNextUpd") && !shown("BtnPrevUpd") && !shown("BtnStartUpd"));
    click("BtnNextUpd");
    click("BtnNextUpd");
    QCOMPARE(pages->currentWidget()->objectName(), QString("tbupd2"));
    QVERIFY(!shown("BtnNextUpd") && shown("BtnPrevUpd") && shown("BtnStartUpd") &&
            shown("BtnPageUpd"));
    QCOMPARE(wizard->logLines(), QStringList({"", "", "You are ready to update your file ..."}));

    // The 19.2E page lists another position: asked, and merged on Yes.
    f->prompter.answer(gui::Answer::Yes);
    // The question comes in the middle of the run, so its answer has to be queued before the
    // start.
    click("BtnStartUpd");
    // The click returns while the run is still waiting for its first page. The server shares this
    // thread and can answer only once events are processed, so the locked controls can be examined
    // here without a race.
    QVERIFY(wizard->running());
    QVERIFY(!shown("BtnStartUpd") && !shown("BtnPrevUpd") && !shown("BtnSaveLog"));
    QVERIFY(!f->find<QWidget>("tbupd1")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!wizard->running(), 30000);
    const auto questions = f->prompter.asked("question");
    QCOMPARE(questions.size(), 1);
    QVERIFY2(questions[0].text.endsWith("the satellite is at 19.2°E. Update it from this page "
                                        "anyway?"),
             qPrintable(questions[0].text));
    // The question must belong to the panel's window, not to the main window behind it.
    QCOMPARE(questions[0].parent->window(), static_cast<QWidget*>(w->panelHost()));

    // Both satellites, in list order, each with its start line, summary and end line.
    QCOMPARE(server->requested, QStringList({kFreqs28, kFreqs19}));
    const QStringList log = wizard->logLines();
    // Start lines begin with a varying text in brackets, so they are found by their fixed part and
    // compared by their ending.
    const QStringList starts = log.filter("] - Update ");
    QCOMPARE(starts.size(), 2);
    QVERIFY(starts[0].endsWith("] - Update Astra 2E/2F/2G (28.2E)"));
    QVERIFY(starts[1].endsWith("] - Update Astra 1KR (19.2E)"));
    QVERIFY(log.contains("Update is complete. Result for Astra 2E/2F/2G (28.2E)"));
    QVERIFY(log.contains("Update is complete. Result for Astra 1KR (19.2E)"));
    QVERIFY(log.contains("249 TV Channel(s) added "));
    QVERIFY(log.contains("28 Radio Channel(s) added"));
    QCOMPARE(log.filter("End of update").size(), 2);
    QVERIFY(log.indexOf("Update is complete. Result for Astra 1KR (19.2E)") >
            log.indexOf("Update is complete. Result for Astra 2E/2F/2G (28.2E)"));
    // The last nine lines: three texts from the catalogue, two blanks, the closing line between
    // two rules, and a final blank.
    QCOMPARE(
        log.mid(log.size() - 9),
        QStringList({w->catalogue().text("opd3_10"), w->catalogue().text("opd3_11"),
                     w->catalogue().text("opd3_12"), " ", " ", "-------------------------------",
                     "All updates are completed...", "-------------------------------", " "}));
    QVERIFY(!f->find<QLabel>("lbTest")->isVisibleTo(wizard));

    QCOMPARE(tpCount(0), 39);
    QCOMPARE(tpCount(1), 1);
    const Database& db = w->document().db();
    // The first page brings 249 TV and 28 radio channels and the second adds one of each, which
    // gives 250 and 29.
    QCOMPARE(db.tvList().count(), 250);
    QCOMPARE(db.radioList().count(), 29);
    // One undoable step per satellite.
    const History& h = w->document().history();
    QCOMPARE(h.size(), size_t(2));
    QCOMPARE(QString::fromStdString(h.step(0).label), QString("Update Astra 2E/2F/2G (28.2E)"));
    QCOMPARE(QString::fromStdString(h.step(1).label), QString("Update Astra 1KR (19.2E)"));
    // The main window shows the global list of all satellites.
    QCOMPARE(w->document().view.displayMode, DisplayMode::Global);
    QCOMPARE(w->document().view.satChoice, 0);

    // The wizard stays on the log: Save Log, Cancel.
    QVERIFY(w->panelHost()->isVisible());
    QVERIFY(shown("BtnSaveLog") && !shown("BtnStartUpd") && !shown("BtnNextUpd") &&
            !shown("BtnPrevUpd"));
    // The run clears the check marks, so another start does not repeat the same satellites by
    // accident.
    QCOMPARE(f->find<QTreeWidget>("updlist")->topLevelItem(0)->checkState(0), Qt::Unchecked);
    // The name is given without an extension; the wizard adds ".log", as the reading below shows.
    const QString logPath = f->dir.filePath("update");
    f->prompter.fileName(logPath);
    click("BtnSaveLog");
    const auto saves = f->prompter.asked("save");
    QCOMPARE(saves.size(), 1);
    QCOMPARE(saves[0].title, QString("TESH HD v4.08 - Save log file"));
    QCOMPARE(saves[0].text, QString("LOG file (*.log)"));
    const QByteArray saved = readAll(logPath + ".log");
    // Two blank lines and then a bracketed start line: the "You are ready" text shown before the
    // run is no longer at the top.
    QVERIFY(saved.startsWith(" \r\n \r\n["));
    QVERIFY(saved.endsWith("All updates are completed...\r\n-------------------------------\r\n "
                           "\r\n"));
    // Every log line, the last one included, ends with CRLF, so the number of line ends equals the
    // number of lines.
    QCOMPARE(saved.count("\r\n"), log.size());

    f->prompter.clear();
    click("BtnCancelUpd");
    QVERIFY(!w->panelHost()->isVisible());
    // With the run over, Cancel just closes; the question is for a run in progress.
    QCOMPARE(f->prompter.asked("question").size(), 0);

    // The end rebuild belongs to the last step: two undos give back the file as opened.
    QVERIFY(w->document().modified());
    // Two steps, two undos. If the rebuild at the end were a step of its own, the document would
    // still be modified after the second.
    QVERIFY(w->document().undo());
    QVERIFY(w->document().undo());
    QVERIFY(!w->document().modified());
    QCOMPARE(tpCount(0), 0);
    QCOMPARE(w->document().db().channelCount(), 0u);
}

void UpdateWizardTest::pageThatDoesNotComplete_data() {
    QTest::addColumn<int>("method");
    // The mode travels as an int and is cast back where the route is made.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("warningBlock");
    QTest::addColumn<bool>("merged");
    // Method #1 stops after its limit, logs the warning block and reads what has arrived.
    QTest::newRow("#1, half a page") << 0 << int(PageServer::PartialStall) << true << true;
    // Method #2 has no warning block; nothing arrived: no document, no merge.
    QTest::newRow("#2, nothing") << 1 << int(PageServer::Stall) << false << false;
}

void UpdateWizardTest::pageThatDoesNotComplete() {
    QFETCH(int, method);
    QFETCH(int, mode);
    QFETCH(bool, warningBlock);
    QFETCH(bool, merged);
    QVERIFY(server->start());
    // The key is the bare position because the two methods ask for different addresses,
    // "/freqs.php?&pos=28.2E" and "/pos-28.2E.php", and this part is common to both.
    server->route("28.2E", {corpusFile("astra-28.2E-frequencies.html"), PageServer::Mode(mode)});
    QVERIFY(startWindow(server->host()));
    // The test timing must be in place before the start. The server never completes its answer, so
    // the run can end within the 20 seconds below only through the wizard's own limit.
    wizard->setTimingForTests(50, 4);
    f->trigger("menu1_3");
    f->find<gui::RadioGroup>("rgMet")->setItemIndex(method);
    click("BtnNextUpd");
    check({0});
    click("BtnNextUpd");
    click("BtnStartUpd");
    QTRY_VERIFY_WITH_TIMEOUT(!wizard->running(), 20000);

    // Exactly one request: the wizard does not ask again by itself after the limit.
    QCOMPARE(server->asked(method == 0 ? "/freqs.php?&pos=28.2E" : "/pos-28.2E.php"), 1);
    const QStringList log = wizard->logLines();
    QCOMPARE(log.contains("WARNING ! Scan probably incomplete. Unstable reception. Retry or try "
                          "again."),
             warningBlock);
    QCOMPARE(log.contains("Document nul... chargez d'abord une page."), !merged);
    QCOMPARE(log.contains("Update is complete. Result for Astra 2E/2F/2G (28.2E)"), merged);
    if (merged) {
        // Half the page: some of its transponders, not all.
        QVERIFY(tpCount(0) > 0 && tpCount(0) < 39);
        // The warning has to stand between the start line and the summary. If it were absent,
        // `indexOf` would give -1 and the first comparison would fail.
        const int block = int(log.indexOf("======================================"));
        QVERIFY(block > log.indexOf(log.filter("] - Update ").value(0)));
        QVERIFY(block < log.indexOf(log.filter("Transponders: Found").value(0)));
    } else {
        QCOMPARE(tpCount(0), 0);
        // A run that merged nothing leaves no step to undo.
        QCOMPARE(w->document().history().size(), size_t(0));
    }
    QVERIFY(log.contains("All updates are completed..."));
}

void UpdateWizardTest::cancelWhileAPageIsAwaited() {
    QVERIFY(server->start());
    server->route("pos=28.2E", {corpusFile("current_layout.html")});
    server->route("pos=19.2E", {QByteArray(), PageServer::Stall});
    // This page would be served at once, so the count of 0 requests further down is due to the
    // cancel and not to a missing route.
    server->route("pos=13E", {corpusFile("current_layout.html")});
    QVERIFY(startWindow(server->host()));
    f->trigger("menu1_3");
    click("BtnNextUpd");
    check({0, 1, 2});
    click("BtnNextUpd");
    click("BtnStartUpd");
    // Satellites are handled one after another. Once the second is being asked for, the first has
    // been merged, and the run is held at a known point.
    QTRY_VERIFY_WITH_TIMEOUT(server->asked("pos=19.2E") == 1, 10000);
    QCOMPARE(tpCount(0), 1);

    // No: the run goes on and the page is still awaited.
    f->prompter.answer(gui::Answer::No);
    click("BtnCancelUpd");
    QVERIFY(wizard->running());
    QVERIFY(w->panelHost()->isVisible());
    // Lets pending events run, so a stop that came late would still be noticed.
    QTest::qWait(50);
    QVERIFY(wizard->running());

    // Yes: the awaited satellite is not merged, the third never starts, the panel closes and
    // the run still ends with its log lines, the rebuild and the global list.
    f->prompter.answer(gui::Answer::Yes);
    click("BtnCancelUpd");
    const auto questions = f->prompter.asked("question");
    QCOMPARE(questions.size(), 2);
    QCOMPARE(questions[1].text, w->catalogue().text("opd0_7"));
    // The run is over as soon as the click returns, although the server has not answered.
    QVERIFY(!wizard->running());
    QVERIFY(!w->panelHost()->isVisible());
    // Gives a wrongly started third request time to reach the server before it is counted.
    QTest::qWait(100);
    QCOMPARE(server->asked("pos=13E"), 0);
    QCOMPARE(tpCount(0), 1);
    QCOMPARE(tpCount(1), 0);
    QCOMPARE(tpCount(2), 0);
    const QStringList log = wizard->logLines();
    // Two satellites were started but one was completed. The merged one keeps its result and its
    // undo step; the cancel takes back nothing already done.
    QCOMPARE(log.filter("] - Update ").size(), 2);
    QCOMPARE(log.filter("Update is complete.").size(), 1);
    QVERIFY(log.contains("All updates are completed..."));
    QCOMPARE(w->document().history().size(), size_t(1));
    QCOMPARE(w->document().view.displayMode, DisplayMode::Global);

    // Reopening keeps the options but clears the bonus boxes and the check marks.
    f->find<QCheckBox>("saveAsXML")->setChecked(true);
    f->find<gui::RadioGroup>("rgTypeU")->setItemIndex(1);
    f->trigger("menu1_3");
    QVERIFY(w->panelHost()->isVisible());
    QVERIFY(!f->find<QCheckBox>("saveAsXML")->isChecked());
    QCOMPARE(f->find<gui::RadioGroup>("rgTypeU")->itemIndex(), 1);
    QCOMPARE(f->find<QTreeWidget>("updlist")->topLevelItem(1)->checkState(0), Qt::Unchecked);
    // The log of the cancelled run is gone as well.
    QVERIFY(wizard->logLines().isEmpty());
    // Escape is Cancel.
    QTest::keyClick(f->find<QCheckBox>("saveAsINI"), Qt::Key_Escape);
    QVERIFY(!w->panelHost()->isVisible());
}

// The host's close button and Escape on the host ask the cancel question first, as Cancel does.
void UpdateWizardTest::closingTheHostWhileRunningAsks() {
    QVERIFY(server->start());
    server->route("pos=28.2E", {QByteArray(), PageServer::Stall});
    QVERIFY(startWindow(server->host()));
    f->trigger("menu1_3");
    click("BtnNextUpd");
    check({0, 1});
    click("BtnNextUpd");
    click("BtnStartUpd");
    QTRY_VERIFY_WITH_TIMEOUT(server->asked("pos=28.2E") == 1, 10000);
    gui::PanelHost* host = w->panelHost();

    // No: the run goes on in the host, whichever way the closing came.
    const std::function<void()> closings[] = {
        [host] { QVERIFY(!host->close()); },
        [host] { QTest::keyClick(host, Qt::Key_Escape); },
    };
    // The prompter is not cleared between the rounds, so its list grows: one question after the
    // first closing, two after the second.
    int asked = 0;
    for (const auto& close : closings) {
        f->prompter.answer(gui::Answer::No);
        close();
        const auto questions = f->prompter.asked("question");
        QCOMPARE(questions.size(), ++asked);
        QCOMPARE(questions.back().text, w->catalogue().text("opd0_7"));
        QVERIFY(wizard->running());
        QVERIFY(host->isVisible());
        // The host must still show the wizard, not merely stay open with another panel or none.
        QCOMPARE(host->currentPanel(), wizard);
    }
    QTest::qWait(50);
    QVERIFY(wizard->running());

    // Yes: the run is cancelled and the host closes.
    f->prompter.answer(gui::Answer::Yes);
    host->close();
    // The third question in all, so closing with Yes asks once and not a second time while the
    // host goes away.
    QCOMPARE(f->prompter.asked("question").size(), asked + 1);
    QVERIFY(!wizard->running());
    QVERIFY(!host->isVisible());
    QTest::qWait(100);
    // The second satellite was checked too, yet the cancel ended the run before it was asked for.
    QCOMPARE(server->asked("pos=19.2E"), 0);
    QVERIFY(wizard->logLines().contains("All updates are completed..."));

    // Without a run the host closes at once.
    f->trigger("menu1_3");
    QVERIFY(host->isVisible());
    f->prompter.clear();
    host->close();
    QVERIFY(!host->isVisible());
    QCOMPARE(f->prompter.asked("question").size(), 0);
}

void UpdateWizardTest::savedPageAndRefusals() {
    // Nothing loaded.
    w = f->start();
    QVERIFY(w);
    wizard = f->find<gui::UpdateWizard>("panUpdate");
    QVERIFY(wizard);
    f->trigger("menu1_3");
    QCOMPARE(f->prompter.asked("message").size(), 1);
    QCOMPARE(f->prompter.asked("message")[0].text, w->catalogue().text("opd1_3"));
    QVERIFY(!w->panelHost()->isVisible());
    f->prompter.clear();

    // Offline: the message and no wizard.
    QVERIFY(w->openFile(threeSatellites(f->dir.path())));
    // A fixed answer takes the place of the real query, so the result does not depend on the
    // network of the machine running the test.
    wizard->setConnectionQueryForTests([] { return gui::ConnectionState{false, 0x20, false}; });
    f->trigger("menu1_3");
    QCOMPARE(f->prompter.asked("message").size(), 1);
    QCOMPARE(f->prompter.asked("message")[0].text,
             QString("Local system is in offline mode. \n Check your connection."));
    QVERIFY(!w->panelHost()->isVisible());
    f->prompter.clear();

    // Offline, saved pages still work: no connection check, and no Start button.
    f->trigger("menuUpdatePage");
    QVERIFY(w->panelHost()->isVisible());
    click("BtnNextUpd");
    click("BtnNextUpd");
    QVERIFY(!shown("BtnStartUpd") && shown("BtnPageUpd"));
    // The 28.2E page for Astra 1KR (19.2E): asked, and No leaves the satellite alone.
    check({1});
    // Both replies are queued before the click: the file name for the choice of the page and No
    // for the question about the position.
    f->prompter.answer(gui::Answer::No);
    f->prompter.fileName(corpusPath("astra-28.2E-frequencies.html"));
    click("BtnPageUpd");
    QTRY_VERIFY_WITH_TIMEOUT(!wizard->running(), 20000);
    QCOMPARE(f->prompter.asked("question").size(), 1);
    QVERIFY(f->prompter.asked("question")[0].text.startsWith("This page lists 28.2°E;"));
    QCOMPARE(tpCount(1), 0);
    // The refused page leaves no trace, so the document still counts as unmodified.
    QVERIFY(!w->document().modified());
    click("BtnCancelUpd");
    QVERIFY(!w->panelHost()->isVisible());
    f->prompter.clear();

    // Start with nothing checked: the warning, then the Satellites page.
    wizard->setConnectionQueryForTests([] { return gui::ConnectionState{true, 0x02, false}; });
    f->trigger("menu1_3");
    QVERIFY(w->panelHost()->isVisible());
    click("BtnNextUpd");
    click("BtnNextUpd");
    // The mark set on row 1 earlier was cleared when the wizard was opened again, so nothing is
    // checked here.
    click("BtnStartUpd");
    QCOMPARE(f->prompter.asked("message").size(), 1);
    QCOMPARE(f->prompter.asked("message")[0].text,
             "WARNING ! \n" + f->find<QLabel>("lbupd")->text());
    QCOMPARE(f->find<QTabWidget>("updpg")->currentWidget()->objectName(), QString("tbupd1"));
    QVERIFY(!wizard->running());

    // A saved page: the checked satellite, the chosen options, no request to any site.
    check({0});
    // The refusal moved the wizard back to the Satellites page, so one step forward leads to the
    // log page again.
    click("BtnNextUpd");
    f->find<gui::RadioGroup>("rgTypeU")->setItemIndex(2);
    f->prompter.fileName(corpusPath("astra-28.2E-frequencies.html"));
    click("BtnPageUpd");
    QTRY_VERIFY_WITH_TIMEOUT(!wizard->running(), 20000);
    // The same figures as the downloaded page gives in `twoSatellitesInOneRun()`: 39 transponders,
    // 249 TV and 28 radio channels. A saved page is read with the same result.
    QCOMPARE(tpCount(0), 39);
    QCOMPARE(w->document().db().tvList().count(), 249);
    QCOMPARE(w->document().db().radioList().count(), 28);
    const QStringList log = wizard->logLines();
    QVERIFY(log.contains("Update is complete. Result for Astra 2E/2F/2G (28.2E)"));
    QVERIFY(!log.contains("Document nul... chargez d'abord une page."));
    QVERIFY(log.contains("All updates are completed..."));
    // The refused page made no step, so the one in the history belongs to this merge.
    QCOMPARE(w->document().history().size(), size_t(1));
    click("BtnCancelUpd");
    QVERIFY(!w->panelHost()->isVisible());
}

QTEST_MAIN(UpdateWizardTest)
#include "update_wizard_test.moc"
