/*
 * Builds the main window and ties the open document to its menus, lists, panels and settings.
 * Construction creates the widgets and reads the settings, while the language waits for the first
 * show. A document arrives through openFile or newFileChosen, and both end in bringUp, which
 * switches from the banner to the lists. Later changes go through the command runner, which calls
 * back to refresh the views, the title and the undo entries. Whatever would replace or drop the
 * document asks confirmDiscard first, and changes to the settings are written as they happen.
 */
#include "shell/main_window.h"

#include "builder/language_builder_window.h"
#include "document/file_commands.h"
#include "editors/satellite_editor.h"
#include "editors/transponder_editor.h"
#include "lists/channel_commands.h"
#include "lists/channel_order.h"
#include "lists/list_views.h"
#include "lists/main_panel.h"
#include "menus/context_menus.h"
#include "panels/compare_commands.h"
#include "panels/extras_panel.h"
#include "panels/import_wizard.h"
#include "panels/new_file_panel.h"
#include "panels/u2c_panel.h"
#include "panels/update_wizard.h"
#include "panels/verify_panel.h"
#include "shell/about_box.h"
#include "shell/command_runner.h"
#include "shell/control_texts.h"
#include "shell/derived_captions.h"
#include "shell/panel_host.h"
#include "shell/prompter.h"
#include "shell/skins.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenuBar>
#include <QSaveFile>
#include <QScreen>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace teshhd::gui {

namespace {

const char* const kCaptionEmpty = "DRAV TESH HD v4.08";
const char* const kBanner = "DRAV ZEROZ HD Channel Editor v4.08";
const char* const kDatePrefix = "DRAV Vantor ZAr00 compatible -  v4.08 - Today is";
const char* const kProduct = "TESH HD v4.08";

const char* const kSettingsWarning = "<Unable to read/write to teshHD408.ini>"
                                     "\r\n"
                                     "\r\n"
                                     "Try to run this application in Administrator Mode"
                                     "\r\n"
                                     "Essayez d'exécuter cette application en mode administrateur"
                                     "\r\n";

const char* const kNewFileWarning =
    "WARNING ! \n A file is already in memory. \n If you don't save their data, they will be "
    "lost. \n Do you really wish to continue ?";

// Sort menu entries of the Display menu and the display mode each carries as its tag.
struct SortEntry {
    const char* name;
    const char* caption;
    int tag;
};
// Rows are in menu order, not tag order: "by Favoris" (14) stands before "by Language" (9). The
// tag 100 of the first row is the number bringUp passes to setModeButton, so the two must stay
// equal.
const SortEntry kSortEntries[] = {
    {"usort0", "Global List", 100},
    {"usort1", "by Satellite", 0},
    {"usort2", "by Transponder", 3},
    {"usort3", "by Service type", 4},
    {"usort4", "by Provider ", 5},
    {"usort5", "by C.A.S", 6},
    {"usort6", "by FTA", 7},
    {"usort7", "by Locked", 8},
    {"usort8", "by Favoris", 14},
    {"usort9", "by Language", 9},
    {"usort10", "by A..Z", 10},
    {"usort11", "by Polarization", 11},
    {"usort12", "by Multi Choice", 12},
};

// The literals are read as UTF-8: the settings warning holds an accented letter that Latin-1
// decoding would garble.
QString qs(const char* s) {
    return QString::fromUtf8(s);
}

} // namespace

