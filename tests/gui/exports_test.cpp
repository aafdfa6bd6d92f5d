// The export panels: panU2C writes the core's archive and tells the outcome; panExtra shows a
// favourite list as its table, prints it (to PDF here), previews it and converts it.
#include "window_fixture.h"

#include "lists/channel_commands.h"
#include "lists/selection.h"

#include "export/document_export.h"
#include "export/u2c_export.h"
#include "menus/context_menus.h"
#include "panels/extras_panel.h"
#include "panels/u2c_panel.h"
#include "panels/update_wizard.h"
#include "shell/panel_host.h"
#include "support/builder.h"
#include "widgets/radio_group.h"

#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QToolButton>

using namespace teshhd;
using namespace teshhd::test;

namespace {

// Astra with a TV, an HD and a scrambled channel whose name holds a comma; list 1 of those,
// list 2 titled and holding a slot above 8,000, list 3 empty, list 4 long enough for pages.
Builder sample() {
    // The builder hands back the numbers that later calls take, so satellites come first, then
    // their transponders, then the channels that name both.
    Builder b;
    const int a = b.addSatellite("Astra", 192, 2);
    const int h = b.addSatellite("Hotbird", 130, 2);
    const int t = b.addTransponder(a, 10714000, 0, 22000, 8);
    const int u = b.addTransponder(h, 11034000, 1, 27500, 5);
    ChannelSpec one = channelSpec("One, Two");
    // Set by hand so that the identifier columns have a known value:
    // extrasPanelShowsTheListAsTheTable() expects it back as "1234", hexadecimal without a prefix.
    one.serviceId = 0x1234;
    b.addChannel(a, t, one, 0);
    b.addChannel(a, t, channelSpec("HD", 25), 1);
    b.addChannel(h, u, channelSpec("Crypt", 1, {0x0500}), 2);
    // The last argument is the slot: 8500 here comes back as "8500" in the first column of list 2.
    b.addChannel(h, u, channelSpec("High"), 8500);
    std::vector<int16_t> many;
    // Slots 10 to 129 give 120 channels and stay clear of slots 0 to 2 above. The print test
    // relies on the count of 120 rows.
    for (int c = 10; c < 130; ++c) {
        b.addChannel(a, t, channelSpec("Channel " + std::to_string(c)), c);
        many.push_back(int16_t(c));
    }
    // The index counts from 0 while the panel counts lists from 1, so index 0 is list 1 and index
    // 3 is list 4. The order 0, 2, 1 differs from slot order on purpose of the checks: row 1 of
    // the table must be slot 2, which a table sorted by slot would get wrong.
    b.setFavourites(0, {0, 2, 1});
    b.setFavourites(1, {2, 8500, 0});
    b.setFavourites(3, many);
    // The blanks around the titles are there to be trimmed: the panel's title field must show
    // "News" and "Sport".
    b.db.favourite(0).setTitle(" News ");
    b.db.favourite(1).setTitle("  Sport  ");
    return b;
}

// A cell without an item reads as an empty text instead of dereferencing null, so an absent cell
// and an empty one compare equal in the tests. The list has one entry per column, hidden columns
// included.
QStringList rowTexts(QTableWidget* t, int row) {
    QStringList out;
    for (int c = 0; c < t->columnCount(); ++c)
        out << (t->item(row, c) ? t->item(row, c)->text() : QString());
    return out;
}

// Qt reports a size of 0 for a hidden section, so a 0 in the expected lists stands for a column
// the user cannot see.
QList<int> columnWidths(QTableWidget* t) {
    QList<int> out;
    for (int c = 0; c < t->columnCount(); ++c)
        out << t->horizontalHeader()->sectionSize(c);
    return out;
}

// Counts the page objects by searching the raw bytes, which works while those objects are stored
// as plain text. The character after "/Page" is part of each pattern because "/Type /Pages", the
// node of the page tree, must not count: a file with two pages and one such node gives 2.
int pdfPages(const QByteArray& pdf) {
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page/") +
               pdf.count("/Type /Page>"));
}

} // namespace

// Each test starts its own WindowFixture, so no window, folder or recorded dialog passes from one
// to the next. Qt Test pairs the slot ending in _data with its namesake by name, so the two must
// be renamed together.
class ExportsTest : public QObject {
    Q_OBJECT
  private slots:
    void u2cPanelWritesTheArchiveAndTells();
    void u2cAddressesFollowTheUpdateWizard_data();
    void u2cAddressesFollowTheUpdateWizard();
    void extrasPanelShowsTheListAsTheTable();
    void extrasPanelPrintsPreviewsAndConverts();
};

