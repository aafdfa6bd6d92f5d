// The window in another language: a language file reaches every text the window shows, the
// shipped French and German files are put into the language folder at the first start, and
// applied they leave no English text on the main window, the editors and the panels.
#include "window_fixture.h"

#include "i18n/catalogue.h"
#include "i18n/language_file.h"
#include "lists/channel_list_model.h"
#include "lists/list_views.h"
#include "lists/main_panel.h"
#include "lists/selection.h"
#include "shell/panel_host.h"
#include "support/builder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>

using namespace teshhd;
using namespace teshhd::test;

namespace {

const QString kLangDir = QStringLiteral(TESHHD_SOURCE_DIR "/resources/lang");

// A text the window shows, and where ("control.what", the control being the nearest object
// with a name).
struct Shown {
    QString control;
    QString where;
    QString text;
};

QString nameOf(const QObject* o) {
    for (; o; o = o->parent())
        if (!o->objectName().isEmpty()) return o->objectName();
    return QStringLiteral("?");
}

// Texts that are no language file's business, by the control that shows them.
bool fixedLiteral(const QString& control) {
    static const QStringList fixed = {
        // The product's banner and date line, the about box's product name and release.
        "fx1", "lbFX", "ProductName", "Comments", "Version",
        // Tools > Language keeps its caption whatever the file says.
        "menu1_7",
        // Its text marks the state only: the button shows an arrow.
        "BtnColl",
        // The printed table's column names, as the printout and the exports have them.
        "listExtra",
        // The receiver's service types and settings by their own names, language codes.
        "rgType", "econtrolMode0", "econtrolMode1", "einstallType0", "einstallType1", "emotorMode0",
        "emotorMode1", "cbfec", "cbpol", "cbmodulation", "elangformat", "elangformat1",
        // Hidden pickers, never shown; data: recent files, providers, transponders.
        "cbsat", "cbsat3120", "cbtp", "mnuRecent", "cbProv", "ecbTp"};
    // The CA systems by their own names.
    static const QRegularExpression cas(QStringLiteral("^cas\\d+$"));
    return fixed.contains(control) || cas.match(control).hasMatch();
}

// The texts a user reads on `root` and every widget and command under it, shown or not: titles,
// captions, hints, tab texts, headers, placeholders and the items of lists of fixed choices.
// List and tree items (satellites, channels) are data and left out.
QList<Shown> shownTexts(QWidget* root) {
    QList<Shown> out;
    auto add = [&out](const QObject* o, const QString& what, const QString& text) {
        if (text.trimmed().isEmpty()) return;
        const QString control = nameOf(o);
        if (!fixedLiteral(control)) out.append({control, control + QLatin1Char('.') + what, text});
    };
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (w->isWindow()) add(w, QStringLiteral("windowTitle"), w->windowTitle());
        add(w, QStringLiteral("toolTip"), w->toolTip());
        if (auto* l = qobject_cast<QLabel*>(w)) add(w, QStringLiteral("text"), l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) add(w, QStringLiteral("text"), b->text());
        if (auto* g = qobject_cast<QGroupBox*>(w)) add(w, QStringLiteral("title"), g->title());
        if (auto* m = qobject_cast<QMenu*>(w)) add(w, QStringLiteral("title"), m->title());
        if (auto* e = qobject_cast<QLineEdit*>(w))
            add(w, QStringLiteral("placeholder"), e->placeholderText());
        if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i) {
                add(w, QStringLiteral("tab%1").arg(i), t->tabText(i));
                add(w, QStringLiteral("tabHint%1").arg(i), t->tabToolTip(i));
            }
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                add(w, QStringLiteral("item%1").arg(i), c->itemText(i));
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model())
            for (int c = 0; c < v->model()->columnCount(); ++c) {
                add(w, QStringLiteral("header%1").arg(c),
                    v->model()->headerData(c, Qt::Horizontal).toString());
                add(w, QStringLiteral("headerHint%1").arg(c),
                    v->model()->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString());
            }
        for (QAction* a : w->actions()) {
            if (a->isSeparator()) continue;
            add(a, QStringLiteral("text"), a->text());
            if (a->toolTip() != a->text().remove(QLatin1Char('&')))
                add(a, QStringLiteral("toolTip"), a->toolTip());
        }
    }
    return out;
}

// Astra with a transponder and two channels of the provider BBC, one of them in favourite
// list 1; the lists have no titles, so the window names them.
QString sample(const QString& dir) {
    Builder b;
    const int s = b.addSatellite("Astra");
    const int t = b.addTransponder(s);
    for (const char* name : {"BBC One", "BBC Two"}) {
        ChannelSpec ch = channelSpec(name);
        ch.provider = "BBC";
        b.addChannel(s, t, ch);
    }
    b.setFavourites(1, {0});
    for (int n = 0; n < 10; ++n)
        b.db.favourite(n).setTitle("");
    return b.write(dir);
}