MainWindow::MainWindow(const ProgramFolders& folders, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), folders_(folders), prompter_(prompter),
      settingsFile_(folders.settingsFile), catalogue_(i18n::Catalogue::builtIn()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(qs(kCaptionEmpty));
    // Seeds the captions with the built-in English ones, so sourceText can answer for a name that
    // has neither a control nor a catalogue label. Language files applied later overwrite them
    // name by name.
    for (const i18n::LanguageEntry& e : i18n::builtInEnglishEntries())
        if (e.property == QLatin1String("Caption")) fileCaptions_.insert(e.control, e.text);

    // These two come first: the rest of the constructor uses the copied menus from the one and the
    // main panel from the other.
    buildMenus();
    buildCentre();
    host_ = new PanelHost(this);
    newPanel_ = new NewFilePanel(this);
    connect(newPanel_, &NewFilePanel::accepted, this, &MainWindow::newFileChosen);
    connect(newPanel_, &NewFilePanel::abandoned, this, [this] { host_->closeInCommon(newPanel_); });
    about_ = new AboutBox(this);
    listViews_ = new ListViews(doc_, mainPanel_, this, prompter_, host_,
                               [this](const char* label) { return text(label); });
    contextMenus_ = new ContextMenus(this, copiedMenus_);
    contextMenus_->attach(Popup::Satellite, listViews_->satelliteList());
    contextMenus_->attach(Popup::Transponder, listViews_->transponderList());
    contextMenus_->attach(Popup::Channel, listViews_->list());
    runner_ = std::make_unique<CommandRunner>(doc_, prompter_, this, catalogue_);
    // While a verification runs the runner refuses commands; closeEvent tests the same flag.
    runner_->setBusy([this] { return verifyRunning_; });
    // The callback reaches into listViews_, which therefore has to exist before the runner can
    // refresh anything.
    runner_->setRefresher([this](Refresh r) { refreshViews(r); });
    runner_->setAfterRun([this] {
        refreshTitle();
        refreshUndoMenu();
    });
    new SatelliteEditor(this, prompter_);
    new TransponderEditor(this, prompter_);
    u2cPanel_ = new U2CPanel(*this, prompter_);
    extrasPanel_ = new ExtrasPanel(*this, prompter_);
    compare_ = new CompareCommands(this, prompter_);
    // Must be built before ChannelOrder, which receives its sources in the next statement.
    channelCommands_ = new ChannelCommands(*this);
    (new ChannelOrder(this, prompter_))->setSources(channelCommands_->sources());
    verifyPanel_ = new VerifyPanel(this, prompter_);
    new UpdateWizard(*this, prompter_);
    new ImportWizard(*this, prompter_);

    restoreMenuState();
    refreshDateLine();
    // 60 * 1000 ms is one minute, so the date line follows midnight within a minute at the latest.
    clock_.setInterval(60 * 1000);
    connect(&clock_, &QTimer::timeout, this, &MainWindow::refreshDateLine);
    clock_.start();

    // Has to come before the recent files menu and the geometry, which both read settings_, and
    // after buildMenus, because setting the skin updates the check marks of the skin actions.
    readSettingsAtStart();
    refreshRecentMenu();
    refreshUndoMenu();
    // The default size serves when no geometry was stored or Qt rejects the stored one.
    if (settings_.geometry.isEmpty() || !restoreGeometry(settings_.geometry)) resize(1200, 780);
}

MainWindow::~MainWindow() = default;

QString MainWindow::text(const char* label) const {
    return catalogue_.text(qs(label));
}

QString MainWindow::actionText(const char* name) const {
    const QAction* a = findChild<QAction*>(QString::fromLatin1(name));
    return a ? a->text() : QString();
}

// The object name is more than a label: language entries, derived captions and findChild calls
// address the action by it, so renaming one here breaks those lookups without any compile error.
QAction* MainWindow::addCommand(QMenu* menu, const char* name, const char* caption,
                                QKeySequence key) {
    QAction* a = menu->addAction(qs(caption));
    a->setObjectName(qs(name));
    if (!key.isEmpty()) a->setShortcut(key);
    return a;
}

