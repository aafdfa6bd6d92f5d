// The satellite editor drop-down and the satellite commands of the menu and the list's keys.
#include "window_fixture.h"

#include "editors/editor_drop_down.h"
#include "editors/satellite_editor.h"
#include "lists/list_views.h"
#include "menus/context_menus.h"
#include "support/builder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>

using namespace teshhd;
using namespace teshhd::test;

namespace {

// Astra (19.2E), Hotbird (13E) and Thor (0.8W), each with a transponder and a channel.
QString threeSatellites(const QString& dir) {
    // The loop order fixes the slots the tests rely on: Astra 0, Hotbird 1, Thor 2. Positions are
    // in tenths of a degree and the flag gives the direction, so 192 with 2 is listed as 19.2°E
    // and 8 with 1 as 0.8°W.
    Builder b;
    for (const auto& [name, tenths, flag] :
         {std::tuple{"Astra", 192, 2}, std::tuple{"Hotbird", 130, 2}, std::tuple{"Thor", 8, 1}}) {
        const int s = b.addSatellite(name, tenths, flag);
        b.addChannel(s, b.addTransponder(s), channelSpec(name));
    }
    return b.write(dir);
}

// Starts the window and opens the three satellites. A constructor cannot end a test, so a failed
// start or open leaves editor and sats null, and each test checks editor before it touches
// anything else.
struct Loaded {
    WindowFixture f;
    gui::MainWindow* w = nullptr;
    gui::SatelliteEditor* editor = nullptr;
    QListWidget* sats = nullptr;
    Loaded() {
        w = f.start();
        if (!w || !w->openFile(threeSatellites(f.dir.path()))) return;
        editor = w->findChild<gui::SatelliteEditor*>("satelliteEditor");
        sats = w->listViews()->satelliteList();
    }
    QString text(const char* label) const { return w->catalogue().text(label); }
    // Searches below the editor's panel only, so a widget of the same name elsewhere in the window
    // is not picked up. The result is null for an unknown name or a wrong type.
    template <typename T> T* field(const char* name) const {
        return editor->panel()->findChild<T*>(name);
    }
    QStringList names() const {
        QStringList out;
        // Row 0 of the list is no satellite, so entry n of the result is list row n + 1:
        // names().value(1) comes from row 2.
        for (int i = 1; i < sats->count(); ++i)
            out << sats->item(i)->text();
        return out;
    }
};

} // namespace

class SatelliteEditorTest : public QObject {
    Q_OBJECT
  private slots:
    // The degrees field uses the locale's separator: the tests type '.'.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void editValidatesAndTheCloseShowsTheChange();
    void fieldsFollowTheControlMode();
    void addOnceThenValidateIsDisabled();
    void deleteAsksTwice();
    void movesOnlyInSlotOrder();
};