// Takes one panel through the outcomes of a save: no data, a cancelled dialog, a new file, an
// existing file, refused names and a failed write. The rule checked throughout is that a
// successful save closes the panel, while the other outcomes leave it open for another try. The
// start button is looked up once and used again after the panel has been closed and reopened.
void ExportsTest::u2cPanelWritesTheArchiveAndTells() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w);
    // The command stays enabled without a file; the refusal comes as a message when it is
    // triggered, and no panel opens.
    QVERIFY(f.action("menu1_2_bis")->isEnabled());
    f.trigger("menu1_2_bis");
    QCOMPARE(f.prompter.asked("message").size(), 1);
    QCOMPARE(f.prompter.asked("message")[0].text, w->catalogue().text("opd1_0"));
    QVERIFY(!w->panelHost()->currentPanel());

    QVERIFY(w->openFile(sample().write(f.dir.path(), "in.zcl")));
    // Drops the refusal recorded above. Without this the count of one message after the successful
    // save would be 2.
    f.prompter.clear();
    f.trigger("menu1_2_bis");
    gui::U2CPanel* panel = w->u2cPanel();
    // The command returns while the panel is still open, which is why the test can go on to press
    // the panel's buttons itself.
    QCOMPARE(w->panelHost()->currentPanel(), panel);
    QCOMPARE(w->panelHost()->windowTitle(), QString("Save as U2C File"));
    QVERIFY(panel->excludeHD()->isChecked());
    QCOMPARE(panel->options().host, std::string("en.kingofsat.net"));

    // A cancelled dialog writes nothing and keeps the panel.
    auto* start = panel->findChild<QPushButton*>("BtnStartU2C");
    // No file name has been given to the prompter, and that makes this dialog count as cancelled.
    start->click();
    const auto dialogs = f.prompter.asked("save");
    QCOMPARE(dialogs.size(), 1);
    QCOMPARE(dialogs[0].title, QString("Save as U2C File"));
    QCOMPARE(dialogs[0].text, QString("U2C file (*.u2c)"));
    QCOMPARE(dialogs[0].folder, f.dir.path()); // the open file's folder
    QCOMPARE(w->panelHost()->currentPanel(), panel);

    // A name without extension gets ".u2c"; the file is the core's archive.
    const QString target = f.dir.path() + "/out.u2c";
    f.prompter.fileName(f.dir.path() + "/out");
    start->click();
    // The empty braces mean default options. They match the panel because its HD box was found
    // checked on opening and has not been touched, so the bytes must be equal.
    QCOMPARE(readAll(target).toStdString(), exports::buildU2CFile(w->document().db(), {}).bytes);
    QCOMPARE(f.prompter.asked("message").size(), 1);
    // The message names the file as written, with the added extension, and not the name as it was
    // typed.
    QCOMPARE(f.prompter.asked("message")[0].text, target + " are successfully saved.");
    QVERIFY(!w->panelHost()->currentPanel());
    QVERIFY(!w->document().modified());

    // An existing file: No keeps it; Yes replaces it with the options of the panel.
    f.trigger("menu1_2_bis");
    // The successful save closed the panel, so the command was triggered again first. Clearing the
    // box makes the panel's options differ from the defaults used in the first comparison.
    panel->excludeHD()->setChecked(false);
    writeAll(target, "old");
    f.prompter.clear();
    f.prompter.fileName(target);
    // The name and the answer must be given before the click, since both the dialog and the
    // question are answered while click() runs.
    f.prompter.answer(gui::Answer::No);
    start->click();
    QCOMPARE(f.prompter.asked("question").size(), 1);
    QCOMPARE(f.prompter.asked("question")[0].text,
             "[" + target + "]\r\n" + w->catalogue().text("opd3_17") + "\r\n");
    QCOMPARE(readAll(target), QByteArray("old"));
    QCOMPARE(w->panelHost()->currentPanel(), panel);

    // After No the panel is still open, so the command is not triggered again, but the name and
    // the answer are given anew for this attempt.
    f.prompter.fileName(target);
    f.prompter.answer(gui::Answer::Yes);
    start->click();
    exports::U2COptions all;
    all.excludeHD = false;
    QCOMPARE(readAll(target).toStdString(), exports::buildU2CFile(w->document().db(), all).bytes);
    QVERIFY(!w->panelHost()->currentPanel());

    // Never over the open database (also through a link), never under a container's name.
    const QString in = f.dir.path() + "/in.zcl";
    // The link carries the permitted extension, so its name alone gives no reason to refuse it; it
    // has to be recognised as leading to the open database.
    QVERIFY(QFile::link(in, f.dir.path() + "/link.u2c"));
    const QByteArray database = readAll(in);
    // The name other.ZCL belongs to no existing file and has its extension in capitals, so that
    // refusal must rest on the extension and ignore its case. The first two names both lead to
    // in.zcl, whose bytes are compared after each attempt.
    for (const QString& name : {in, f.dir.path() + "/link.u2c", f.dir.path() + "/other.ZCL"}) {
        f.trigger("menu1_2_bis");
        f.prompter.clear();
        f.prompter.fileName(name);
        start->click();
        QCOMPARE(f.prompter.asked("message").size(), 1);
        QCOMPARE(f.prompter.asked("message")[0].kind, gui::BoxKind::Warning);
        QCOMPARE(w->panelHost()->currentPanel(), panel);
        QCOMPARE(readAll(in), database);
        QVERIFY(!QFile::exists(f.dir.path() + "/other.ZCL"));
    }

    // A failed write tells the platform's message and keeps the panel.
    f.trigger("menu1_2_bis");
    f.prompter.clear();
    // The parent folder does not exist, so the file cannot be created and the save must fail.
    f.prompter.fileName(f.dir.path() + "/no-such-folder/out.u2c");
    start->click();
    QCOMPARE(f.prompter.asked("message").size(), 1);
    QCOMPARE(f.prompter.asked("message")[0].kind, gui::BoxKind::Error);
    QCOMPARE(w->panelHost()->currentPanel(), panel);
    panel->findChild<QPushButton*>("BtnCancelU2C")->click();
    QVERIFY(!w->panelHost()->currentPanel());
}

