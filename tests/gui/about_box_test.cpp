// The about box's links and the date line's click, built from [About] Forum and [About] Mail.
#include "window_fixture.h"

#include "shell/about_box.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QUrl>

using namespace teshhd;
using namespace teshhd::test;

namespace {

// Takes the addresses the program asks the desktop to open, instead of a browser.
class OpenedUrls : public QObject {
    Q_OBJECT
  public:
    OpenedUrls() {
        for (const char* scheme : {"http", "https", "mailto", "file", "javascript"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~OpenedUrls() override {
        for (const char* scheme : {"http", "https", "mailto", "file", "javascript"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QStringList urls;

  public slots:
    void open(const QUrl& url) { urls << url.toString(); }
};

} // namespace

class AboutBoxTest : public QObject {
    Q_OBJECT
  private slots:
    void linksFollowTheSettings_data();
    void linksFollowTheSettings();
};

void AboutBoxTest::linksFollowTheSettings_data() {
    QTest::addColumn<QString>("forumSetting");
    QTest::addColumn<QString>("mailSetting");
    QTest::addColumn<QString>("forum"); // the page opened; empty: no forum link
    QTest::addColumn<QString>("mail");  // the mail opened; empty: no mail link
    const struct {
        const char* name;
        const char* forumSetting;
        const char* mailSetting;
        const char* forum;
        const char* mail;
    } cases[] = {
        {"none set", "", "", "", ""},
        {"both set", "https://forum.example.org/board", "maker@example.org",
         "https://forum.example.org/board", "mailto:maker@example.org"},
        {"mail only, with its scheme", "", " mailto:maker@example.org ", "",
         "mailto:maker@example.org"},
        {"forum without a scheme", "forum.example.org", "", "http://forum.example.org", ""},
        // Addresses that are no web page or no mail address give no link at all.
        {"unusable", "javascript:alert(1)", "maker@example.org?cc=x@example.org", "", ""},
        {"a file and a bare name", "file:///etc/passwd", "maker", "", ""},
    };
    for (const auto& c : cases)
        QTest::newRow(c.name) << QString(c.forumSetting) << QString(c.mailSetting)
                              << QString(c.forum) << QString(c.mail);
}

void AboutBoxTest::linksFollowTheSettings() {
    QFETCH(QString, forumSetting);
    QFETCH(QString, mailSetting);
    QFETCH(QString, forum);
    QFETCH(QString, mail);
    OpenedUrls opened;
    WindowFixture f;
    QVERIFY(QDir().mkpath(f.folders.home));
    {
        QSettings s(f.folders.settingsFile, QSettings::IniFormat);
        s.setValue("About/Forum", forumSetting);
        s.setValue("About/Mail", mailSetting);
    }
    gui::MainWindow* w = f.start();
    QVERIFY(w);
    // Starting writes the settings back; the addresses stay as the user wrote them.
    QCOMPARE(f.setting("About/Forum"), forumSetting);
    QCOMPARE(f.setting("About/Mail"), mailSetting);

    f.trigger("menu02");
    auto* box = f.find<gui::AboutBox>("AboutBox");
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    const struct {
        const char* name;
        QString url;
    } links[] = {{"lbForum", forum}, {"lbMail", mail}};
    for (const auto& l : links) {
        auto* label = box->findChild<QLabel*>(l.name);
        QCOMPARE(label != nullptr, !l.url.isEmpty());
        if (!label) continue;
        QVERIFY(label->isVisible());
        opened.urls.clear();
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
        QCOMPARE(opened.urls, QStringList{l.url});
    }
    QVERIFY(box->isVisible()); // a link leaves the box open
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!box->isVisible());

    // The date line opens the forum page; without one it is a plain label.
    auto* dateLine = f.find<QLabel>("lbFX");
    opened.urls.clear();
    QTest::mouseClick(dateLine, Qt::LeftButton, {}, dateLine->rect().center());
    QCOMPARE(opened.urls, forum.isEmpty() ? QStringList() : QStringList{forum});
    QCOMPARE(dateLine->cursor().shape(),
             forum.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