void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    auto menu = [&](const char* name, const char* title) {
        QMenu* m = bar->addMenu(qs(title));
        m->setObjectName(qs(name));
        return m;
    };

    QMenu* files = menu("menu00", "Files");
    connect(addCommand(files, "menu1_1", "Open ZCL File", Qt::Key_F2), &QAction::triggered, this,
            &MainWindow::BtnOpenClick);
    connect(addCommand(files, "menu1_0", "New empty file", Qt::Key_F3), &QAction::triggered, this,
            &MainWindow::BtnOpenInternal);
    recentMenu_ = files->addMenu(QStringLiteral("Recent files"));
    recentMenu_->setObjectName(QStringLiteral("mnuRecent"));
    files->addSeparator();
    connect(addCommand(files, "menu1_2", "Save as ZCL File", Qt::Key_F10), &QAction::triggered,
            this, &MainWindow::BtnSaveAsHDClick);
    connect(addCommand(files, "menu1_2_bis", "Save as U2C File"), &QAction::triggered, this,
            [this] { u2cPanel_->menu1_2_bisClick(); });
    // The update and import wizards connect menu1_3 and menu1_4 themselves.
    files->addSeparator();
    addCommand(files, "menu1_3", "Update data from internet", Qt::Key_F4);
    addCommand(files, "menu1_4", "Import data from file", Qt::Key_F5);
    files->addSeparator();
    connect(addCommand(files, "menu1_5", "Exit", Qt::Key_F12), &QAction::triggered, this,
            &QWidget::close);

    QMenu* edit = menu("menuEdit", "Edit");
    undo_ = addCommand(edit, "mnuUndo", "Undo", QKeySequence::Undo);
    redo_ = addCommand(edit, "mnuRedo", "Redo");
    redo_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(undo_, &QAction::triggered, this, [this] { runner_->undo(); });
    connect(redo_, &QAction::triggered, this, [this] { runner_->redo(); });

    QMenu* display = menu("menu06", "Display");
    // A QActionGroup is exclusive by default, so checking one sort entry unchecks the one before.
    // The entries are not connected here; each only carries its mode in the "tag" property.
    sortGroup_ = new QActionGroup(this);
    sortGroup_->setObjectName(QStringLiteral("usortGroup"));
    for (const SortEntry& s : kSortEntries) {
        QAction* a = addCommand(display, s.name, s.caption);
        a->setCheckable(true);
        a->setProperty("tag", s.tag);
        sortGroup_->addAction(a);
    }
    display->addSeparator();
    addCommand(display, "mnuHexDec", "Display in Decimal value")->setCheckable(true);

    // Each call of menu() adds to the menu bar, and braced lists are evaluated from left to right,
    // so the order written here is the order on the bar. The first list is shown or hidden by
    // restoreMenuState, the second is handed to the context menus.
    dataMenus_ = {display, menu("menu07", "Favoris")};
    copiedMenus_ = {menu("menu03", "Satellite"), menu("menu04", "Transponder"),
                    menu("menu05", "Channel")};

    QMenu* tools = menu("menu01", "Tools");
    connect(addCommand(tools, "menu1_6", "Optimize and Verify", Qt::Key_F6), &QAction::triggered,
            this, &MainWindow::menu1_6Click);
    connect(addCommand(tools, "menu1_7", "Language", Qt::Key_F7), &QAction::triggered, this,
            &MainWindow::mnuLangClick);
    connect(addCommand(tools, "menu1_8", "Build another language file."), &QAction::triggered, this,
            [this] { runLanguageBuilder(this, prompter_, folders_.languageDir, catalogue_); });
    QMenu* skins = tools->addMenu(QStringLiteral("Skin"));
    skins->setObjectName(QStringLiteral("S1"));
    skinGroup_ = new QActionGroup(this);
    skinGroup_->setExclusive(true);
    for (int n = 1; n <= 3; ++n) {
        QAction* a = skins->addAction(QStringLiteral("Skin #%1").arg(n));
        a->setObjectName(QStringLiteral("mnuskin%1").arg(n));
        a->setCheckable(true);
        a->setProperty("tag", n);
        skinGroup_->addAction(a);
        connect(a, &QAction::triggered, this,
                [this, a] { mnuskinClick(a->property("tag").toInt()); });
    }
    tools->addSeparator();
    connect(addCommand(tools, "menu02", "About..."), &QAction::triggered, this,
            &MainWindow::showAbout);
}

