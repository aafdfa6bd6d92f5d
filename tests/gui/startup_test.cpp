// Start-up: folders, settings file, built-in language file, skins and the exit question.
#include "window_fixture.h"

#include "shell/about_box.h"
#include "shell/app_settings.h"
#include "shell/skins.h"
#include "support/builder.h"
#include "support/small_filesystem.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

using namespace teshhd;
using namespace teshhd::test;

class StartupTest : public QObject {
    Q_OBJECT
  private slots:
    void firstStartCreatesFoldersLanguageFileAndSettings();
    void deletedLanguageFileFallsBackToEnglish();
    void skinSettingIsReadWrittenAndSurvivesRestart();
    void skinValuesAreMatchedByTheirNumber();
    void unusableProgramFolderIsRefused();
    void installedOrUnwritableProgramKeepsItsFoldersInTheUsersDataFolder();
    void unwritableSettingsFileWarnsAndGoesOn();
    void exitQuestionDecidesWhetherTheWindowCloses();
    void aboutBoxClosesOnEscapeAndOnItsPicture();
};

// A start with nothing on disk has to create the folders, the language file and the settings
// without asking a single question.
void StartupTest::firstStartCreatesFoldersLanguageFileAndSettings() {
    WindowFixture f;
    // Proves that the fixture has not made the folder already, so what is found below was created
    // by the start itself.
    QVERIFY(!QDir(f.folders.home).exists());
    gui::MainWindow* w = f.start();
    QVERIFY(w);
    QVERIFY(QDir(f.folders.home + "/LanguageHD").exists());
    QVERIFY(QDir(f.folders.home + "/SourceHD").exists());
    QCOMPARE(f.prompter.asked().size(), 0);

    QCOMPARE(w->windowTitle(), QString("DRAV TESH HD v4.08"));
    QCOMPARE(f.find<QLabel>("fx1")->text(), QString("DRAV ZEROZ HD Channel Editor v4.08"));
    QVERIFY(f.find<QLabel>("fx1")->isVisible());
    // The month name is English whatever language the machine uses, so the expected text is built
    // with an English locale and not the default one.
    const QString today =
        QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("dd MMM yyyy"));
    QCOMPARE(f.find<QLabel>("lbFX")->text(),
             "DRAV Vantor ZAr00 compatible -  v4.08 - Today is " + today);

    // Both keys are in the file as soon as the window has been shown.
    const QString english = f.folders.languageDir + "/English.xml";
    QCOMPARE(f.setting("Section/Lang"), english);
    QCOMPARE(f.setting("Skin/Skin"), QString("#1"));
    QCOMPARE(w->skin(), 1);
    QVERIFY(f.action("mnuskin1")->isChecked());
    QVERIFY(!f.action("mnuskin2")->isChecked());

    QVERIFY(QFile::exists(english));
    // The file is checked twice: against the built-in text as it stands, then by reading it back,
    // so that file and reader are shown to agree on the entries.
    QCOMPARE(readAll(english), i18n::builtInEnglishFile());
    QString error;
    std::optional<i18n::LanguageFile> file = i18n::readLanguageFile(english, &error);
    QVERIFY2(file, qPrintable(error));
    QCOMPARE(file->entries, i18n::builtInEnglishEntries());
    // English texts that differ from the window's own captions are applied.
    QCOMPARE(f.action("menu1_6")->text(), QString("Optimize and Verify all data"));
    QCOMPARE(f.action("mnuHexDec")->text(), QString("Display data in decimal value"));
    QCOMPARE(f.action("menu1_7")->text(), QString("Language"));
    QCOMPARE(w->catalogue().text("opd1_0"), QString("No file or data loaded ! Could not save..."));
}

