// The transponder editor drop-down and the transponder commands of the menus and the
// transponder list's keys.
#include "window_fixture.h"

#include "editors/editor_drop_down.h"
#include "editors/transponder_editor.h"
#include "lists/list_views.h"
#include "lists/main_panel.h"
#include "support/builder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace teshhd;
using namespace teshhd::test;

namespace {

// Astra with transponders 10700 H (channel "A"), 10800 V (empty), 10900 H (channel "C"),
// 11000 V (empty); Hotbird with one transponder and channel "H".
QString fixture(const QString& dir) {
    // Indexes follow the order of insertion, so Astra's transponders are 0 to 3, and channels sit
    // on 0 and 2. The empty ones, 1 and 3, are what the delete-empty command has to find.
    Builder b;
    const int astra = b.addSatellite("Astra", 192, 2);
    // Frequencies are stored in kHz and shown in MHz: t = 1 gives 10800000 with polarisation 1,
    // which the editor shows as 10800-V.
    for (int t = 0; t < 4; ++t)
        b.addTransponder(astra, uint32_t(10700000 + 100000 * t), uint32_t(t % 2));
    b.addChannel(astra, 0, channelSpec("A"));
    b.addChannel(astra, 2, channelSpec("C"));
    const int hot = b.addSatellite("Hotbird", 130, 2);
    // The inner call adds the transponder first and its returned index places the channel.
    b.addChannel(hot, b.addTransponder(hot), channelSpec("H"));
    return b.write(dir);
}

// Starts the window on the fixture file and keeps plain pointers into it. If the start or the
// opening fails, `editor` and `tps` stay null, so a test checks `editor` before it uses any
// helper.
struct Loaded {
    WindowFixture f;
    gui::MainWindow* w = nullptr;
    gui::TransponderEditor* editor = nullptr;
    QListWidget* tps = nullptr;
    Loaded() {
        w = f.start();
        if (!w || !w->openFile(fixture(f.dir.path()))) return;
        editor = w->findChild<gui::TransponderEditor*>("transponderEditor");
        tps = w->listViews()->transponderList();
    }
    // Astra chosen in the by-transponder view, transponder row `row` selected.
    void chooseAstra(int row) {
        // Row 0 stands for all satellites, so Astra, the first satellite in the file, is row 1.
        // The transponder row is set last, once the satellite and the view have decided what the
        // list holds.
        w->listViews()->satelliteList()->setCurrentRow(1);
        w->mainPanel()->modeButtons()->button(3)->click();
        tps->setCurrentRow(row);
        tps->setFocus();
    }
    QString text(const char* label) const { return w->catalogue().text(label); }
    // Searches inside the editor's panel by object name and type. An unknown name gives null, and
    // the callers use the result unchecked.
    template <typename T> T* field(const char* name) const {
        return editor->panel()->findChild<T*>(name);
    }
    const Database& db() const { return w->document().db(); }
};

} // namespace

// Each test builds its own `Loaded`, so edits and deletions in one do not reach the next.
class TransponderEditorTest : public QObject {
    Q_OBJECT
  private slots:
    void editRefusesDuplicatesAndAsksBeforeStoring();
    void addBehindTheLast();
    void deleteCommands();
};

void TransponderEditorTest::editRefusesDuplicatesAndAsksBeforeStoring() {
    Loaded l;
    QVERIFY(l.editor);
    // Nothing has been chosen yet, so there is no single satellite to edit in and the command
    // answers with a message. `value(0)` yields an empty entry if no message came, which fails the
    // comparison instead of reading out of range.
    l.f.trigger("mnuEditTp"); // all satellites
    QCOMPARE(l.f.prompter.asked("message").value(0).text,
             l.text("opd4_0") + "\n" + l.text("opd4_1"));

    l.chooseAstra(1);
    QTest::keyClick(l.tps, Qt::Key_Return);
    QVERIFY(l.editor->panel()->isDropped());
    QCOMPARE(l.editor->currentTransponder(), 1);
    QCOMPARE(l.field<QLabel>("lbx4")->text(), QString("Satellite  : Astra"));
    QCOMPARE(l.field<QLabel>("lbx5")->text(), QString("Transponder: 10800-V-22000   5/6"));
    auto* frequency = l.field<QLineEdit>("e1frequency");
    QCOMPARE(frequency->text(), QString("10800"));

    // Equal to transponder 3 once the polarisation matches: the trilingual warning.
    l.f.prompter.clear();
    // Transponder 1 is already V, as transponder 3 is, so changing 10800 to 11000 is enough to
    // collide with it. The refusal has to come before the confirmation, hence no question is
    // expected.
    frequency->setText("11000");
    l.field<QPushButton>("BtnValidTp")->click();
    const auto boxes = l.f.prompter.asked("message");
    QCOMPARE(boxes.size(), 1);
    QVERIFY(boxes[0].text.startsWith("This transponder already exist... \n Ce transpondeur"));
    QVERIFY(l.f.prompter.asked("question").isEmpty());

    // The confirmation: No stores nothing, Yes stores.
    frequency->setText("11700");
    // The answer is queued before the click because the question is asked, and answered, during
    // it.
    l.f.prompter.answer(gui::Answer::No);
    l.field<QPushButton>("BtnValidTp")->click();
    QCOMPARE(l.f.prompter.asked("question").value(0).text,
             l.text("opd3_6") + "\r\n" + l.text("opd3_7") + "\r\n" + l.text("opd0_5"));
    QCOMPARE(l.db().transponder(0, 1).frequency(), 10800000u);
    l.f.prompter.answer(gui::Answer::Yes);
    l.field<QPushButton>("BtnValidTp")->click();
    QCOMPARE(l.db().transponder(0, 1).frequency(), 11700000u);
    QCOMPARE(l.field<QLabel>("lbx5")->text(), QString("Transponder: 11700-V-22000   5/6"));

    // The list shows it at once, in frequency order: now its last row. Next and Prev follow
    // the list's rows and stop at its ends.
    QCOMPARE(l.tps->count(), 4);
    // The rows are now 10700, 10900, 11000 and 11700. The edited transponder moved to row 3 but
    // keeps index 1 in the database, so row and index no longer agree.
    QVERIFY(l.tps->item(3)->text().startsWith("11700-V"));
    l.editor->panel()->nextButton()->click();
    QCOMPARE(l.editor->currentTransponder(), 1);
    l.editor->panel()->prevButton()->click();
    // Row 2 is 11000-V, whose database index is 3. The row's user data carries that index, which
    // is why the test reads it there and does not compare with the row number.
    QCOMPARE(l.editor->currentTransponder(), l.tps->item(2)->data(Qt::UserRole).toInt());
    l.editor->panel()->closeButton()->click();
    QCOMPARE(l.tps->count(), 4);
    QVERIFY(l.tps->item(3)->text().startsWith("11700-V"));
}

