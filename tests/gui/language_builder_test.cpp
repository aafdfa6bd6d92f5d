// The language file builder window: rows, edits, saving, loading and closing.
#include "builder/language_builder_window.h"
#include "i18n/catalogue.h"
#include "i18n/language_file.h"
#include "shell/scripted_prompter.h"
#include "window_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace teshhd;
using namespace teshhd::test;

namespace {

// A builder window over the built-in texts, shown without running modally.
struct Builder {
    // The window gets a language folder inside the temporary directory. The folder itself is not
    // created here, and the saving test relies on that.
    Builder() : window(prompter, dir.path() + "/LanguageHD") {
        window.prepare(i18n::Catalogue::builtIn());
        window.show();
    }
    QString folder() const { return dir.path() + "/LanguageHD"; }
    // Row numbers count the entries below the group header, so 0 is the first label.
    void select(int row) { window.list()->setCurrentItem(window.rowItem(row)); }
    void type(const QString& text) {
        // The text is set directly, and then a real Return key reaches the field, since that key
        // is what makes the window accept the edit.
        window.edit()->setText(text);
        QTest::keyClick(window.edit(), Qt::Key_Return);
    }
    // A bold first column is the mark of an edited row.
    bool bold(int row) const { return window.rowItem(row)->font(0).bold(); }

    // The order of the members matters. The directory and the prompter are built before the window
    // that uses them and destroyed after it.
    QTemporaryDir dir;
    gui::ScriptedPrompter prompter;
    gui::LanguageBuilderWindow window;
};

// Shared by loading another file and closing the window, which must ask the same question.
const QString kDiscardQuestion = "WARNING !\r\nYou have not saved your changes.\r\n"
                                 "Do you wish to continue?\r\n\r\n";

} // namespace

// Works on the window through its widgets, with file names and answers scripted in the prompter.
// Each test makes its own Builder, so the class keeps no state. An edit is checked in two places:
// the row in the list, with its text and bold mark, and the builder behind the window, whose
// modified flag decides whether loading or closing asks first. Saving or loading successfully
// clears that flag.
class LanguageBuilderTest : public QObject {
    Q_OBJECT
  private slots:
    void openingShowsTheBuiltInEnglishFile();
    void rowsFollowClicksAndKeys();
    void acceptingEdits();
    void savingAndTheOverwriteQuestion();
    void loadingAnotherFile();
    void closingAsksOnlyWithUnsavedChanges();
};

void LanguageBuilderTest::openingShowsTheBuiltInEnglishFile() {
    Builder b;
    QCOMPARE(b.window.objectName(), QString("Form2"));
    QCOMPARE(b.window.size(), QSize(792, 525));
    QCOMPARE(b.window.windowTitle(), QString("Build another language file."));
    QCOMPARE(b.window.findChild<QPushButton*>("Button1")->text(), QString("Validate"));
    QCOMPARE(b.window.findChild<QPushButton*>("Button2")->text(), QString("Close"));
    QCOMPARE(b.window.findChild<QPushButton*>("Button3")->text(),
             QString("Load from langage file"));
    QCOMPARE(b.window.findChild<QLabel*>("fx1")->text(),
             QString("Double click or tap Enter to edit a selected row."));
    QCOMPARE(b.window.findChild<QLabel*>("fx2")->text(),
             QString("When you are on the Edit, press Enter to accept the changes."));
    QVERIFY(b.window.findChild<QLineEdit*>("Edit1"));

    QTreeWidget* list = b.window.findChild<QTreeWidget*>("list1");
    QVERIFY(list);
    // The single top item is the group header, and the labels are its children.
    QCOMPARE(list->topLevelItemCount(), 1);
    QTreeWidgetItem* group = list->topLevelItem(0);
    // Taken from the built-in entries, so the test still holds when labels are added or removed.
    const int entries = int(i18n::builtInEnglishEntries().size());
    QCOMPARE(group->text(0), QString("List of labels to be translated. (%1)").arg(entries));
    QCOMPARE(group->childCount(), entries);
    for (int i = 0; i < entries; ++i)
        QVERIFY2(!b.bold(i), qPrintable(QString::number(i)));
    QCOMPARE(b.window.rowItem(0)->text(0), QString("Close"));
    // The second column tells where a label belongs: the name of the control followed by the
    // property.
    QCOMPARE(b.window.rowItem(0)->text(1), QString("BtnCancelImport Caption"));
    QVERIFY(!b.window.builder().modified());
    QCOMPARE(b.prompter.asked().size(), 0);

    // The captions are those the current language file left in the catalogue.
    i18n::Catalogue french = i18n::Catalogue::builtIn();
    // Two texts are replaced and the rest stay as built in. Calling prepare() again on the same
    // window must renew captions that are already set.
    french.set("opd6_0", "Valider");
    french.set("menu1_8", "Construire un fichier de langue.");
    b.window.prepare(french);
    QCOMPARE(b.window.findChild<QPushButton*>("Button1")->text(), QString("Valider"));
    QCOMPARE(b.window.windowTitle(), QString("Construire un fichier de langue."));
}