void MainWindow::buildCentre() {
    auto* centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("panBack"));
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(6, 6, 6, 4);
    layout->setSpacing(6);

    fx1_ = new QLabel(qs(kBanner), centre);
    fx1_->setObjectName(QStringLiteral("fx1"));
    fx1_->setAlignment(Qt::AlignCenter);
    QFont big = fx1_->font();
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setBold(true);
    fx1_->setFont(big);
    fx1_->setMinimumHeight(90);
    layout->addWidget(fx1_);

    // The empty area and the main panel have the same stretch and take turns: the panel stays
    // hidden until bringUp swaps the two.
    emptyArea_ = new QWidget(centre);
    emptyArea_->setObjectName(QStringLiteral("panEmpty"));
    layout->addWidget(emptyArea_, 1);

    mainPanel_ = new MainPanel(centre);
    mainPanel_->hide();
    layout->addWidget(mainPanel_, 1);

    lbFX_ = new QLabel(centre);
    lbFX_->setObjectName(QStringLiteral("lbFX"));
    lbFX_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(lbFX_);
    setCentralWidget(centre);
}

// The month name is English whatever the system's locale, to match the fixed English prefix.
void MainWindow::refreshDateLine() {
    const QString date =
        QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("dd MMM yyyy"));
    lbFX_->setText(qs(kDatePrefix) + QLatin1Char(' ') + date);
}

// Start: read the settings and write them back at once, which proves the file is writable.
void MainWindow::readSettingsAtStart() {
    const bool read = settingsFile_.read(settings_);
    if (!read) settings_ = AppSettings{};
    // Writes directly and not through writeSettings, which would first copy skin_ over the skin
    // just read; skin_ does not hold the stored value until setSkin below.
    const bool written = settingsFile_.write(settings_);
    if (!read || !written) prompter_.warning(this, QStringLiteral("Warning"), qs(kSettingsWarning));
    // A stored skin outside 1 to 3 is ignored there: skin_ keeps its value, and the next
    // writeSettings stores that instead.
    setSkin(settings_.skin);
}

// skin_ is the value that counts. It is copied into settings_ before every write made here, so a
// change made to settings_.skin alone would be lost.
bool MainWindow::writeSettings() {
    settings_.skin = skin_;
    return settingsFile_.write(settings_);
}

void MainWindow::setSkin(int skin) {
    if (skin < 1 || skin > 3) return;
    skin_ = skin;
    applySkin(skin);
    // Check marks follow the active skin's name.
    const QString name = skinName(skin);
    // The action with tag 2 is checked when the skin's name contains "#2".
    for (QAction* a : skinGroup_->actions())
        a->setChecked(name.contains(QStringLiteral("#%1").arg(a->property("tag").toInt())));
    writeSettings();
}

void MainWindow::mnuskinClick(int tag) {
    if (tag < 1 || tag > 3) return;
    setSkin(tag);
}

// Qt sends a show event each time the window is shown again, for instance after being hidden, so
// the flag keeps the start-up work to the first one.
void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    formShow();
}

// First show: the language file (the built-in English one when none is usable), the derived
// captions, the menu state, and the settings written with both keys.
void MainWindow::formShow() {
    QString path = settings_.lang;
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        path = folders_.languageDir + QStringLiteral("/English.xml");
        // QSaveFile replaces the target only on commit, so a write that fails halfway leaves an
        // existing English.xml as it was.
        QSaveFile out(path);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(i18n::builtInEnglishFile());
            out.commit();
        }
        // Tests the disk and not the success of the write: an older English.xml still serves when
        // it could not be replaced. With no file at all the setting is cleared, so the next start
        // tries again.
        settings_.lang = QFileInfo(path).isFile() ? path : QString();
    }
    QString error;
    std::optional<i18n::LanguageFile> file = i18n::readLanguageFile(path, &error);
    // A file that cannot be read leaves the built-in texts in place.
    if (!file) file = i18n::LanguageFile{i18n::builtInEnglishEntries()};
    applyLanguage(*file);
    writeSettings();
}

// The order matters. Controls, catalogue and stored captions must all hold the new texts before
// ShowAdditif, which reads from the three of them through sourceText; the title comes after the
// catalogue because it is built from two of its labels.
void MainWindow::applyLanguage(const i18n::LanguageFile& file) {
    applyLanguageEntries(this, file.entries);
    catalogue_.apply(file);
    for (const i18n::LanguageEntry& e : file.entries)
        if (e.property == QLatin1String("Caption")) fileCaptions_.insert(e.control, e.text);
    ShowAdditif();
    restoreMenuState();
    refreshTitle();
}

