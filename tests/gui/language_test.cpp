// Language files applied to the window by control name, and the derived captions.
#include "window_fixture.h"

#include "shell/derived_captions.h"
#include "widgets/radio_group.h"

#include <QPushButton>
#include <QTabWidget>

using namespace teshhd;
using namespace teshhd::test;

namespace {

// Joins ready-made elements into one Form1 block, with a UTF-8 byte order mark in front and CRLF
// line ends. Entries go in unescaped, so a caption such as "<< anciens noms" puts raw angle
// brackets inside an attribute, and the loader has to cope with text that a strict XML parser
// rejects.
QByteArray languageFile(const QStringList& entries) {
    QByteArray out = "\xEF\xBB\xBF<Translation>\r\n <Form1>\r\n";
    for (const QString& e : entries)
        out += e.toUtf8() + "\r\n";
    return out + "</Form1>\r\n</Translation>\r\n";
}

} // namespace

// Qt Test runs the private slots one after another as separate tests. No window or widget is
// shared between them, so their order does not matter.
class LanguageTest : public QObject {
    Q_OBJECT
  private slots:
    void builtInEnglishGivesTheDerivedCaptions();
    void languageFileReachesControlsCatalogueAndDerivedCaptions();
    void unusableLanguageFileChangesNothing();
    void derivedTableSkipsMissingTargetsAndKeepsItemListsWhole();
};

void LanguageTest::builtInEnglishGivesTheDerivedCaptions() {
    WindowFixture f;
    QVERIFY(f.start());
    // The classic entries come first and end with their last hint.
    QCOMPARE(i18n::builtInEnglishEntries()[i18n::kClassicEntryCount - 1].control,
             QString("BtnCancelUpd"));
    auto* group = f.find<gui::RadioGroup>("rgimport2");
    QCOMPARE(group->title(), QString(" Import type "));
    const QStringList items = group->items();
    // QCOMPARE leaves the test on a mismatch, so items[2] is not reached with a shorter list.
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[2], QString("Customize (for experimented users)"));
    QCOMPARE(group->itemIndex(), 0);
    QCOMPARE(f.find<QPushButton>("BtnNewOk")->text(), QString("OK"));
    QCOMPARE(f.find<QPushButton>("BtnNewCancel")->text(), QString("Cancel"));
}

void LanguageTest::languageFileReachesControlsCatalogueAndDerivedCaptions() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w);
    const QString path = f.folders.languageDir + "/Test.xml";
    // The entries take different routes: some name a control or action directly, some feed
    // captions of other controls (BtnValidProv ends up on BtnNewOk, opd2_1 on BtnNewCancel), and
    // opd1_0 is a message text. NoSuchControl matches nothing and must not stop the rest.
    writeAll(path, languageFile({
                       R"(<BtnValidProv Caption="D'accord"/>)",
                       R"(<opd2_1 Caption="Annuler"/>)",
                       R"(<rgimport Caption=" Type d'importation "/>)",
                       R"(<opd1_24 Caption="<< anciens noms"/>)",
                       R"(<opd1_25 Caption="noms à jour >>"/>)",
                       R"(<opd1_25_1 Caption="Personnalisé..."/>)",
                       R"(<menu1_1 Caption="<< Ouvrir un fichier ZCL >>"/>)",
                       R"(<menu1_7 Caption="Langue"/>)",
                       R"(<menu00 Caption="Fichiers"/>)",
                       R"(<menu1_2 Hint="Enregistrer le fichier"/>)",
                       R"(<tbc2 Caption=" Chaînes TV "/>)",
                       R"(<opd1_0 Caption="Rien à enregistrer !"/>)",
                       R"(<NoSuchControl Caption="ignored"/>)",
                   }));
    // Moves the selection off the first item, so that the later check for index 0 shows that new
    // item texts reset it.
    f.find<gui::RadioGroup>("rgimport2")->setItemIndex(2);

    // The answer has to be queued before the trigger, because the dialog is asked for while the
    // action runs.
    f.prompter.fileName(path);
    f.action("menu1_7")->trigger();
    const auto dialogs = f.prompter.asked("open");
    QCOMPARE(dialogs.size(), 1);
    QCOMPARE(dialogs[0].title, w->catalogue().text("opd0_8"));
    QCOMPARE(dialogs[0].folder, f.folders.languageDir);
    QCOMPARE(f.prompter.asked("message").size(), 0);

    // Straight by name, angle brackets and all.
    QCOMPARE(f.action("menu1_1")->text(), QString("<< Ouvrir un fichier ZCL >>"));
    QCOMPARE(f.find<QMenu>("menu00")->title(), QString("Fichiers"));
    QCOMPARE(f.action("menu1_2")->toolTip(), QString("Enregistrer le fichier"));
    QTabWidget* pages = f.find<QTabWidget>("pgChan");
    // A tab's caption belongs to the tab widget and not to the page, hence the detour through
    // indexOf.
    QCOMPARE(pages->tabText(pages->indexOf(f.find<QWidget>("tbc2"))), QString(" Chaînes TV "));
    // Through the derived captions.
    QCOMPARE(f.find<QPushButton>("BtnNewOk")->text(), QString("D'accord"));
    QCOMPARE(f.find<QPushButton>("BtnNewCancel")->text(), QString("Annuler"));
    auto* group = f.find<gui::RadioGroup>("rgimport2");
    QCOMPARE(group->title(), QString(" Type d'importation "));
    QCOMPARE(group->items(), QStringList({"<< anciens noms", "noms à jour >>", "Personnalisé..."}));
    QCOMPARE(group->itemIndex(), 0);
    // The file gives "Langue" for this action, yet it must still read "Language".
    QCOMPARE(f.action("menu1_7")->text(), QString("Language"));
    // Messages come from the catalogue, which the file reached too.
    f.action("menu1_2")->trigger();
    QCOMPARE(f.prompter.asked("message").size(), 1);
    QCOMPARE(f.prompter.asked("message")[0].text, QString("Rien à enregistrer !"));
    // The file is remembered.
    QCOMPARE(w->settings().lang, path);
    QCOMPARE(f.setting("Section/Lang"), path);

    // The next start applies it again.
    w = f.start();
    QCOMPARE(f.action("menu1_1")->text(), QString("<< Ouvrir un fichier ZCL >>"));
    QCOMPARE(f.find<QPushButton>("BtnNewOk")->text(), QString("D'accord"));
}