void StartupTest::deletedLanguageFileFallsBackToEnglish() {
    WindowFixture f;
    // The folders must exist before the window does, as a language file and a settings file are
    // put in place for the start to find.
    QVERIFY(f.folders.prepare());
    const QString gone = f.folders.languageDir + "/Deleted.xml";
    writeAll(gone, "<Translation>\r\n");
    f.writeSettings(gone, "#1");
    // Removing the file after the settings name it leaves a setting that points to nothing.
    QFile::remove(gone);

    QVERIFY(f.start());
    const QString english = f.folders.languageDir + "/English.xml";
    // The dead path is replaced in the settings, not just ignored for this run, and no message
    // tells the user.
    QCOMPARE(f.setting("Section/Lang"), english);
    QCOMPARE(readAll(english), i18n::builtInEnglishFile());
    QCOMPARE(f.prompter.asked().size(), 0);
}

void StartupTest::skinSettingIsReadWrittenAndSurvivesRestart() {
    WindowFixture f;
    QVERIFY(f.folders.prepare());
    // The tag counts wherever it stands in the value. It is written back in its plain form, so
    // xx#2xx becomes #2.
    f.writeSettings(QString(), "xx#2xx");
    gui::MainWindow* w = f.start();
    QVERIFY(w);
    QCOMPARE(w->skin(), 2);
    QVERIFY(f.action("mnuskin2")->isChecked());
    QVERIFY(!f.action("mnuskin1")->isChecked());
    QCOMPARE(f.setting("Skin/Skin"), QString("#2"));
    // Kept to compare with: skin 2 must give the same window colour after the restart, and skin 3
    // a different one.
    const QColor dark = qApp->palette().color(QPalette::Window);

    w = f.start(); // restart
    QCOMPARE(w->skin(), 2);
    QVERIFY(f.action("mnuskin2")->isChecked());
    QCOMPARE(qApp->palette().color(QPalette::Window), dark);

    // Choosing a skin from the menu stores it at once; the themes differ visibly.
    f.action("mnuskin3")->trigger();
    QCOMPARE(w->skin(), 3);
    QVERIFY(f.action("mnuskin3")->isChecked());
    QVERIFY(!f.action("mnuskin2")->isChecked());
    QCOMPARE(f.setting("Skin/Skin"), QString("#3"));
    QVERIFY(qApp->palette().color(QPalette::Window) != dark);
    const QString sheet3 = qApp->styleSheet();
    f.action("mnuskin1")->trigger();
    // An empty sheet would also differ from that of skin 3, so it is ruled out first.
    QVERIFY(!qApp->styleSheet().isEmpty());
    QVERIFY(qApp->styleSheet() != sheet3);

    // Any other tag changes nothing.
    w->mnuskinClick(7);
    // Tag 7 stands for no skin, so both the running skin and the stored one keep the 1 set just
    // before.
    QCOMPARE(w->skin(), 1);
    QCOMPARE(f.setting("Skin/Skin"), QString("#1"));
}

void StartupTest::skinValuesAreMatchedByTheirNumber() {
    // The search goes by the tag and not by the whole text, so the long display name works as
    // well. Values without #2 or #3 end up as skin 1.
    QCOMPARE(gui::skinFromSetting("TESH HD Skin #3"), 3);
    QCOMPARE(gui::skinFromSetting("#2#3"), 3); // "#3" is tested first
    QCOMPARE(gui::skinFromSetting("#2"), 2);
    QCOMPARE(gui::skinFromSetting(""), 1);
    QCOMPARE(gui::skinFromSetting("#4"), 1);
    QCOMPARE(gui::skinName(2), QString("TESH HD Skin #2"));
}

void StartupTest::unusableProgramFolderIsRefused() {
    QTemporaryDir dir;
    const QString file = dir.path() + "/plain-file";
    writeAll(file, "x");
    // No folder can be made below a plain file, whatever the user's permissions, so this fails for
    // root too.
    QVERIFY(!gui::ProgramFolders::portable(file + "/home").prepare());
    // Here the home path itself exists but is a file, so prepare() must not be content with
    // finding something there.
    QVERIFY(!gui::ProgramFolders::portable(file).prepare());
}