// The editors and panels with the texts they only get when they open: the satellite, the
// transponder and the channel editor, and the optimise-and-verify panel.
void openEditorsAndPanels(WindowFixture& f, gui::MainWindow* w) {
    w->listViews()->satelliteList()->setCurrentRow(1);
    f.trigger("mnuEditSat");
    w->mainPanel()->modeButtons()->button(3)->click();
    w->listViews()->transponderList()->setCurrentRow(0);
    f.trigger("mnuEditTp");
    w->sources()->setSource(kMainListView);
    w->sources()->selectRows(kMainListView, {0});
    f.trigger("mnuEditChan");
    f.trigger("menu1_6");
    w->panelHost()->reject();
    // Copies of menus made again along the way are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool applyThroughTheLanguageCommand(WindowFixture& f, const QString& path) {
    f.prompter.fileName(path);
    f.trigger("menu1_7");
    return f.prompter.asked("message").isEmpty() && f.window->settings().lang == path;
}

} // namespace

class TranslationsTest : public QObject {
    Q_OBJECT
  private slots:
    void everyShownTextComesFromTheCatalogue();
    void shippedFilesArePutInTheLanguageFolderOnce();
    void shippedFileLeavesNoEnglishText_data();
    void shippedFileLeavesNoEnglishText();
    void anotherFileTakesTheTextsBack();
};

// A language file that marks every text: whatever the window shows without the mark does not
// come from the catalogue.
void TranslationsTest::everyShownTextComesFromTheCatalogue() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w && w->openFile(sample(f.dir.path())));
    QList<i18n::LanguageEntry> marked = i18n::builtInEnglishEntries();
    for (i18n::LanguageEntry& e : marked)
        e.text = QStringLiteral("\u00A4") + e.text;
    const QString path = f.folders.languageDir + "/Marked.xml";
    writeAll(path, i18n::writeLanguageFile({marked}, true));
    QVERIFY(applyThroughTheLanguageCommand(f, path));
    openEditorsAndPanels(f, w);

    const QRegularExpression letters(QStringLiteral("[A-Za-z]"));
    QStringList unmarked;
    for (const Shown& s : shownTexts(w))
        if (!s.text.contains(QChar(0xA4)) && s.text.contains(letters))
            unmarked << s.where + QStringLiteral(": ") + s.text;
    unmarked.removeDuplicates();
    QVERIFY2(unmarked.isEmpty(), qPrintable(unmarked.join(QLatin1Char('\n'))));
    // The editors showed what they only show when open.
    QVERIFY(f.find<QLabel>("lbx1")->text().startsWith(QChar(0xA4)));
    QVERIFY(f.find<QLabel>("lbx4")->text().startsWith(QChar(0xA4)));
}

void TranslationsTest::shippedFilesArePutInTheLanguageFolderOnce() {
    WindowFixture f;
    QVERIFY(f.start());
    const QString french = f.folders.languageDir + "/French.xml";
    const QString german = f.folders.languageDir + "/German.xml";
    QCOMPARE(readAll(french), readAll(kLangDir + "/French.xml"));
    QCOMPARE(readAll(german), readAll(kLangDir + "/German.xml"));
    // The first start still speaks English and remembers English.xml.
    QCOMPARE(f.setting("Section/Lang"), f.folders.languageDir + "/English.xml");
    QCOMPARE(f.action("menu1_1")->text(), QString("Open ZCL File"));

    // A user's own French.xml stays as it is; a missing German.xml comes back.
    const QByteArray own = "<Translation>\r\n<Form1>\r\n<menu1_1 Caption=\"Ouvrir\"/>\r\n"
                           "</Form1>\r\n</Translation>\r\n";
    writeAll(french, own);
    QVERIFY(QFile::remove(german));
    QVERIFY(f.start());
    QCOMPARE(readAll(french), own);
    QCOMPARE(readAll(german), readAll(kLangDir + "/German.xml"));
    QCOMPARE(f.prompter.asked().size(), 0);

    // Settings that name a shipped file the folder lacks yet: the first start speaks it.
    WindowFixture g;
    QVERIFY(g.folders.prepare());
    g.writeSettings(g.folders.languageDir + "/German.xml", "#1");
    QVERIFY(g.start());
    QCOMPARE(g.setting("Section/Lang"), g.folders.languageDir + "/German.xml");
    QCOMPARE(g.action("menu1_1")->text(), QString("ZCL-Datei öffnen"));
}

