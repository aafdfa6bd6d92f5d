// Where the file dialogs of the commands start: the open file's folder, or the program folder
// while the database is new and has no folder of its own.
#include "window_fixture.h"

#include "panels/extras_panel.h"
#include "shell/panel_host.h"
#include "support/builder.h"

#include <QDir>
#include <QPushButton>

using namespace teshhd;
using namespace teshhd::test;

namespace {

// One satellite with a channel in favourite list 1.
QString sampleFile(const QString& folder) {
    Builder b;
    const int a = b.addSatellite("Astra", 192, 2);
    const int t = b.addTransponder(a, 10714000, 0, 22000, 8);
    b.addChannel(a, t, channelSpec("One"), 0);
    b.setFavourites(0, {0});
    return b.write(folder, "in.zcl");
}

struct Dialog {
    const char* name;
    std::function<void(WindowFixture&)> ask; // runs the command up to its (cancelled) dialog
};

const Dialog kDialogs[] = {
    {"import", [](WindowFixture& f) { f.trigger("menu1_4"); }},
    {"compare", [](WindowFixture& f) { f.trigger("menuCompareFile"); }},
    {"U2C",
     [](WindowFixture& f) {
         f.trigger("menu1_2_bis");
         f.find<QPushButton>("BtnStartU2C")->click();
         f.find<QPushButton>("BtnCancelU2C")->click();
     }},
    {"document export",
     [](WindowFixture& f) {
         f.window->extrasPanel()->openOnList(1);
         f.window->extrasPanel()->findChild<QAction*>("mnuxls")->trigger();
         f.find<QPushButton>("BtnCancelExtra")->click();
     }},
};

} // namespace

class DialogFoldersTest : public QObject {
    Q_OBJECT
  private slots:
    void dialogsStartInTheOpenFilesFolder();
};

void DialogFoldersTest::dialogsStartInTheOpenFilesFolder() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w);
    const QString data = f.dir.path() + "/data";
    QVERIFY(QDir().mkpath(data));
    QVERIFY(data != f.folders.home);

    auto folderOf = [&](const Dialog& d) {
        f.prompter.clear();
        d.ask(f);
        const auto& asked = f.prompter.asked();
        QString folder = QStringLiteral("<no dialog>");
        for (const auto& p : asked)
            if (p.type == "open" || p.type == "save") folder = p.folder;
        return folder;
    };

    QVERIFY(w->openFile(sampleFile(data)));
    for (const Dialog& d : kDialogs) {
        const QString folder = folderOf(d);
        QVERIFY2(folder == data, qPrintable(QString::fromLatin1(d.name) + ": " + folder));
        QVERIFY2(!w->panelHost()->isVisible(), d.name);
    }

    // A new database has no folder: the dialogs keep the program folder.
    f.prompter.answer(gui::Answer::Yes); // the file in memory is left
    f.trigger("menu1_0");
    f.find<QPushButton>("BtnNewOk")->click();
    QVERIFY(w->document().isNew());
    for (const Dialog& d : kDialogs)
        QCOMPARE(folderOf(d), f.folders.home);
    QCOMPARE(f.prompter.unanswered(), 2 * int(std::size(kDialogs)));
}

QTEST_MAIN(DialogFoldersTest)
#include "dialog_folders_test.moc"