// The file is read completely before anything is applied, so a bad one leaves the texts in use
// untouched and only fills `error`.
bool MainWindow::applyLanguageFile(const QString& path, QString* error) {
    std::optional<i18n::LanguageFile> file = i18n::readLanguageFile(path, error);
    if (!file) return false;
    applyLanguage(*file);
    return true;
}

// Looks a name up in three places: the caption a live control shows now, then the catalogue's
// label, then the caption last given by a language file for a control that may not exist. The
// const_cast is needed because findControl takes a plain pointer; the control is only read here.
std::optional<QString> MainWindow::sourceText(const QString& name) const {
    if (QObject* control = findControl(const_cast<MainWindow*>(this), name))
        if (std::optional<QString> caption = controlCaption(control)) return caption;
    if (catalogue_.contains(name)) return catalogue_.text(name);
    if (fileCaptions_.contains(name)) return fileCaptions_.value(name);
    return std::nullopt;
}

void MainWindow::ShowAdditif() {
    showAdditif(this, [this](const QString& name) { return sourceText(name); });
}

void MainWindow::mnuLangClick() {
    const QString title = text("opd0_8");
    const QString path = prompter_.openFile(this, title, folders_.languageDir,
                                            title + QStringLiteral(" (*.xml *.XML)"));
    if (path.isEmpty()) return;
    QString error;
    if (!applyLanguageFile(path, &error)) {
        prompter_.warning(this, title,
                          QStringLiteral("This language file cannot be used:\n") + path +
                              QStringLiteral("\n\n") + error);
        return;
    }
    // Stored only after the file was applied, so a rejected choice does not replace the language
    // used at the next start.
    settings_.lang = path;
    writeSettings();
}

void MainWindow::restoreMenuState() {
    // Favoris is created without commands, so it stays hidden even with a file loaded until
    // something is added to it and this method runs again.
    for (QMenu* m : dataMenus_) {
        // A menu without commands is never offered.
        const bool on = doc_.loaded && !m->actions().isEmpty();
        m->menuAction()->setVisible(on);
        m->menuAction()->setEnabled(on);
        m->setEnabled(on);
    }
    contextMenus_->KeepSubMenu(doc_.loaded);
}

void MainWindow::showRefusal(const Refusal& r) {
    prompter_.error(this, catalogue_.render(r.title), catalogue_.render(r.message));
}

// Without a loaded file nothing happens, not even the signal. Otherwise only the first matching
// branch runs: with Satellites and MainList both set, refillSatellites is called and
// UpdateMainList is not called from here. The signal still carries the full set of flags, so its
// listeners can act on those without a branch.
void MainWindow::refreshViews(Refresh r) {
    if (!doc_.loaded) return;
    if (has(r, Refresh::Satellites)) {
        listViews_->refillSatellites();
    } else if (has(r, Refresh::Transponders)) {
        listViews_->cbsatChange(doc_.view.satChoice);
    } else if (has(r, Refresh::MainList)) {
        listViews_->UpdateMainList(modeNumber(doc_.view.displayMode));
    }
    emit viewsRefreshed(r);
}

// With no file loaded the title is left alone, so the caption set by the constructor stays until
// the first load.
void MainWindow::refreshTitle() {
    // A star after the title while the document differs from the file last opened or saved.
    if (doc_.loaded)
        setWindowTitle(teshhd::windowTitle(doc_, text("opd0_0"), text("opd0_1")) +
                       (doc_.modified() ? QStringLiteral(" *") : QString()));
}

// Both entries are rewritten from the history each time, so this has to run after whatever may
// change it: commands through the runner's callback, loads and saves by direct calls.
void MainWindow::refreshUndoMenu() {
    const History& h = doc_.history();
    const bool undo = doc_.loaded && h.canUndo(), redo = doc_.loaded && h.canRedo();
    undo_->setText(undo ? QStringLiteral("Undo \"%1\"").arg(QString::fromStdString(h.undoLabel()))
                        : QStringLiteral("Undo"));
    redo_->setText(redo ? QStringLiteral("Redo \"%1\"").arg(QString::fromStdString(h.redoLabel()))
                        : QStringLiteral("Redo"));
    undo_->setEnabled(undo);
    redo_->setEnabled(redo);
}