void SatelliteEditorTest::editValidatesAndTheCloseShowsTheChange() {
    Loaded l;
    QVERIFY(l.editor);
    // No satellite chosen: the information box, no panel.
    l.f.trigger("mnuEditSat");
    // value(0) yields a default record when nothing was asked, so a missing box fails the
    // comparison instead of reading past the end.
    QCOMPARE(l.f.prompter.asked("message").value(0).text, l.text("opd1_6"));
    QVERIFY(!l.editor->panel()->isDropped());

    l.sats->setCurrentRow(2); // Hotbird
    l.sats->setFocus();
    QTest::keyClick(l.sats, Qt::Key_Return);
    QVERIFY(l.editor->panel()->isDropped());
    QCOMPARE(l.editor->panel()->title(), l.f.action("mnuEditSat")->text());
    auto* name = l.field<QLineEdit>("ename");
    QCOMPARE(name->text(), QString("Hotbird"));
    QCOMPARE(l.field<QLineEdit>("edegrees")->text(), QString("13"));
    QVERIFY(l.editor->panel()->nextButton()->isEnabled());

    // An empty name is refused with its warning and nothing is stored.
    l.f.prompter.clear();
    name->setText("   ");
    l.field<QPushButton>("BtnValidSat")->click();
    QCOMPARE(l.f.prompter.asked("message").value(0).text, l.text("opd1_7"));
    QCOMPARE(l.w->document().db().satellite(1).name(), std::string("Hotbird"));

    // The degrees field: '.' is the separator, a second one and letters are dropped.
    auto* degrees = l.field<QLineEdit>("edegrees");
    degrees->clear();
    // The x is dropped, the first '.' is kept and the second is dropped, which leaves 13.25.
    QTest::keyClicks(degrees, "1x3.2.5");
    QCOMPARE(degrees->text(), QString("13.25"));
    name->setText(" Hot Bird ");
    l.field<QPushButton>("BtnValidSat")->click();
    QCOMPARE(l.w->document().db().satellite(1).name(), std::string("Hot Bird"));
    // Positions are stored in tenths, so 13.25 becomes 132 and the last digit is lost. The field
    // is then refilled from the stored value, hence 13.2 on the next line.
    QCOMPARE(l.w->document().db().satellite(1).degrees(), 132);
    QCOMPARE(degrees->text(), QString("13.2"));
    // The lists show it at once, and still after the panel closes.
    QCOMPARE(l.names().value(1), QString("Hot Bird (13.2°E)"));
    l.editor->panel()->closeButton()->click();
    QVERIFY(!l.editor->panel()->isDropped());
    QCOMPARE(l.names().value(1), QString("Hot Bird (13.2°E)"));
}

void SatelliteEditorTest::fieldsFollowTheControlMode() {
    Loaded l;
    QVERIFY(l.editor);
    l.sats->setCurrentRow(1);
    l.editor->mnuEditSatClick();
    // Pairs a control mode with the fields that must be showing in it. Those of the full list
    // below that are not named must be hidden, so mode 7 expects none.
    struct Case {
        int mode;
        QStringList shown;
    } cases[] = {
        {2, {"etoneburstId"}},
        {3, {"ediseqc10Id"}},
        {4, {"ediseqc11Id", "ediseqc11Rep"}},
        {5, {"eSMATV", "ediseqc11Rep", "eifFreq", "eifchannel"}},
        {6, {"ediseqc12Pos"}},
        {7, {}},
    };
    const QStringList all = {"etoneburstId", "ediseqc10Id",  "ediseqc11Id", "eSMATV",
                             "ediseqc11Rep", "ediseqc12Pos", "eifFreq",     "eifchannel"};
    for (const Case& c : cases) {
        // The modes run one after the other in the same panel, so a field left over from the
        // previous mode is caught as well.
        l.field<QComboBox>("econtrolMode0")->setCurrentIndex(c.mode);
        // isHidden() tells whether the field itself was hidden, while isVisible() would also be
        // false for a field whose page or panel is not on screen.
        for (const QString& name : all)
            QVERIFY2(!l.editor->panel()->findChild<QWidget*>(name)->isHidden() ==
                         c.shown.contains(name),
                     qPrintable(QString("%1 in mode %2").arg(name).arg(c.mode)));
    }
    // Tuner 2 has no IF fields; the install type is one value shown on both pages.
    l.field<QComboBox>("econtrolMode1")->setCurrentIndex(5);
    QVERIFY(!l.field<QComboBox>("eSMATV2")->isHidden());
    l.field<QComboBox>("einstallType1")->setCurrentIndex(1);
    QCOMPARE(l.field<QComboBox>("einstallType0")->currentIndex(), 1);
}