// forProgram() chooses between the program's own folder and the user's data folder. Shared files
// beside bin, or a program folder that cannot be written, lead to the user's folder, unless none
// is known.
void StartupTest::installedOrUnwritableProgramKeepsItsFoldersInTheUsersDataFolder() {
    QTemporaryDir dir;
    const QString user = dir.path() + "/user/.local/share/teshhd";
    const QString config = dir.path() + "/user/.config/teshhd";
    QVERIFY(QDir().mkpath(dir.path() + "/build/bin"));
    QVERIFY(QDir().mkpath(dir.path() + "/usr/bin"));
    // This folder is what marks usr/bin as installed; the build and copy trees get none, so they
    // count as portable.
    QVERIFY(QDir().mkpath(dir.path() + "/usr/share/teshhd/LanguageHD"));
    QVERIFY(QDir().mkpath(dir.path() + "/copy/bin"));

    // One program location with the home folder expected for it; name is what a failed check
    // prints.
    struct Case {
        const char* name;
        QString programDir;
        QString home;
    };
    const Case cases[] = {
        {"build tree", dir.path() + "/build/bin", dir.path() + "/build/bin"},
        {"installed prefix", dir.path() + "/usr/bin", user},
        {"installed prefix, path not clean", dir.path() + "/usr/share/../bin", user},
        // A bin/ folder without the shared files beside it is a copy of the program.
        {"portable copy in a bin folder", dir.path() + "/copy/bin", dir.path() + "/copy/bin"},
        // Without a data folder (no home folder known) the program folder is all there is.
        {"no user folder", dir.path() + "/usr/bin", dir.path() + "/usr/bin"},
    };
    for (const Case& c : cases) {
        const QString userDir = QString(c.name) == "no user folder" ? QString() : user;
        const gui::ProgramFolders f =
            gui::ProgramFolders::forProgram(c.programDir, userDir, config);
        QVERIFY2(f.home == c.home, c.name);
        QVERIFY2(f.languageDir == c.home + "/LanguageHD", c.name);
        QVERIFY2(f.sourceDir == c.home + "/SourceHD", c.name);
        // The settings file stays in the configuration folder in each case; only the language and
        // source folders follow home.
        QVERIFY2(f.settingsFile == config + "/TeshHD408.ini", c.name);
    }
    // The installed copy's folders are made on first use.
    QVERIFY(gui::ProgramFolders::forProgram(dir.path() + "/usr/bin", user, config).prepare());
    // Nothing below the user folder existed so far, so prepare() has to create the parents as
    // well.
    QVERIFY(QDir(user + "/LanguageHD").exists());
    QVERIFY(QDir(user + "/SourceHD").exists());

    // A start without --home from this build tree keeps the portable behaviour.
    const gui::ProgramFolders standard = gui::ProgramFolders::standard();
    QCOMPARE(standard.home, QDir::cleanPath(QCoreApplication::applicationDirPath()));
    QCOMPARE(standard.settingsFile,
             QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                 "/TeshHD408.ini");

    // A program folder that refuses new files: a read-only file system (for root, whom
    // permissions do not stop) or a folder without write permission.
    test::SmallFileSystem small(1 << 20);
    QString locked = dir.path() + "/locked/bin";
    if (small.mounted()) {
        locked = small.filePath("bin");
        // The folder has to be made first, since nothing can be created after the remount as
        // read-only.
        QVERIFY(QDir().mkpath(locked));
        QCOMPARE(QProcess::execute("mount", {"-o", "remount,ro", small.path()}), 0);
    } else {
        QVERIFY(QDir().mkpath(locked));
        QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    }
    // Finds out whether this user is really stopped. If prepare() succeeds all the same, the case
    // cannot be tested and is skipped below.
    const bool refused = !gui::ProgramFolders::portable(locked).prepare();
    // Has to run while the folder is still locked, as the choice of home depends on whether it can
    // be written.
    const gui::ProgramFolders f = gui::ProgramFolders::forProgram(locked, user, config);
    // Write permission comes back before the skip and the comparison, since both can leave the
    // function with the folder still locked.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!refused) QSKIP("permissions do not stop this user");
    QCOMPARE(f.home, user);
}