void LanguageTest::unusableLanguageFileChangesNothing() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w);
    const QString before = f.action("menu1_1")->text();
    const QString lang = f.setting("Section/Lang");
    const QString broken = f.folders.languageDir + "/Broken.xml";
    // The entry itself is well formed and names a real action, but the Translation element around
    // it is absent. If the loader applied what it could, menu1_1 would read "Broken".
    writeAll(broken, "<Form1>\r\n<menu1_1 Caption=\"Broken\"/>\r\n</Form1>\r\n");

    f.prompter.fileName(broken);
    f.action("menu1_7")->trigger();
    const auto boxes = f.prompter.asked("message");
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].kind, gui::BoxKind::Warning);
    QVERIFY(boxes[0].text.contains(broken));
    QCOMPARE(f.action("menu1_1")->text(), before);
    QCOMPARE(f.setting("Section/Lang"), lang);
    QCOMPARE(w->settings().lang, lang);

    // A cancelled dialog changes nothing either.
    f.prompter.clear();
    f.action("menu1_7")->trigger();
    QCOMPARE(f.prompter.asked("message").size(), 0);
    QCOMPARE(f.setting("Section/Lang"), lang);
}

void LanguageTest::derivedTableSkipsMissingTargetsAndKeepsItemListsWhole() {
    // Calls showAdditif on a bare widget tree without a window. The root owns the button and the
    // group and deletes them with itself.
    QWidget root;
    auto* ok = new QPushButton("old", &root);
    ok->setObjectName("BtnNewOk");
    auto* group = new gui::RadioGroup("rgimport2", "title", {"a", "b", "c"}, &root);
    group->setItemIndex(1);
    const QHash<QString, QString> known = {{"BtnValidProv", "Go"}, {"opd1_24", "x"}};
    const int changed = gui::showAdditif(&root, [&](const QString& name) -> std::optional<QString> {
        if (known.contains(name)) return known.value(name);
        return std::nullopt;
    });
    // Only the button counts as changed: one known item text out of three does not touch the
    // group.
    QCOMPARE(changed, 1);
    QCOMPARE(ok->text(), QString("Go"));
    // Two of three item texts unknown: the items stay as they are.
    QCOMPARE(group->items(), QStringList({"a", "b", "c"}));
    QCOMPARE(group->itemIndex(), 1);
}

QTEST_MAIN(LanguageTest)
#include "language_test.moc"