void MainWindow::refreshRecentMenu() {
    recentMenu_->clear();
    for (const QString& path : settings_.recent) {
        QAction* a = recentMenu_->addAction(QDir::toNativeSeparators(path));
        // The path is captured by value, because opening the file rewrites the very list this loop
        // walks and then rebuilds the menu.
        connect(a, &QAction::triggered, this, [this, path] {
            if (confirmDiscard()) openFile(path);
        });
    }
    recentMenu_->setEnabled(!settings_.recent.isEmpty());
}

// The menu is rebuilt from settings_.recent, so the list has to be updated first.
void MainWindow::remember(const QString& path) {
    rememberRecent(settings_, path);
    writeSettings();
    refreshRecentMenu();
}

// True means the caller may go on and drop the document. Choosing to save returns the result of
// the save, so a cancelled file dialog or a failed write stops the caller just as Cancel does.
bool MainWindow::confirmDiscard() {
    if (!doc_.loaded || !doc_.modified()) return true;
    const QString file = doc_.isNew ? text("opd0_1") : QDir::toNativeSeparators(doc_.filePath);
    const Answer answer = prompter_.question3(
        this, BoxKind::Warning, QStringLiteral("Unsaved changes"),
        QStringLiteral("The changes to %1 are not saved.\n\nSave them first?").arg(file),
        QStringLiteral("Save"), QStringLiteral("Discard"), QStringLiteral("Cancel"));
    if (answer == Answer::Yes) return BtnSaveAsHDClick();
    return answer == Answer::No;
}

// After a load: the main panel instead of the banner, the data menus, the global list mode.
void MainWindow::bringUp() {
    // Runs once the document has been replaced, as restoreMenuState and refreshTitle depend on
    // doc_.loaded. The mode button, the checked sort entry and the satellite page are set before
    // afterLoad, so the views start from the global list.
    fx1_->hide();
    emptyArea_->hide();
    mainPanel_->show();
    mainPanel_->setModeButton(100);
    if (QAction* a = findChild<QAction*>(QStringLiteral("usort0"))) a->setChecked(true);
    mainPanel_->satFavPages()->setCurrentWidget(mainPanel_->satellitePage());
    listViews_->afterLoad();
    restoreMenuState();
    refreshTitle();
    refreshUndoMenu();
    compare_->rememberOpened();
    emit viewsRefreshed(Refresh::All);
}

// Does not ask about unsaved changes: callers go through confirmDiscard first. On a refusal the
// views are not rebuilt and the path does not enter the recent files.
bool MainWindow::openFile(const QString& path) {
    if (std::optional<Refusal> refused = openContainer(doc_, path)) {
        showRefusal(*refused);
        return false;
    }
    bringUp();
    remember(path);
    return true;
}

void MainWindow::BtnOpenClick() {
    if (!confirmDiscard()) return;
    const QString path =
        prompter_.openFile(this, QStringLiteral("DRAV HD Channel Editor - Load zcl file"),
                           folders_.home, QStringLiteral("ZCL file (*.zcl)"));
    if (path.isEmpty()) return;
    openFile(path);
}