// The method column is an index into the wizard's radio group, which the test also casts to
// exports::PageMethod. The host column is what must be left of the setting after normalising.
void ExportsTest::u2cAddressesFollowTheUpdateWizard_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("host");
    QTest::newRow("default host, method #1") << "" << 0 << "en.kingofsat.net";
    QTest::newRow("a whole address, method #2")
        << "http://example.org:8080/" << 1 << "example.org:8080";
    QTest::newRow("blanks and a slash, method #2") << "  example.org/ " << 1 << "example.org";
}

// Field 4 of the satellites is built with the update wizard's method, chosen in the wizard
// and kept after it closed, and with the host as the wizard normalises it.
void ExportsTest::u2cAddressesFollowTheUpdateWizard() {
    QFETCH(QString, setting);
    QFETCH(int, method);
    QFETCH(QString, host);
    WindowFixture f;
    QVERIFY(QDir().mkpath(f.folders.home));
    // The settings have to be on disk before start() creates the window. The temporary QSettings
    // object writes its changes when it is destroyed at the end of this statement, so the file is
    // complete by then.
    QSettings(f.folders.settingsFile, QSettings::IniFormat).setValue("Web/Host", setting);
    gui::MainWindow* w = f.start();
    QVERIFY(w);
    QVERIFY(w->openFile(sample().write(f.dir.path(), "in.zcl")));
    auto* wizard = f.find<gui::UpdateWizard>("panUpdate");
    // The host is already normalised here, before the wizard has been opened for the first time.
    QCOMPARE(wizard->host(), host);

    // A fixed connection state takes the place of the real query, so the result does not depend on
    // the network of the machine that runs the test.
    wizard->setConnectionQueryForTests([] { return gui::ConnectionState{true, 0x02, false}; });
    f.trigger("menu1_3");
    QCOMPARE(w->panelHost()->currentPanel(), wizard);
    f.find<gui::RadioGroup>("rgMet")->setItemIndex(method);
    // The wizard is left by its cancel button, yet the method chosen in it must still reach the
    // U2C panel.
    f.find<QPushButton>("BtnCancelUpd")->click();
    QVERIFY(!w->panelHost()->isVisible());

    f.trigger("menu1_2_bis");
    gui::U2CPanel* panel = w->u2cPanel();
    exports::U2COptions expected;
    expected.method = exports::PageMethod(method);
    expected.host = host.toStdString();
    QCOMPARE(int(panel->options().method), method);
    QCOMPARE(panel->options().host, expected.host);
    const QString target = f.dir.path() + "/out.u2c";
    f.prompter.fileName(target);
    panel->findChild<QPushButton*>("BtnStartU2C")->click();
    QCOMPARE(readAll(target).toStdString(),
             exports::buildU2CFile(w->document().db(), expected).bytes);
    // Equal bytes prove just that the panel and the core agree. The tables are built as well to
    // look at the address itself.
    const exports::U2CTables tables = exports::buildU2CTables(w->document().db(), expected);
    const std::string field4 = tables.satellites.at(0).at(4);
    QVERIFY2(field4.rfind("*http://" + expected.host + (method ? "/pos-" : "/freqs.php"), 0) == 0,
             field4.c_str());
}