void TranslationsTest::shippedFileLeavesNoEnglishText_data() {
    QTest::addColumn<QString>("name");
    // The texts the language writes as English does: names, units and loanwords.
    QTest::addColumn<QStringList>("shared");
    const QStringList both = {"OK",          "TV",     "Radio",    "FEC",        "POL",
                              "Information", "10610",  "Position", "Modulation", "Port Toneburst",
                              "Tuner 1",     "Tuner 2"};
    QTest::newRow("French") << QStringLiteral("French.xml")
                            << both + QStringList{"Satellite", "Satellites", "Options",
                                                  "Type",      "Favoris",    "%1 satellite(s)"};
    QTest::newRow("German") << QStringLiteral("German.xml")
                            << both + QStringList{"Name", "Transponder", "West", "Fav %1:  [%2]"};
}

// A shown text that is an English text (other than one the language shares), or holds a
// longer one, is English left over: in the file or in the window.
void TranslationsTest::shippedFileLeavesNoEnglishText() {
    QFETCH(QString, name);
    QFETCH(QStringList, shared);
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w && w->openFile(sample(f.dir.path())));
    const QString path = f.folders.languageDir + QLatin1Char('/') + name;
    QString error;
    const std::optional<i18n::LanguageFile> file = i18n::readLanguageFile(path, &error);
    QVERIFY2(file, qPrintable(error));
    QVERIFY(applyThroughTheLanguageCommand(f, path));
    openEditorsAndPanels(f, w);

    QHash<QString, QString> translated;
    for (const i18n::LanguageEntry& e : file->entries)
        translated.insert(e.control + QLatin1Char(' ') + e.property, e.text);
    QSet<QString> english, longEnglish;
    for (const i18n::LanguageEntry& e : i18n::builtInEnglishEntries()) {
        const QString text = e.text.trimmed();
        if (shared.contains(text)) continue;
        english.insert(text);
        if (text.size() >= 16) longEnglish.insert(text);
    }
    QStringList left;
    for (const i18n::LanguageEntry& e : file->entries)
        if (english.contains(e.text.trimmed()))
            left << name + QStringLiteral(": ") + e.control + QLatin1Char(' ') + e.property +
                        QStringLiteral(": ") + e.text;
    for (const Shown& s : shownTexts(w)) {
        const QString text = s.text.trimmed();
        bool found = english.contains(text);
        for (auto it = longEnglish.cbegin(); !found && it != longEnglish.cend(); ++it)
            found = text.contains(*it);
        if (found) left << s.where + QStringLiteral(": ") + s.text;
    }
    left.removeDuplicates();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('\n'))));

    // Texts set when a panel opens follow the file too: the verify panel's preview button.
    const auto* preview = f.find<QPushButton>("BtnPreviewVer");
    QCOMPARE(preview->text(), translated.value("BtnPreviewVer Caption"));
    // And the boxes: the exit question in the file's words.
    f.prompter.answer(gui::Answer::No);
    w->close();
    const auto questions = f.prompter.asked("question");
    QCOMPARE(questions.size(), 1);
    QVERIFY(questions[0].text.endsWith(translated.value("msgExit Caption")));
    QVERIFY(w->isVisible());
}

// Texts set by the window (not by a control's name) follow the next file as well.
void TranslationsTest::anotherFileTakesTheTextsBack() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w && w->openFile(sample(f.dir.path())));
    auto* sort = f.find<QComboBox>("cbSort");
    QVERIFY(applyThroughTheLanguageCommand(f, f.folders.languageDir + "/German.xml"));
    QCOMPARE(sort->itemText(0), QString("Standardsortierung"));
    QCOMPARE(f.find<QLabel>("lbSatHeader")->text(), QString("1 Satellit(en)"));
    QCOMPARE(w->listViews()->satelliteList()->item(0)->text(), QString("<Alle Satelliten>"));
    const auto groupTitle = [w] {
        const QAbstractItemModel* model = w->listViews()->model();
        return model->data(model->index(0, gui::ChannelListModel::kGroupColumn)).toString();
    };
    QCOMPARE(groupTitle(), QString("Gesamtliste - Alle Satelliten (2)"));
    QVERIFY(applyThroughTheLanguageCommand(f, f.folders.languageDir + "/English.xml"));
    QCOMPARE(groupTitle(), QString("Global list - All satellites (2)"));
    QCOMPARE(sort->itemText(0), QString("Sort by default"));
    QCOMPARE(f.find<QLabel>("lbSatHeader")->text(), QString("1 satellite(s)"));
    QCOMPARE(w->listViews()->satelliteList()->item(0)->text(), QString("<All Satellites>"));
    QCOMPARE(w->listViews()->model()->headerData(4, Qt::Horizontal).toString(), QString("Name"));
}

QTEST_MAIN(TranslationsTest)
#include "translations_test.moc"