void TransponderEditorTest::addBehindTheLast() {
    Loaded l;
    QVERIFY(l.editor);
    l.chooseAstra(0);
    QTest::keyClick(l.tps, Qt::Key_Insert);
    QVERIFY(l.editor->addMode());
    QCOMPARE(l.field<QLabel>("lbx5")->text(), QString("New Transponder"));
    QVERIFY(!l.editor->panel()->prevButton()->isEnabled());
    l.field<QLineEdit>("e1frequency")->setText("12000");
    // A symbol rate of 70000 is refused with a message. The panel stays in use, so the corrected
    // value can be entered and stored with the same button.
    l.field<QLineEdit>("e1symbolRate")->setText("70000");
    l.field<QPushButton>("BtnValidTp")->click();
    QVERIFY(l.f.prompter.asked("message").value(0).text.startsWith("Symbol Rate:"));
    l.field<QLineEdit>("e1symbolRate")->setText("27500");
    l.field<QComboBox>("cbpol")->setCurrentIndex(1);
    l.f.prompter.answer(gui::Answer::Yes);
    auto* valid = l.field<QPushButton>("BtnValidTp");
    valid->click();
    // The button is disabled after storing, so a second click cannot add the same transponder
    // again.
    QVERIFY(!valid->isEnabled());
    QCOMPARE(l.db().block(0).tpCount(), 5u);
    // The new transponder takes index 4, behind the existing 0 to 3, and those indexes stay as
    // they were.
    QCOMPARE(l.db().transponder(0, 4).frequency(), 12000000u);
    QCOMPARE(l.db().transponder(0, 4).symbolRate(), 27500);
    l.editor->closeClick();
    QCOMPARE(l.tps->count(), 5);
}

void TransponderEditorTest::deleteCommands() {
    Loaded l;
    QVERIFY(l.editor);
    l.chooseAstra(2); // 10900 H with channel "C"
    l.f.prompter.answer(gui::Answer::Yes);
    QTest::keyClick(l.tps, Qt::Key_Delete);
    QCOMPARE(l.f.prompter.asked("question").value(0).text,
             QString("Warning ! The transponder 10900-H-22000 5/6 (N) is ready to be deleted\r\n"
                     "All channels associated with this transponder will also be deleted.\r\n"
                     " Do you wish to continue?\r\n"));
    // Four transponders become three, and channel "C" goes with its transponder: of "A", "C" and
    // "H" two channels are left.
    QCOMPARE(l.db().block(0).tpCount(), 3u);
    QCOMPARE(l.db().channelCount(), 2u);

    // The empty ones: 10800 and 11000 go, the note gives their number.
    l.f.prompter.clear();
    l.f.prompter.answer(gui::Answer::Yes);
    l.f.trigger("mnuDelEmptyTp");
    QCOMPARE(l.f.prompter.asked("message").value(0).text,
             QString("2 transponder(s) was deleted... "));
    // What remains is 10700 H, kept because it holds channel "A".
    QCOMPARE(l.db().block(0).tpCount(), 1u);
    QCOMPARE(l.tps->count(), 1);

    // All of them: asked twice, then the global list of all satellites.
    l.f.prompter.clear();
    // One answer is queued for each of the two questions.
    l.f.prompter.answer(gui::Answer::Yes);
    l.f.prompter.answer(gui::Answer::Yes);
    l.f.trigger("mnuDelAllTp");
    const auto questions = l.f.prompter.asked("question");
    QCOMPARE(questions.size(), 2);
    QCOMPARE(questions[0].text, l.text("opd1_10") + "\n[Astra]\n" + l.text("opd1_14") + "\n" +
                                    l.text("opd0_5") + "\n");
    QCOMPARE(l.db().block(0).tpCount(), 0u);
    // The satellite itself survives the loss of its last transponder; its slot is still in use.
    QVERIFY(l.db().isSatUsed(0));
    QCOMPARE(l.w->document().view.displayMode, DisplayMode::Global);
    QVERIFY(l.w->mainPanel()->modeButtons()->button(100)->isChecked());
    // Row 0 is the entry for all satellites, so the choice of Astra is dropped together with the
    // transponder view.
    QCOMPARE(l.w->listViews()->satelliteList()->currentRow(), 0);
}

QTEST_MAIN(TransponderEditorTest)
#include "transponder_editor_test.moc"