// Returns true only when the file was written; confirmDiscard relies on this to decide whether the
// document may be dropped. Each cancelled dialog and each failure gives false.
bool MainWindow::BtnSaveAsHDClick() {
    if (!doc_.loaded || doc_.db().satCount() < 1) {
        prompter_.warning(this, QStringLiteral("Warning"), text("opd1_0"));
        return false;
    }
    // The dialog starts beside the current file, or in the home folder when the document is new or
    // its path is not absolute.
    const QFileInfo current(doc_.filePath);
    const QString folder =
        !doc_.isNew && current.isAbsolute() ? current.absolutePath() : folders_.home;
    QString path =
        prompter_.saveFile(this, qs(kProduct) + QStringLiteral(" - ") + text("opd0_2"), folder,
                           QStringLiteral("ZCL file (*.zcl)"), QStringLiteral("zcl"));
    if (path.isEmpty()) return false;
    // "list" becomes "list.zcl", while "list.v2" keeps its own suffix. This has to precede the
    // existence test, or the question would be about a different file from the one written.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".zcl");
    if (QFileInfo::exists(path)) {
        const QString question = QLatin1Char('[') + path + QStringLiteral("]\r\n") +
                                 text("opd3_17") + QStringLiteral("\r\n");
        if (prompter_.question(this, BoxKind::Warning, QStringLiteral("Warning"), question) !=
            Answer::Yes)
            return false;
    }
    // The core writes a temporary file and renames it over the target, so the old file
    // stays intact until the new one is complete; the first time a file is replaced, the old
    // one is kept beside it as "<file>.bak".
    const SaveOutcome outcome = saveContainer(doc_, path, SaveOptions{.keepBackup = true});
    switch (outcome.status) {
    case SaveStatus::NoData:
        prompter_.warning(this, QStringLiteral("Warning"), text("opd1_0"));
        return false;
    case SaveStatus::Failed:
        prompter_.error(this, QStringLiteral("Error"), path + QStringLiteral("\n") + outcome.error);
        return false;
    case SaveStatus::Saved:
        break;
    }
    prompter_.information(this, QStringLiteral("Information"),
                          path + QLatin1Char(' ') + text("opd1_2"));
    // The star in the title follows doc_.modified(), so the title is rebuilt once the save is
    // done.
    refreshTitle();
    refreshUndoMenu();
    remember(path);
    // The save ended the bold mark of the channels added since the last save.
    listViews_->UpdateMainList(modeNumber(doc_.view.displayMode));
    emit viewsRefreshed(Refresh::Favourites);
    return true;
}

void MainWindow::BtnOpenInternal() {
    // Two questions can follow each other: this one whenever a file is loaded, then confirmDiscard
    // if it has unsaved changes. Nothing is replaced yet; that happens in newFileChosen, when the
    // panel reports its choice.
    if (doc_.loaded && prompter_.question(this, BoxKind::Warning, QStringLiteral("Warning"),
                                          qs(kNewFileWarning)) != Answer::Yes)
        return;
    if (!confirmDiscard()) return;
    if (QAction* a = findChild<QAction*>(QStringLiteral("menu1_0")))
        host_->setWindowTitle(a->text());
    host_->showInCommon(newPanel_);
}

// The panel is closed whether or not the core refuses, before any box or list appears. Unlike
// openFile, nothing is remembered here: the document joins the recent files when it is saved.
void MainWindow::newFileChosen(int option) {
    std::optional<Refusal> refused = newFile(doc_, option);
    host_->closeInCommon(newPanel_);
    if (refused) {
        showRefusal(*refused);
        return;
    }
    bringUp();
}

void MainWindow::menu1_6Click() {
    verifyPanel_->menu1_6Click();
}

void MainWindow::showAbout() {
    about_->adjustSize();
    // The box's own centre is subtracted to get its top left corner: a 400 x 300 box on a 1920 x
    // 1040 area starting at 0,0 goes to 959 - 199 = 760 and 519 - 149 = 370. adjustSize comes
    // first because the box's size enters the sum.
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        about_->move(s->availableGeometry().center() - about_->rect().center());
    about_->open();
}

// The Exit command also ends here, as it calls close(). During a verification the request is
// dropped without a question. Otherwise the user confirms leaving first, and only then is asked
// about unsaved changes; either answer can keep the window open.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (verifyRunning_) {
        event->ignore();
        return;
    }
    const Answer answer =
        prompter_.question(this, BoxKind::Question, qs(kBanner),
                           QStringLiteral("Thank you for using ") + qs(kProduct) +
                               QStringLiteral(".\n\nDo you really want to exit the application ?"),
                           QStringLiteral("Yes "), QStringLiteral("No"));
    if (answer != Answer::Yes || !confirmDiscard()) {
        event->ignore();
        return;
    }
    // Taken only once closing is certain; the constructor restores it at the next start.
    settings_.geometry = saveGeometry();
    writeSettings();
    event->accept();
}

} // namespace teshhd::gui