void SatelliteEditorTest::addOnceThenValidateIsDisabled() {
    Loaded l;
    QVERIFY(l.editor);
    l.sats->setFocus();
    QTest::keyClick(l.sats, Qt::Key_Insert);
    QVERIFY(l.editor->addMode());
    QVERIFY(!l.editor->panel()->nextButton()->isEnabled());
    QCOMPARE(l.field<QComboBox>("econtrolMode0")->currentText(), QString("CLASSIC"));
    QCOMPARE(l.field<QComboBox>("einstallType0")->currentText(), QString("INDEPENDENT"));
    l.field<QLineEdit>("ename")->setText("Eutelsat 5");
    l.field<QLineEdit>("edegrees")->setText("5");
    l.field<QComboBox>("ewestEastFlag")->setCurrentIndex(1);
    auto* valid = l.field<QPushButton>("BtnValidSat");
    valid->click();
    // The button goes dead after one success, so a second click cannot add the satellite again:
    // three loaded plus one makes four.
    QVERIFY(!valid->isEnabled());
    QCOMPARE(l.w->document().db().satCount(), 4);
    l.editor->closeClick();
    QCOMPARE(l.names().value(3), QString("Eutelsat 5 (5°W)"));
}

void SatelliteEditorTest::deleteAsksTwice() {
    Loaded l;
    QVERIFY(l.editor);
    l.sats->setCurrentRow(1); // Astra
    l.sats->setFocus();
    // Answers are queued before the key press because the questions come up while it is handled.
    // They are used in order: Yes to the first, No to the second.
    l.f.prompter.answer(gui::Answer::Yes);
    l.f.prompter.answer(gui::Answer::No);
    QTest::keyClick(l.sats, Qt::Key_Delete);
    const auto questions = l.f.prompter.asked("question");
    QCOMPARE(questions.size(), 2);
    QVERIFY(questions[0].text.startsWith(l.text("opd1_10") + "\n" + l.text("opd1_12")));
    QVERIFY(questions[1].text.startsWith(l.text("opd1_11") + "\n"));
    QCOMPARE(l.w->document().db().satCount(), 3);

    l.f.prompter.answer(gui::Answer::Yes);
    l.f.prompter.answer(gui::Answer::Yes);
    l.f.trigger("mnuDelSat");
    QCOMPARE(l.w->document().db().satCount(), 2);
    QCOMPARE(l.names(), (QStringList{"Hotbird (13°E)", "Thor (0.8°W)"}));
    // After the deletion the selection falls back to row 0, not to the satellite that moved up
    // into the freed row.
    QCOMPARE(l.sats->currentRow(), 0);
}

void SatelliteEditorTest::movesOnlyInSlotOrder() {
    Loaded l;
    QVERIFY(l.editor);
    l.sats->setCurrentRow(3); // Thor
    l.sats->setFocus();
    QTest::keyClick(l.sats, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(l.names(), (QStringList{"Astra (19.2°E)", "Thor (0.8°W)", "Hotbird (13°E)"}));
    QCOMPARE(l.sats->currentRow(), 2); // the selection follows the satellite
    // Channel 2 was added with Thor. Its satellite reference has to follow the move from slot 2 to
    // 1, otherwise Thor's channel would belong to Hotbird.
    QCOMPARE(l.w->document().db().channel(2).satId(), 1);
    l.f.trigger("mnudownsat");
    QCOMPARE(l.names(), (QStringList{"Astra (19.2°E)", "Hotbird (13°E)", "Thor (0.8°W)"}));

    // Sorted by name: the keys do nothing and the menu entries are disabled.
    l.w->findChild<QComboBox*>("cbSort")->setCurrentIndex(1);
    // These names sort into the same order as their slots, so the row still has a neighbour to
    // swap with and only the sort mode can be what stops the move.
    l.sats->setCurrentRow(2);
    l.sats->setFocus();
    const Database before = l.w->document().db();
    QTest::keyClick(l.sats, Qt::Key_Up, Qt::ControlModifier);
    QVERIFY(l.w->document().db() == before);
    // Emitting the signal by hand lets the menu update its entries without being put on screen.
    // The edit entry staying enabled shows that the menu is not switched off as a whole.
    emit l.w->contextMenus()->popup(gui::Popup::Satellite)->aboutToShow();
    QVERIFY(!l.f.action("mnuupsat")->isEnabled());
    QVERIFY(l.f.action("mnuEditSat")->isEnabled());
}

QTEST_MAIN(SatelliteEditorTest)
#include "satellite_editor_test.moc"
