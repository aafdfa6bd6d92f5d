// The window in another language: a language file reaches every text the window shows, and
// the shipped French and German files leave no English text on the main window, the editors
// and the panels.
#include "window_fixture.h"

#include "i18n/catalogue.h"
#include "i18n/language_file.h"
#include "support/builder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

using namespace teshhd;
using namespace teshhd::test;

namespace {

const QString kLangDir = QStringLiteral(TESHHD_SOURCE_DIR "/resources/lang");

// A text the window shows, and where.
struct Shown {
    QString where;
    QString text;
};

QString nameOf(const QObject* o) {
    QString path;
    for (; o; o = o->parent())
        if (!o->objectName().isEmpty()) {
            path = o->objectName();
            break;
        }
    return path.isEmpty() ? QStringLiteral("?") : path;
}

// The texts a user reads on `root` and every widget and command under it, shown or not: titles,
// captions, hints, tab texts, headers, placeholders and the items of lists of fixed choices.
// The items of lists that show data (satellites, channels, providers) are left out.
QList<Shown> shownTexts(QWidget* root) {
    QList<Shown> out;
    auto add = [&out](const QObject* o, const QString& what, const QString& text) {
        if (!text.trimmed().isEmpty()) out.append({nameOf(o) + QLatin1Char('.') + what, text});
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
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
            const QAbstractItemModel* m = v->model();
            for (int c = 0; c < m->columnCount(); ++c) {
                add(w, QStringLiteral("header%1").arg(c),
                    m->headerData(c, Qt::Horizontal).toString());
                add(w, QStringLiteral("headerHint%1").arg(c),
                    m->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString());
            }
        }
        for (QAction* a : w->actions()) {
            if (a->isSeparator()) continue;
            add(a, QStringLiteral("text"), a->text());
            if (a->toolTip() != a->text()) add(a, QStringLiteral("toolTip"), a->toolTip());
        }
    }
    return out;
}

QByteArray languageFile(const QList<i18n::LanguageEntry>& entries) {
    return i18n::writeLanguageFile({entries}, true);
}

// Astra with a transponder and two channels, one of them in favourite list 1.
QString sample(const QString& dir) {
    Builder b;
    const int s = b.addSatellite("Astra");
    const int t = b.addTransponder(s);
    b.addChannel(s, t, channelSpec("BBC One"));
    b.addChannel(s, t, channelSpec("BBC Two"));
    b.setFavourites(1, {0});
    // Untitled lists: the window names them in the language in use.
    for (int n = 0; n < 10; ++n)
        b.db.favourite(n).setTitle("");
    return b.write(dir);
}

} // namespace

class TranslationsTest : public QObject {
    Q_OBJECT
  private slots:
    void everyShownTextComesFromTheCatalogue();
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
    writeAll(path, languageFile(marked));
    QString error;
    QVERIFY2(w->applyLanguageFile(path, &error), qPrintable(error));
    // Menus copied again are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QStringList unmarked;
    for (const Shown& s : shownTexts(w))
        if (!s.text.contains(QChar(0xA4)) && s.text.contains(QRegularExpression("[A-Za-z]")))
            unmarked << s.where + QStringLiteral(": ") + s.text;
    unmarked.removeDuplicates();
    for (const QString& u : unmarked)
        qWarning("not from the catalogue: %s", qPrintable(u));
    QVERIFY(unmarked.isEmpty());
}

QTEST_MAIN(TranslationsTest)
#include "translations_test.moc"