// Reads the table widget after each change of list or box. The steps build on one another: the
// boxes, the typed title and the list chosen last carry over, so moving a step changes what the
// later ones must find.
void ExportsTest::extrasPanelShowsTheListAsTheTable() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w);
    gui::ExtrasPanel* panel = w->extrasPanel();
    QAction* entry = f.action("mnuExtra");
    // Compares pointers: the action found by name is the very one the panel holds, so enabling or
    // triggering it acts on both.
    QCOMPARE(entry, panel->menuEntry());
    QCOMPARE(entry->text(), QString("Print/Preview/Extras..."));
    entry->trigger();
    QCOMPARE(f.prompter.asked("message").size(), 1);
    QCOMPARE(f.prompter.asked("message")[0].text, w->catalogue().text("opd1_3"));
    QVERIFY(!w->panelHost()->currentPanel());

    QVERIFY(w->openFile(sample().write(f.dir.path(), "in.zcl")));
    // The channel menu offers the entry while a favourite view is the source view, and so
    // does its menu-bar copy.
    w->sources()->setSource(99);
    // The menu is not really shown, so its aboutToShow signal is sent by hand to have the entry's
    // state brought up to date after the source changed.
    emit w->contextMenus()->popup(gui::Popup::Channel)->aboutToShow();
    QVERIFY(!entry->isEnabled());
    w->sources()->setSource(1);
    emit w->contextMenus()->popup(gui::Popup::Channel)->aboutToShow();
    QVERIFY(entry->isEnabled());
    QVERIFY(f.menuPresent("menu05"));

    entry->trigger();
    QCOMPARE(w->panelHost()->currentPanel(), panel);
    QCOMPARE(w->panelHost()->windowTitle(), QString("Print/Preview/Extras"));
    auto* table = panel->list();
    auto* title = panel->findChild<QLineEdit*>("eExtraTitle");
    QCOMPARE(title->text(), QString("News"));
    QVERIFY(panel->findChild<QToolButton*>("extraspd1")->isChecked());
    QCOMPARE(table->rowCount(), 3);
    // The slot is padded to four digits, and the builder's 10714000, 0, 22000, 8 reads
    // "10714-H-22000  5/6". The last four columns, satellite and identifiers, read as empty while
    // both boxes are off.
    QCOMPARE(rowTexts(table, 0), (QStringList{"0000", " ", "One, Two", "Provider",
                                              "10714-H-22000  5/6", "", "", "", ""}));
    // Row 1 is slot 2, the second entry of the list and the scrambled channel, hence the "$" where
    // row 0 has a blank.
    QCOMPARE(rowTexts(table, 1)[1], QString("$"));
    QCOMPARE(rowTexts(table, 1)[4], QString("11034-V-27500  2/3"));
    QCOMPARE(columnWidths(table), (QList<int>{34, 25, 140, 115, 140, 0, 0, 0, 0}));
    QCOMPARE(table->item(0, 0)->foreground().color(), QColor(0, 128, 128));
    QCOMPARE(table->item(0, 1)->foreground().color(), QColor(0, 0, 128));
    QCOMPARE(table->verticalHeader()->defaultSectionSize(), 20);

    // The identifiers without the satellites: under their own headings, the satellite hidden.
    panel->findChild<QCheckBox*>("cExtra")->setChecked(true);
    QCOMPARE(columnWidths(table), (QList<int>{34, 25, 140, 115, 140, 0, 50, 50, 50}));
    // The satellite cell is still empty because its own box is off; "1234" is the service id set
    // in sample().
    QCOMPARE(rowTexts(table, 0).mid(5), (QStringList{"", "1234", "0101", "0100"}));
    panel->findChild<QCheckBox*>("cExtraSat")->setChecked(true);
    QCOMPARE(rowTexts(table, 1)[5], QString("Hotbird"));

    // List 2: its title, the slot above 8,000 shown as any other.
    panel->findChild<QToolButton*>("extraspd2")->click();
    QCOMPARE(panel->printList(), 2);
    QCOMPARE(title->text(), QString("Sport"));
    QCOMPARE(table->rowCount(), 3);
    // List 2 holds slots 2, 8500 and 0, and the rows must keep that order.
    QCOMPARE(rowTexts(table, 0)[0], QString("0002"));
    QCOMPARE(rowTexts(table, 1).mid(0, 3), (QStringList{"8500", " ", "High"}));
    QCOMPARE(rowTexts(table, 2)[0], QString("0000"));

    // The title typed is taken at the next fill only; the boxes keep the title field.
    title->setText("My list");
    QCOMPARE(panel->table().title, std::string("Sport"));
    // Changing a box fills the table again, and that fill carries the typed title from the field
    // into the table.
    panel->findChild<QCheckBox*>("cExtra")->setChecked(false);
    QCOMPARE(panel->table().title, std::string("My list"));
    QCOMPARE(title->text(), QString("My list"));

    panel->findChild<QToolButton*>("extraspd3")->click();
    QCOMPARE(table->rowCount(), 0);

    // Reopened on the list chosen last.
    panel->findChild<QToolButton*>("extraspd2")->click();
    panel->findChild<QPushButton*>("BtnCancelExtra")->click();
    QVERIFY(!w->panelHost()->currentPanel());
    entry->trigger();
    QCOMPARE(w->panelHost()->currentPanel(), panel);
    QCOMPARE(panel->printList(), 2);
    QVERIFY(panel->findChild<QToolButton*>("extraspd2")->isChecked());
    // The typed "My list" is gone, as choosing a list puts that list's own title in the field.
    // Neither this nor the typing marks the document as modified.
    QCOMPARE(title->text(), QString("Sport"));
    QVERIFY(!w->document().modified());
}