void LanguageBuilderTest::rowsFollowClicksAndKeys() {
    Builder b;
    QTreeWidget* list = b.window.list();
    // visualItemRect() gives viewport coordinates, so the click has to be sent to the viewport and
    // not to the list itself.
    const QRect second = list->visualItemRect(b.window.rowItem(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(b.window.selectedRow(), 1);
    QCOMPARE(b.window.edit()->text(), QString("Import"));

    // Moving with the keyboard must load the edit field just as a click does.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(b.window.selectedRow(), 2);
    QCOMPARE(b.window.edit()->text(), QString("OK"));

    // The group header is no row: clicking it leaves the edit field alone.
    b.window.edit()->setText("typed");
    const QRect header = list->visualItemRect(list->topLevelItem(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, header.center());
    // The field held text that matches no row, so any reload caused by the header click would
    // show.
    QCOMPARE(b.window.edit()->text(), QString("typed"));

    b.select(3);
    QTest::keyClick(list, Qt::Key_Return);
    // Enter keeps the text of the selected row in the field, ready for editing.
    QCOMPARE(b.window.edit()->text(), QString("Activate Port LNB"));
    QCOMPARE(b.prompter.asked().size(), 0); // Enter in the list opens no dialog
}

void LanguageBuilderTest::acceptingEdits() {
    Builder b;

    // No row selected.
    b.type("Importer");
    // Without a selected row there is nowhere to put the text, so the window reports it and the
    // builder stays unmodified.
    QCOMPARE(b.prompter.asked("message").size(), 1);
    QCOMPARE(b.prompter.asked("message")[0].text, QString("oops.. Err 014. Contact me please!!!"));
    QVERIFY(!b.window.builder().modified());

    // An empty edit puts back the loaded text, yet the row is marked.
    b.select(1);
    // Blanks alone count as empty, so the loaded text "Import" comes back.
    b.type("   ");
    QCOMPARE(b.window.edit()->text(), QString("Import"));
    QCOMPARE(b.window.rowItem(1)->text(0), QString("Import"));
    QVERIFY(b.bold(1));
    QVERIFY(b.window.builder().modified());

    b.select(2);
    b.type(" D'accord ");
    // Text that is not blank keeps its outer spaces; trimming matters just for deciding whether
    // the edit is empty.
    QCOMPARE(b.window.rowItem(2)->text(0), QString(" D'accord "));
    QVERIFY(b.bold(2));
    // Accepting an edit leaves the selection where it is and does not move on to the next row.
    QCOMPARE(b.window.selectedRow(), 2);

    // Text the code page lacks is refused with a message instead of being lost.
    b.prompter.clear();
    b.select(4);
    b.type(QString::fromUtf8("Спутники"));
    QCOMPARE(b.prompter.asked("message").size(), 1);
    // The message spells the refused letters out with spaces between them, and the check covers
    // the first seven.
    QVERIFY(b.prompter.asked("message")[0].text.contains(QString::fromUtf8("С п у т н и к")));
    // The typed text stays in the field so that it can be corrected, while the row keeps its old
    // label and gets no mark.
    QCOMPARE(b.window.edit()->text(), QString::fromUtf8("Спутники"));
    QCOMPARE(b.window.rowItem(4)->text(0), QString("Satellite List"));
    QVERIFY(!b.bold(4));
}

void LanguageBuilderTest::savingAndTheOverwriteQuestion() {
    Builder b;
    // Opening the window creates no folder; the first save does, even when its dialog is
    // cancelled.
    QVERIFY(!QFileInfo::exists(b.folder()));

    // Cancelled: nothing written.
    b.window.Button1Click();
    QCOMPARE(b.prompter.asked("save").size(), 1);
    const auto dialog = b.prompter.asked("save")[0];
    QCOMPARE(dialog.title, QString("TESH HD - Save language file"));
    QCOMPARE(dialog.folder, b.folder());
    QVERIFY(dialog.text.startsWith("XML file"));
    QVERIFY(QFileInfo(b.folder()).isDir()); // the language folder is created
    QCOMPARE(QDir(b.folder()).entryList(QDir::Files).size(), 0);

    // Without edits: the rows as loaded, in the single-byte form (details in the core test).
    const QString path = b.folder() + "/French.xml";
    // The name is given without an extension, and the file must appear as French.xml.
    b.prompter.fileName(b.folder() + "/French");
    b.window.Button1Click();
    QCOMPARE(readAll(path), b.window.builder().fileBytes());
    QVERIFY(readAll(path).startsWith("<Translation>\r\n<Form1>\r\n"));

    b.select(1);
    b.type(QString::fromUtf8("Importer é"));
    QVERIFY(b.window.builder().modified());

    // Declining the overwrite question writes nothing and keeps the flag.
    b.prompter.clear();
    // This time the name has its extension and the file exists, which brings up the overwrite
    // question.
    b.prompter.fileName(path);
    b.prompter.answer(gui::Answer::No);
    b.window.Button1Click();
    QCOMPARE(b.prompter.asked("question").size(), 1);
    QCOMPARE(b.prompter.asked("question")[0].text,
             QString("This file already exists. Do you want to overwrite it ?"));
    QCOMPARE(b.prompter.asked("question")[0].kind, gui::BoxKind::Warning);
    QVERIFY(!readAll(path).contains("Importer"));
    QVERIFY(b.window.builder().modified());

    // The earlier name and answer were used up by the declined save, so both are queued again.
    b.prompter.fileName(path);
    b.prompter.answer(gui::Answer::Yes);
    b.window.Button1Click();
    // The é typed above must be stored as the single byte E9. As UTF-8 it would take two bytes, C3
    // A9.
    QVERIFY(readAll(path).contains("<BtnImport Caption=\"Importer \xE9\"/>\r\n"));
    QVERIFY(!b.window.builder().modified());

    // A target that cannot be written: the error is shown and the flag stays.
    b.select(2);
    // The successful save cleared the flag, so a new edit is needed to show that a failed save
    // keeps it.
    b.type("D'accord");
    b.prompter.clear();
    // Saving creates the language folder but not folders below it, so this path cannot be opened
    // for writing.
    b.prompter.fileName(b.folder() + "/missing/German.xml");
    b.window.Button1Click();
    QCOMPARE(b.prompter.asked("message").size(), 1);
    QCOMPARE(b.prompter.asked("message")[0].kind, gui::BoxKind::Error);
    QVERIFY(b.window.builder().modified());
    // The count goes back to the first save of this test, so clear() does not reset it.
    QCOMPARE(b.prompter.unanswered(), 1); // only the cancelled dialog
}

void LanguageBuilderTest::loadingAnotherFile() {
    Builder b;
    // Nothing has been saved yet, so the test creates the folder for its own files.
    QDir().mkpath(b.folder());
    const QString good = b.folder() + "/Mine.xml";
    // The second label contains "/>" in its text, the same characters that end an entry.
    writeAll(good, "<Translation>\r\n<Form1>\r\n"
                   "<BtnImport Caption=\"Importer\"/>\r\n"
                   "<BtnNextImport Caption=\"Suivant />> plus\"/>\r\n"
                   "</Form1>\r\n</Translation>\r\n");
    const QString wrong = b.folder() + "/Wrong.xml";
    // The section opens as Form2 and closes as Form1, so the frame does not match what the loader
    // expects.
    writeAll(wrong,
             "<Translation>\r\n<Form2>\r\n<A Caption=\"a\"/>\r\n</Form1>\r\n</Translation>\r\n");

    // An edit is needed first: with an unmodified builder the question would not be asked.
    b.select(1);
    b.type("Importer");

    // Unsaved changes: the question first; No stops before the file dialog.
    b.prompter.answer(gui::Answer::No);
    b.window.Button3Click();
    QCOMPARE(b.prompter.asked("question").size(), 1);
    QCOMPARE(b.prompter.asked("question")[0].text, kDiscardQuestion);
    QCOMPARE(b.prompter.asked("open").size(), 0);
    // Answering No leaves the rows untouched.
    QCOMPARE(b.window.builder().rows().size(), i18n::builtInEnglishEntries().size());

    // A wrong frame: the message, and the list keeps its rows and its mark.
    b.prompter.clear();
    // The question comes before the file dialog, so the Yes and the file name are both needed to
    // reach the load.
    b.prompter.answer(gui::Answer::Yes);
    b.prompter.fileName(wrong);
    b.window.Button3Click();
    QCOMPARE(b.prompter.asked("open").size(), 1);
    QCOMPARE(b.prompter.asked("open")[0].title,
             QString("TESH HD v4.05 - Load another language file"));
    QCOMPARE(b.prompter.asked("open")[0].folder, b.folder());
    QCOMPARE(b.prompter.asked("message").size(), 1);
    QVERIFY(b.prompter.asked("message")[0].text.startsWith("Wrong Language File... "));
    // The file is checked before the rows are replaced, so a refused one costs the user none of
    // the work done so far.
    QCOMPARE(b.window.builder().rows().size(), i18n::builtInEnglishEntries().size());
    QVERIFY(b.bold(1));

    // A line with "/>" inside its text is cut at the first "/>".
    b.prompter.clear();
    b.prompter.answer(gui::Answer::Yes);
    b.prompter.fileName(good);
    b.window.Button3Click();
    QCOMPARE(b.prompter.asked("message").size(), 0);
    // The header count follows the loaded file, here two entries instead of the built-in number.
    QCOMPARE(b.window.list()->topLevelItem(0)->text(0),
             QString("List of labels to be translated. (2)"));
    QCOMPARE(b.window.rowItem(0)->text(0), QString("Importer"));
    // From "Suivant />> plus" what remains is "Suivant": the text from "/>" on is gone, and so is
    // the blank before it.
    QCOMPARE(b.window.rowItem(1)->text(0), QString("Suivant"));
    // The rows were replaced, so the mark on the earlier edit is gone, and nothing is left to
    // save.
    QVERIFY(!b.bold(0));
    QVERIFY(!b.window.builder().modified());
    QCOMPARE(b.prompter.unanswered(), 0);
}

void LanguageBuilderTest::closingAsksOnlyWithUnsavedChanges() {
    Builder b;
    b.select(1);
    b.type("Importer");

    // Escape in the edit field: the question; No keeps the window open.
    b.prompter.answer(gui::Answer::No);
    // Escape pressed inside the field must reach the window and take the same path as closing it.
    QTest::keyClick(b.window.edit(), Qt::Key_Escape);
    QCOMPARE(b.prompter.asked("question").size(), 1);
    QCOMPARE(b.prompter.asked("question")[0].text, kDiscardQuestion);
    QVERIFY(b.window.isVisible());

    // Discard the change by loading the built-in file again from disk: then nothing is asked.
    const QString english = b.folder() + "/English.xml";
    QDir().mkpath(b.folder());
    // Writes the built-in texts to disk, so loading them gives the original rows with a clean
    // flag.
    writeAll(english, i18n::builtInEnglishFile());
    // The edit is still pending, so loading asks the discard question once more and needs a Yes.
    b.prompter.clear();
    b.prompter.answer(gui::Answer::Yes);
    b.prompter.fileName(english);
    b.window.Button3Click();
    QCOMPARE(b.window.builder().rows().size(), i18n::builtInEnglishEntries().size());
    b.prompter.clear();
    b.window.findChild<QPushButton*>("Button2")->click();
    // The record was cleared just before, so zero means that the Close button asked nothing at
    // all.
    QCOMPARE(b.prompter.asked().size(), 0);
    QVERIFY(!b.window.isVisible());

    // With a change, Yes closes.
    b.window.show();
    // Closing has hidden the window without destroying it, so the same object can be shown and
    // edited again.
    b.select(1);
    b.type("Importer");
    b.prompter.answer(gui::Answer::Yes);
    b.window.close();
    // Exactly one question: close() must not ask a second time on its way to hiding the window.
    QCOMPARE(b.prompter.asked("question").size(), 1);
    QVERIFY(!b.window.isVisible());
}

QTEST_MAIN(LanguageBuilderTest)
#include "language_builder_test.moc"