void StartupTest::unwritableSettingsFileWarnsAndGoesOn() {
    WindowFixture f;
    QVERIFY(f.folders.prepare());
    // A folder where the settings file should be: it can be neither read nor written.
    QVERIFY(QDir().mkpath(f.folders.settingsFile));
    gui::MainWindow* w = f.start();
    QVERIFY(w);
    const auto messages = f.prompter.asked("message");
    // Reading and writing both fail, yet the user gets one warning and not two.
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].kind, gui::BoxKind::Warning);
    QCOMPARE(messages[0].text,
             QString("<Unable to read/write to teshHD408.ini>\r\n\r\nTry to run this application "
                     "in Administrator Mode\r\nEssayez d'exécuter cette application en mode "
                     "administrateur\r\n"));
    QCOMPARE(w->skin(), 1);
    QVERIFY(w->isVisible());
}

void StartupTest::exitQuestionDecidesWhetherTheWindowCloses() {
    WindowFixture f;
    gui::MainWindow* w = f.start();
    QVERIFY(w);
    // The answer is queued first, because the question is asked and answered inside trigger().
    f.prompter.answer(gui::Answer::No);
    f.trigger("menu1_5");
    QVERIFY(w->isVisible());
    auto questions = f.prompter.asked("question");
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions[0].title, QString("DRAV ZEROZ HD Channel Editor v4.08"));
    QVERIFY(questions[0].text.contains("TESH HD v4.08"));

    // Dismissing the box is not a Yes.
    QVERIFY(!w->close());
    // No answer was queued for this second question, which stands for a dismissed box.
    QVERIFY(w->isVisible());

    // While the optimise pass runs, closing is refused without a word.
    Builder b;
    const int s = b.addSatellite("Astra");
    b.addChannel(s, b.addTransponder(s), channelSpec("BBC One"));
    QVERIFY(w->openFile(b.write(f.dir.path())));
    f.trigger("menu1_6");
    // Starts as true so that the check below also fails if the lambda did not run during the pass.
    bool closedDuringPass = true;
    // A zero timer fires when events are next processed. The close attempt therefore falls into
    // the pass only if the pass lets events through before click() returns, and the test requires
    // that.
    QTimer::singleShot(0, w, [&] { closedDuringPass = w->close(); });
    f.find<QPushButton>("BtnValidVer")->click();
    QVERIFY(!closedDuringPass);
    // The No and the dismissed box make two; the close refused during the pass must not add a
    // third.
    QCOMPARE(f.prompter.asked("question").size(), 2);
    f.find<QPushButton>("BtnCancelVer")->click();

    // Yes writes the settings and closes.
    QFile::remove(f.folders.settingsFile);
    // The settings file has just been deleted, so finding both keys afterwards proves that closing
    // wrote them.
    f.prompter.answer(gui::Answer::Yes);
    QVERIFY(w->close());
    QVERIFY(!w->isVisible());
    QCOMPARE(f.setting("Skin/Skin"), QString("#1"));
    QCOMPARE(f.setting("Section/Lang"), f.folders.languageDir + "/English.xml");
}

void StartupTest::aboutBoxClosesOnEscapeAndOnItsPicture() {
    WindowFixture f;
    QVERIFY(f.start());
    f.trigger("menu02");
    auto* about = f.find<gui::AboutBox>("AboutBox");
    QVERIFY(about);
    QVERIFY(about->isVisible());
    // The box is modal but opening it does not block: trigger() has returned while it is visible,
    // which is why the test can go on to press Escape.
    QVERIFY(about->isModal());
    QCOMPARE(about->windowTitle(), QString("About TESH HD v4.08"));
    QTest::keyClick(about, Qt::Key_Escape);
    QVERIFY(!about->isVisible());

    f.trigger("menu02");
    // The same pointer is used for the second opening, so closing must hide the box and not delete
    // it.
    QVERIFY(about->isVisible());
    QTest::mouseClick(about->findChild<gui::AboutPicture*>(), Qt::LeftButton);
    QVERIFY(!about->isVisible());
}

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