// Works on one panel for printing, preview and conversion. List 4 gives several pages, list 3 is
// the empty case and list 1 is the one converted, so the list chosen last decides what each step
// puts out.
void ExportsTest::extrasPanelPrintsPreviewsAndConverts() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w);
    QVERIFY(w->openFile(sample().write(f.dir.path(), "in.zcl")));
    gui::ExtrasPanel* panel = w->extrasPanel();
    panel->openOnList(4);
    QCOMPARE(w->panelHost()->currentPanel(), panel);
    QCOMPARE(panel->list()->rowCount(), 120);

    // Printing goes through the set-up; here it prints to a PDF file.
    const QString pdf = f.dir.path() + "/print.pdf";
    bool printIt = false;
    int previews = 0;
    int previewPages = 0;
    // The first callback stands for the print set-up and returns whether to print; the second
    // stands for the preview and must call the paint function itself. Both capture locals by
    // reference, so the panel must not call them once this method has returned.
    panel->setPrintDialogs(
        [&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            // The printer already points at the PDF file when false is returned, and still no file
            // may appear.
            return printIt;
        },
        [&](QPrinter& p, std::function<void(QPrinter*)> paint) {
            ++previews;
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(f.dir.path() + "/preview.pdf");
            paint(&p);
            // The file is read straight after paint(), which therefore has to finish the PDF
            // before it returns.
            previewPages = pdfPages(readAll(f.dir.path() + "/preview.pdf"));
        });
    auto* print = panel->findChild<QPushButton*>("BtnOkExtra");
    print->click();
    QVERIFY(!QFile::exists(pdf));
    printIt = true;
    print->click();
    const QByteArray printed = readAll(pdf);
    QVERIFY(printed.startsWith("%PDF"));
    const int pages = pdfPages(printed);
    QVERIFY2(pages >= 2, qPrintable(QString::number(pages))); // 120 rows of 8 points
    panel->findChild<QPushButton*>("BtnPreviewExtra")->click();
    QCOMPARE(previews, 1);
    // Preview and print must break the same table into the same number of pages.
    QCOMPARE(previewPages, pages);

    // An empty list still prints one page.
    panel->extraspdClick(3);
    // Removes the earlier print, so that the single page counted next can come from this print
    // alone.
    QFile::remove(pdf);
    print->click();
    QCOMPARE(pdfPages(readAll(pdf)), 1);
    // The prompter has not been cleared since the start, so this covers the cancelled set-up, both
    // prints and the preview: none of them shows a message.
    QCOMPARE(f.prompter.asked("message").size(), 0);

    // Conversions: the save dialog, then the table in the chosen format.
    panel->extraspdClick(1);
    f.prompter.fileName(f.dir.path() + "/list");
    panel->findChild<QAction*>("mnuHTML")->trigger();
    auto saves = f.prompter.asked("save");
    QCOMPARE(saves.size(), 1);
    QCOMPARE(saves[0].title, QString("TESH HD v4.08 - Convert to HTML file"));
    QCOMPARE(saves[0].text, QString("Convert to HTML file (*.HTM)"));
    QCOMPARE(saves[0].folder, f.dir.path()); // the open file's folder
    // The name "list" was given without an extension, so ".htm" is added, in lower case although
    // the dialog's filter says "*.HTM".
    QCOMPARE(readAll(f.dir.path() + "/list.htm").toStdString(),
             exports::documentBytes(panel->table(), exports::DocumentFormat::Html));
    // One line tells the file saved, as the other saves do.
    QCOMPARE(f.prompter.asked("message").size(), 1);
    QCOMPARE(f.prompter.asked("message")[0].kind, gui::BoxKind::Information);
    QCOMPARE(f.prompter.asked("message")[0].text,
             f.dir.path() + "/list.htm " + w->catalogue().text("opd1_2"));

    const std::pair<const char*, exports::DocumentFormat> others[] = {
        {"mnuxls", exports::DocumentFormat::Xls}, {"mnuDOC", exports::DocumentFormat::Doc}};
    for (auto [name, format] : others) {
        f.prompter.clear();
        const QString suffix = format == exports::DocumentFormat::Xls ? "xls" : "doc";
        f.prompter.fileName(f.dir.path() + "/list." + suffix);
        panel->findChild<QAction*>(name)->trigger();
        saves = f.prompter.asked("save");
        QCOMPARE(saves.size(), 1);
        // The dialog gets a whole path here, not a folder as the first time. After list.htm the
        // XLS dialog must start at list.xls, and after that the DOC dialog at list.doc: the last
        // name with the extension of the new format.
        QCOMPARE(saves[0].folder, f.dir.path() + "/list." + suffix); // the name given last
        QCOMPARE(readAll(f.dir.path() + "/list." + suffix).toStdString(),
                 exports::documentBytes(panel->table(), format));
        QCOMPARE(f.prompter.asked("message").size(), 1);
        QCOMPARE(f.prompter.asked("message")[0].text,
                 f.dir.path() + "/list." + suffix + " are successfully saved.");
    }

    // Never under a container's name (the open database's own included).
    for (const QString& name : {w->document().filePath(), f.dir.path() + "/list.zcl"}) {
        const QByteArray before = readAll(name);
        f.prompter.clear();
        f.prompter.fileName(name);
        panel->findChild<QAction*>("mnuDOC")->trigger();
        QCOMPARE(f.prompter.asked("message").size(), 1);
        QCOMPARE(f.prompter.asked("message")[0].kind, gui::BoxKind::Warning);
        QCOMPARE(readAll(name), before);
    }

    // A cancelled dialog writes nothing; a failed write shows an error box.
    f.prompter.clear();
    // The prompter was just cleared and has no name to give, so this dialog counts as cancelled
    // and no message may follow.
    panel->findChild<QAction*>("mnuDOC")->trigger();
    QCOMPARE(f.prompter.asked("message").size(), 0);
    f.prompter.fileName(f.dir.path() + "/no-such-folder/list.doc");
    panel->findChild<QAction*>("mnuDOC")->trigger();
    QCOMPARE(f.prompter.asked("message").size(), 1);
    QCOMPARE(f.prompter.asked("message")[0].kind, gui::BoxKind::Error);

    // The conversion menu: three formats, a separator, "Exit".
    QStringList entries;
    // A separator is written as "-" so that its place among the entries is checked along with
    // their texts.
    for (QAction* a : panel->conversionMenu()->actions())
        entries << (a->isSeparator() ? QString("-") : a->text());
    QCOMPARE(entries, (QStringList{"XLS Format", "HTML Format", "DOC Format", "-", "Exit"}));
    QVERIFY(!w->document().modified());
}

// QTEST_MAIN supplies main() with the application object and runs the slots. The .moc file has to
// be included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(ExportsTest)
#include "exports_test.moc"
