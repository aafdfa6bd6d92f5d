/*
 * Builds the main window and ties the document, menus, lists, panels and settings together. The
 * constructor reads the settings, then makes the menus, the centre, the command runner and the
 * features in that order, because later steps use objects made by earlier ones; the language file
 * is applied at the first show. Opening, creating and saving go through the command runner, and a
 * successful open or new database replaces the start area with the list panel. The title, undo
 * captions and menu visibility are derived from the document's state, so they are recomputed
 * instead of being stored.
 */
#include "app/main_window.h"

#include "base/atomic_file.h"
#include "builder/language_builder_window.h"
#include "document/file_commands.h"
#include "editors/channel_editor.h"
#include "editors/satellite_editor.h"
#include "editors/transponder_editor.h"
#include "lists/channel_commands.h"
#include "lists/channel_list_model.h"
#include "lists/channel_order.h"
#include "lists/favourite_views.h"
#include "lists/list_views.h"
#include "lists/main_panel.h"
#include "lists/satellite_commands.h"
#include "lists/selection.h"
#include "lists/transponder_commands.h"
#include "menus/context_menus.h"
#include "panels/compare_commands.h"
#include "panels/extras_panel.h"
#include "panels/import_wizard.h"
#include "panels/new_file_panel.h"
#include "panels/reference_export.h"
#include "panels/reference_panel.h"
#include "panels/u2c_panel.h"
#include "panels/update_wizard.h"
#include "panels/verify_panel.h"
#include "shell/about_box.h"
#include "shell/command_runner.h"
#include "shell/control_texts.h"
#include "shell/derived_captions.h"
#include "shell/editor_application.h"
#include "shell/feature_context.h"
#include "shell/panel_host.h"
#include "shell/prompter.h"
#include "shell/shipped_languages.h"
#include "shell/skins.h"
#include "shell/step_names.h"
#include "shell/text_bindings.h"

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
#include <QScreen>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace teshhd::gui {

namespace {

const char* const kCaptionEmpty = "DRAV TESH HD v4.08";
// Also the title of the exit question in closeEvent.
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

// The Language command's caption never changes, whatever the language file says.
const char* const kLanguageCaption = "Language";

// Sort menu entries of the Display menu and the display mode each carries as its tag.
struct SortEntry {
    // Serves both as the catalogue key of the caption and as the action's object name.
    const char* name;
    int tag;
};
// Listed in menu order, which is not the order of the tags: usort8 carries 14 (ByFavourites) and
// stands before usort9 with 9 (ByLanguage). MultiChoice (15) has no entry here.
const SortEntry kSortEntries[] = {
    {"usort0", 100}, {"usort1", 0},   {"usort2", 3},   {"usort3", 4},  {"usort4", 5},
    {"usort5", 6},   {"usort6", 7},   {"usort7", 8},   {"usort8", 14}, {"usort9", 9},
    {"usort10", 10}, {"usort11", 11}, {"usort12", 12},
};

QString qs(const char* s) {
    return QString::fromUtf8(s);
}

} // namespace

MainWindow::MainWindow(const ProgramFolders& folders, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), folders_(folders), prompter_(prompter),
      settingsFile_(folders.settingsFile), catalogue_(i18n::Catalogue::builtIn()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(qs(kCaptionEmpty));
    // Seeds the last resort of sourceText with the English captions. applyLanguage overwrites the
    // controls that a language file names, so a control missing from the file still has a caption
    // to fall back on.
    for (const i18n::LanguageEntry& e : i18n::builtInEnglishEntries())
        if (e.property == QLatin1String("Caption")) fileCaptions_.insert(e.control, e.text);

    // The shipped language files the language folder lacks, before the settings may name one.
    putShippedLanguageFiles(folders_.languageDir);
    // The settings first: the skin is in place before any widget exists, so that no widget is
    // styled twice (restyling a whole window costs more than building it).
    const bool settingsUsable = readSettingsAtStart();
    buildMenus();
    buildCentre();
    host_ = new PanelHost(this);
    runner_ = std::make_unique<CommandRunner>(doc_, prompter_, this, catalogue_);
    contextMenus_ = new ContextMenus(this, copiedMenus_, actions_);
    ctx_.reset(new FeatureContext{doc_, *runner_, prompter_, catalogue_, actions_, *contextMenus_,
                                  *host_, this, settings_, folders_});
    buildFeatures();
    runner_->setBusy([this] { return verifyRunning(); });
    runner_->setRefresher([this](Refresh r) { refreshViews(r); });
    // What the title's star and the undo captions show can change with a run, so both are
    // recomputed here and the single commands need not do it.
    runner_->setAfterRun([this] {
        refreshTitle();
        refreshUndoMenu();
    });
    // The last net for what escapes a slot: the message through the prompter, the views again.
    EditorApplication::setUnexpectedHandler(
        [this](const QString& failure) { runner_->unexpected(failure); });

    restoreMenuState();
    refreshDateLine();
    // One minute between ticks, so the date line follows a change of day within a minute.
    clock_.setInterval(60 * 1000);
    connect(&clock_, &QTimer::timeout, this, &MainWindow::refreshDateLine);
    clock_.start();

    // Shown before any language file is read: the text says it in two languages.
    if (!settingsUsable) prompter_.warning(this, text("boxWarning"), qs(kSettingsWarning));
    // When the skin was applied at start this does not style the widgets again. It sets the check
    // marks, which need the menu to exist, and writes the settings; if the first attempt failed,
    // the skin is tried once more.
    setSkin(skin_);
    refreshRecentMenu();
    refreshUndoMenu();
    // The default size is used both when no geometry was saved and when Qt cannot restore the
    // saved one.
    if (settings_.geometry.isEmpty() || !restoreGeometry(settings_.geometry)) resize(1200, 780);
}

MainWindow::~MainWindow() {
    // The handler captures this and calls runner_, so it must be gone before the members are
    // destroyed.
    EditorApplication::setUnexpectedHandler({});
}

// The features, each given the context and the peers it works with; none of them knows the
// main window.
void MainWindow::buildFeatures() {
    // The order of creation follows the arguments: the list views come first, SourceViews needs
    // their channel list, the favourites page needs SourceViews, and the channel commands need all
    // three. The main panel and lbFX_ must already exist, so buildCentre runs earlier.
    const FeatureContext& ctx = *ctx_;
    newPanel_ = new NewFilePanel(this);
    connect(newPanel_, &NewFilePanel::accepted, this, &MainWindow::newFileChosen);
    connect(newPanel_, &NewFilePanel::abandoned, this, [this] { host_->closeInCommon(newPanel_); });
    about_ = new AboutBox(settings_, this);
    about_->openForumOnClick(lbFX_);

    listViews_ = new ListViews(ctx, mainPanel_);
    contextMenus_->attach(Popup::Satellite, listViews_->satelliteList());
    contextMenus_->attach(Popup::Transponder, listViews_->transponderList());
    contextMenus_->attach(Popup::Channel, listViews_->list());
    sources_ = new SourceViews(listViews_->list(), ChannelListModel::ChannelRole,
                               ChannelListModel::ShowsChannelRole,
                               ChannelListModel::columnOf(ColName), this);
    favourites_ = new FavouritePage(ctx, *mainPanel_, *sources_, this);
    channelCommands_ = new ChannelCommands(ctx, *listViews_, *sources_, *favourites_, this);
    channelOrder_ = new ChannelOrder(ctx, *listViews_, *mainPanel_, *sources_, this);
    satelliteCommands_ = new SatelliteCommands(ctx, *listViews_, this);
    transponderCommands_ = new TransponderCommands(ctx, *listViews_, this);

    satelliteEditor_ = new SatelliteEditor(ctx, *listViews_, *mainPanel_, this);
    transponderEditor_ = new TransponderEditor(ctx, *listViews_, *mainPanel_, this);
    channelEditor_ = new ChannelEditor(ctx, *sources_, mainPanel_->listArea(), this);

    u2cPanel_ = new U2CPanel(ctx);
    extrasPanel_ = new ExtrasPanel(ctx, *sources_);
    compare_ = new CompareCommands(ctx, *listViews_, *mainPanel_, this);
    verifyPanel_ = new VerifyPanel(ctx, *listViews_);
    connect(verifyPanel_, &VerifyPanel::runningChanged, this, &MainWindow::verifyRunningChanged);
    updateWizard_ = new UpdateWizard(ctx, *listViews_);
    // The U2C panel is made before the wizard, so it gets a function that asks the wizard for its
    // page method at the time of the call, not a value fixed now.
    u2cPanel_->setPageMethod([this] { return updateWizard_->pageMethod(); });
    importWizard_ = new ImportWizard(ctx, *listViews_);
    referencePanel_ = new ReferencePanel(ctx, *listViews_);
    referenceExport_ = new ReferenceExport(ctx, this);
}

QString MainWindow::text(const char* label) const {
    return catalogue_.text(qs(label));
}

// "WARNING ! \n A file is already in memory. \n ..." in the language in use.
QString MainWindow::newFileWarning() const {
    const QString sep = QStringLiteral(" \n ");
    return text("opd1_10") + sep + text("msgNewFile1") + sep + text("msgNewFile2") + sep +
           text("msgNewFile3");
}

// One name does three jobs: it is the catalogue key of the caption, the object name, and the name
// under which actions_ finds the command later, as in actions_.caption("menu1_1"). An empty key
// leaves the command without a shortcut.
QAction* MainWindow::addCommand(QMenu* menu, const char* name, QKeySequence key) {
    QAction* a = menu->addAction(text(name));
    a->setObjectName(qs(name));
    if (!key.isEmpty()) a->setShortcut(key);
    actions_.add(a);
    return a;
}

QMenu* MainWindow::addMenu(const char* name) {
    QMenu* m = menuBar()->addMenu(text(name));
    m->setObjectName(qs(name));
    actions_.add(m);
    return m;
}

// Besides the menus this fills actions_, dataMenus_ and copiedMenus_. The constructor passes the
// last to ContextMenus, and the start hint in buildCentre looks up "menu00", so this has to run
// before both.
void MainWindow::buildMenus() {
    QMenu* files = addMenu("menu00");
    connect(addCommand(files, "menu1_1", Qt::Key_F2), &QAction::triggered, this,
            &MainWindow::BtnOpenClick);
    connect(addCommand(files, "menu1_0", Qt::Key_F3), &QAction::triggered, this,
            &MainWindow::BtnOpenInternal);
    recentMenu_ = files->addMenu(text("mnuRecent"));
    recentMenu_->setObjectName(QStringLiteral("mnuRecent"));
    files->addSeparator();
    connect(addCommand(files, "menuSave", QKeySequence::Save), &QAction::triggered, this,
            &MainWindow::save);
    connect(addCommand(files, "menu1_2", Qt::Key_F10), &QAction::triggered, this,
            &MainWindow::BtnSaveAsHDClick);
    // The features answer the commands they own (U2C, update, import, compare).
    addCommand(files, "menu1_2_bis");
    files->addSeparator();
    addCommand(files, "menu1_3", Qt::Key_F4);
    addCommand(files, "menuUpdatePage");
    addCommand(files, "menu1_4", Qt::Key_F5);
    addCommand(files, "menuApplyReference");
    addCommand(files, "menuExportReference");
    files->addSeparator();
    addCommand(files, "menuCompareFile");
    addCommand(files, "menuCompareOpened");
    files->addSeparator();
    // Connected to close() so that leaving by the menu goes through closeEvent and its questions,
    // like the window's own close button.
    connect(addCommand(files, "menu1_5", Qt::Key_F12), &QAction::triggered, this, &QWidget::close);

    QMenu* edit = addMenu("menuEdit");
    undo_ = addCommand(edit, "mnuUndo", QKeySequence::Undo);
    redo_ = addCommand(edit, "mnuRedo");
    // addCommand takes a single key, so the two redo shortcuts are set here.
    redo_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(undo_, &QAction::triggered, this, [this] { runner_->undo(); });
    connect(redo_, &QAction::triggered, this, [this] { runner_->redo(); });

    QMenu* display = addMenu("menu06");
    auto* sortGroup = new QActionGroup(this);
    sortGroup->setObjectName(QStringLiteral("usortGroup"));
    actions_.add(sortGroup);
    // An action group is exclusive by default, so checking one sort entry clears the others. The
    // tag property holds the display mode's number.
    for (const SortEntry& s : kSortEntries) {
        QAction* a = addCommand(display, s.name);
        a->setCheckable(true);
        a->setProperty("tag", s.tag);
        sortGroup->addAction(a);
    }
    display->addSeparator();
    addCommand(display, "mnuHexDec")->setCheckable(true);

    // These menus depend on a loaded document, and restoreMenuState shows or hides them. "menu07"
    // gets no commands here and stays hidden for as long as it is empty.
    dataMenus_ = {display, addMenu("menu07")};
    copiedMenus_ = {addMenu("menu03"), addMenu("menu04"), addMenu("menu05")};

    QMenu* tools = addMenu("menu01");
    addCommand(tools, "menu1_6", Qt::Key_F6);
    QAction* language = addCommand(tools, "menu1_7", Qt::Key_F7);
    language->setText(qs(kLanguageCaption));
    connect(language, &QAction::triggered, this, &MainWindow::mnuLangClick);
    connect(addCommand(tools, "menu1_8"), &QAction::triggered, this,
            [this] { runLanguageBuilder(this, prompter_, folders_.languageDir, catalogue_); });
    QMenu* skins = tools->addMenu(text("S1"));
    skins->setObjectName(QStringLiteral("S1"));
    skinGroup_ = new QActionGroup(this);
    skinGroup_->setExclusive(true);
    for (int n = 1; n <= 3; ++n) {
        // The names are mnuskin1 to mnuskin3, and the number is stored again as the tag that
        // setSkin compares with the active skin's name.
        const QString name = QStringLiteral("mnuskin%1").arg(n);
        QAction* a = skins->addAction(catalogue_.text(name));
        a->setObjectName(name);
        a->setCheckable(true);
        a->setProperty("tag", n);
        actions_.add(a);
        skinGroup_->addAction(a);
        connect(a, &QAction::triggered, this,
                [this, a] { mnuskinClick(a->property("tag").toInt()); });
    }
    tools->addSeparator();
    connect(addCommand(tools, "menu02"), &QAction::triggered, this, &MainWindow::showAbout);
}

// Stacks the banner, the start area, the list panel and the date line in one column. The start
// area and the list panel both take the free space, but only one is visible at a time: the panel
// starts hidden and bringUp swaps them after a load.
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

    // Before a load: how to start.
    emptyArea_ = new QWidget(centre);
    emptyArea_->setObjectName(QStringLiteral("panEmpty"));
    auto* startHint = new QLabel(emptyArea_);
    startHint->setObjectName(QStringLiteral("lbStartHint"));
    // It names the commands by their captions in the language in use.
    bindTexts(
        startHint,
        [this, startHint](const i18n::Catalogue& c) {
            const QString files = actions_.menu(QStringLiteral("menu00"))->title().remove(u'&');
            startHint->setText(
                c.text(QStringLiteral("lbStartHint1")).arg(files, actions_.caption(qs("menu1_1"))) +
                QLatin1Char('\n') +
                c.text(QStringLiteral("lbStartHint2")).arg(files, actions_.caption(qs("menu1_0"))));
        },
        catalogue_);
    startHint->setAlignment(Qt::AlignCenter);
    auto* emptyLayout = new QVBoxLayout(emptyArea_);
    emptyLayout->addWidget(startHint, 0, Qt::AlignCenter);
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

void MainWindow::refreshDateLine() {
    // The English locale is fixed, so the month name does not follow the language in use or the
    // system's settings.
    const QString date =
        QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("dd MMM yyyy"));
    lbFX_->setText(qs(kDatePrefix) + QLatin1Char(' ') + date);
}

// Start: read the settings and write them back at once, which proves the file is writable;
// the skin they name is applied. False when the file could not be read or written.
bool MainWindow::readSettingsAtStart() {
    const bool read = settingsFile_.read(settings_);
    // A failed read may have filled some fields already, so the whole structure goes back to its
    // defaults.
    if (!read) settings_ = AppSettings{};
    const bool written = settingsFile_.write(settings_);
    // A skin number outside 1 to 3 is ignored and skin_ keeps the value it had.
    if (settings_.skin >= 1 && settings_.skin <= 3) skin_ = settings_.skin;
    skinApplied_ = applySkin(skin_);
    return read && written;
}

// skin_ is the value that counts and is copied into settings_ before the write. Callers that
// change other settings only set the field and call this.
bool MainWindow::writeSettings() {
    settings_.skin = skin_;
    return settingsFile_.write(settings_);
}

// Numbers outside 1 to 3 change nothing. The comparison with skin_ must come before skin_ is
// assigned, or a change of skin would never be noticed.
void MainWindow::setSkin(int skin) {
    if (skin < 1 || skin > 3) return;
    // Restyling every widget is costly: only a change of skin does it.
    if (skin != skin_ || !skinApplied_) applySkin(skin);
    skin_ = skin;
    skinApplied_ = true;
    // Check marks follow the active skin's name.
    const QString name = skinName(skin);
    // An entry is checked when the skin's name contains "#" and its tag, so the entry with tag 2
    // is checked when the name contains "#2".
    for (QAction* a : skinGroup_->actions())
        a->setChecked(name.contains(QStringLiteral("#%1").arg(a->property("tag").toInt())));
    writeSettings();
}

void MainWindow::mnuskinClick(int tag) {
    if (tag < 1 || tag > 3) return;
    setSkin(tag);
}

// Qt sends a show event each time the window is shown again, so shown_ makes sure that formShow
// runs once only.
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
    // An empty setting and a path that no longer leads to a file are treated alike: English.xml is
    // written anew into the language folder and used.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        path = folders_.languageDir + QStringLiteral("/English.xml");
        // A file that cannot be written leaves the built-in texts in use.
        const bool written = writeFileAtomically(path, i18n::builtInEnglishFile()).isEmpty();
        // writeFileAtomically returns an error text, so an empty result means success. On failure
        // the setting is left empty, which makes the next start try again.
        settings_.lang = written ? path : QString();
    }
    QString error;
    std::optional<i18n::LanguageFile> file = i18n::readLanguageFile(path, &error);
    // A file that cannot be read leaves the built-in texts in place.
    if (!file) file = i18n::LanguageFile{i18n::builtInEnglishEntries()};
    applyLanguage(*file);
    writeSettings();
}

// The order matters. The entries go to the controls first, then the catalogue and the caption
// table change, and only then are the bound texts and derived captions computed, since they read
// all three. The title and the undo menu come last because their texts combine catalogue patterns
// with the state of the document.
void MainWindow::applyLanguage(const i18n::LanguageFile& file) {
    applyLanguageEntries(this, file.entries);
    catalogue_.apply(file);
    for (const i18n::LanguageEntry& e : file.entries)
        if (e.property == QLatin1String("Caption")) fileCaptions_.insert(e.control, e.text);
    applyBoundTexts(this, catalogue_);
    prompter_.setButtonTexts({text("BtnValidProv"), text("opd2_2"), text("opd2_3")});
    ShowAdditif();
    restoreMenuState();
    refreshTitle();
    refreshUndoMenu();
}

// On a file that cannot be read it returns false before anything is applied, so the texts in use
// stay as they are. It does not record the path; mnuLangClick does that.
bool MainWindow::applyLanguageFile(const QString& path, QString* error) {
    std::optional<i18n::LanguageFile> file = i18n::readLanguageFile(path, error);
    if (!file) return false;
    applyLanguage(*file);
    return true;
}

// Looks for a text in three places: the caption a control shows now, then the catalogue, then the
// captions gathered from the language files. An empty result means that none of them knows the
// name.
std::optional<QString> MainWindow::sourceText(const QString& name) const {
    // The cast is needed because the search takes a non-const window; the control found is only
    // read here.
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
                          text("msgLangUnusable") + QLatin1Char('\n') + path +
                              QStringLiteral("\n\n") + error);
        return;
    }
    // Stored only after the file has been applied, so an unusable file does not become the
    // language of the next start.
    settings_.lang = path;
    writeSettings();
}

// Derives everything from doc_.loaded(), so it can be repeated at will. It runs at start, after a
// language change and after a load.
void MainWindow::restoreMenuState() {
    for (QMenu* m : dataMenus_) {
        // A menu without commands is never offered.
        const bool on = doc_.loaded() && !m->actions().isEmpty();
        m->menuAction()->setVisible(on);
        m->menuAction()->setEnabled(on);
        m->setEnabled(on);
    }
    contextMenus_->KeepSubMenu(doc_.loaded());
}

void MainWindow::refreshViews(Refresh r) {
    listViews_->refresh(r);
}

// The null test covers calls made before buildFeatures has created the panel.
bool MainWindow::verifyRunning() const {
    return verifyPanel_ && verifyPanel_->running();
}

// While a verification runs, the lists and the menu bar are blocked so that the document is not
// changed from there; closeEvent refuses to close the window during that time.
void MainWindow::verifyRunningChanged(bool running) {
    centralWidget()->setEnabled(!running);
    menuBar()->setEnabled(!running);
}

// Without a document nothing is set, so the title given by the constructor stays.
void MainWindow::refreshTitle() {
    // A star after the title while the document differs from the file last opened or saved.
    if (doc_.loaded())
        setWindowTitle(teshhd::windowTitle(doc_, text("opd0_0"), text("opd0_1")) +
                       (doc_.modified() ? QStringLiteral(" *") : QString()));
}

void MainWindow::refreshUndoMenu() {
    const History& h = doc_.history();
    // Both flags also require a loaded document. Where a flag is false, the plain caption replaces
    // the one naming a step and the command is disabled.
    const bool undo = doc_.loaded() && h.canUndo(), redo = doc_.loaded() && h.canRedo();
    undo_->setText(undo ? text("mnuUndoStep").arg(stepCaption(h.undoLabel(), catalogue_))
                        : text("mnuUndo"));
    redo_->setText(redo ? text("mnuRedoStep").arg(stepCaption(h.redoLabel(), catalogue_))
                        : text("mnuRedo"));
    undo_->setEnabled(undo);
    redo_->setEnabled(redo);
}

void MainWindow::refreshRecentMenu() {
    recentMenu_->clear();
    for (const QString& path : settings_.recent) {
        // The menu shows native separators, while the path handed to openFile stays as it was
        // stored. The slot captures its own copy because remember changes the list being walked
        // here.
        QAction* a = recentMenu_->addAction(QDir::toNativeSeparators(path));
        connect(a, &QAction::triggered, this, [this, path] {
            if (confirmDiscard()) openFile(path);
        });
    }
    recentMenu_->setEnabled(!settings_.recent.isEmpty());
}

void MainWindow::remember(const QString& path) {
    rememberRecent(settings_, path);
    writeSettings();
    refreshRecentMenu();
}

// True means that the caller may replace or drop the document. With nothing unsaved no question
// appears. "Save" counts as consent only if save() succeeds, so a cancelled file dialog or a
// failed write keeps the document; "Discard" returns true and any other answer false.
bool MainWindow::confirmDiscard() {
    if (!doc_.loaded() || !doc_.modified()) return true;
    const QString file =
        doc_.isNew() ? text("msgNewDatabase") : QDir::toNativeSeparators(doc_.filePath());
    const Answer answer = prompter_.question3(this, BoxKind::Warning, text("boxUnsaved"),
                                              text("msgUnsaved").arg(file) +
                                                  QStringLiteral("\n\n") + text("msgSaveFirst"),
                                              text("btnSave"), text("btnDiscard"), text("opd2_1"));
    if (answer == Answer::Yes) return save();
    return answer == Answer::No;
}

// After a load: the main panel instead of the banner, the data menus, the global list mode.
void MainWindow::bringUp() {
    fx1_->hide();
    emptyArea_->hide();
    mainPanel_->show();
    // 100 is the number of DisplayMode::Global, the mode of the first sort entry.
    listViews_->markMode(100);
    mainPanel_->satFavPages()->setCurrentWidget(mainPanel_->satellitePage());
    listViews_->afterLoad();
    // The data menus were hidden while no document was loaded, so they are worked out again now.
    restoreMenuState();
    runner_->refresh(Refresh::Favourites);
}

// Does not ask about unsaved changes: both BtnOpenClick and the recent files menu call
// confirmDiscard first, and a new caller has to do the same. openContainer's refusal travels in
// the Outcome, and when runFile returns false the visible panel and the recent list stay as they
// were.
bool MainWindow::openFile(const QString& path) {
    const bool opened = runner_->runFile(actions_.caption(QStringLiteral("menu1_1")),
                                         [&](Document& doc) {
                                             Outcome o;
                                             o.refusal = openContainer(doc, path);
                                             return o;
                                         });
    if (!opened) return false;
    bringUp();
    remember(path);
    return true;
}

void MainWindow::BtnOpenClick() {
    if (!confirmDiscard()) return;
    const QString path =
        prompter_.openFile(this, QStringLiteral("DRAV HD Channel Editor - ") + text("dlgLoadZcl"),
                           folders_.home, QStringLiteral("ZCL file (*.zcl)"));
    if (path.isEmpty()) return;
    openFile(path);
}

// The result tells confirmDiscard, by way of save(), whether the data reached a file, so every
// cancelled step has to return false.
bool MainWindow::BtnSaveAsHDClick() {
    if (!doc_.loaded() || doc_.db().satCount() < 1) {
        prompter_.warning(this, text("boxWarning"), text("opd1_0"));
        return false;
    }
    // The dialog starts in the folder of the current file; a new database or a relative path has
    // no such folder, so the home folder is used.
    const QFileInfo current(doc_.filePath());
    const QString folder =
        !doc_.isNew() && current.isAbsolute() ? current.absolutePath() : folders_.home;
    QString path =
        prompter_.saveFile(this, qs(kProduct) + QStringLiteral(" - ") + text("opd0_2"), folder,
                           QStringLiteral("ZCL file (*.zcl)"), QStringLiteral("zcl"));
    if (path.isEmpty()) return false;
    // "list" becomes "list.zcl", while a name that already has a suffix keeps it. This comes
    // before the existence test so that the question concerns the file that will really be
    // written.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".zcl");
    if (QFileInfo::exists(path)) {
        const QString question = QLatin1Char('[') + path + QStringLiteral("]\r\n") +
                                 text("opd3_17") + QStringLiteral("\r\n");
        if (prompter_.question(this, BoxKind::Warning, text("boxWarning"), question) != Answer::Yes)
            return false;
    }
    return saveTo(path, actions_.caption(QStringLiteral("menu1_2")));
}

bool MainWindow::saveTo(const QString& path, const QString& what) {
    // The core writes a temporary file and renames it over the target, so the old file
    // stays intact until the new one is complete; the first time a file is replaced, the old
    // one is kept beside it as "<file>.bak".
    SaveOutcome outcome;
    // The lambda returns a refresh whatever saveContainer answers, so a true result here does not
    // prove that the file was written. The switch below reads that from outcome, which the lambda
    // fills by reference.
    const bool saved = runner_->runFile(what, [&](Document& doc) {
        outcome = saveContainer(doc, path, SaveOptions{.keepBackup = true});
        // The save ended the bold mark of the channels added since the last save.
        return Outcome::changed(Refresh::MainList | Refresh::Favourites);
    });
    if (!saved) return false;
    switch (outcome.status) {
    case SaveStatus::NoData:
        prompter_.warning(this, text("boxWarning"), text("opd1_0"));
        return false;
    case SaveStatus::Failed:
        prompter_.error(this, text("boxError"), path + QStringLiteral("\n") + outcome.error);
        return false;
    case SaveStatus::Saved:
        break;
    }
    prompter_.information(this, text("boxInformation"), path + QLatin1Char(' ') + text("opd1_2"));
    // Reached only with SaveStatus::Saved, so a failed target does not enter the recent list.
    remember(path);
    return true;
}

// Files > Save: the opened file written in place (with its backup the first time); a new
// database, which has no file yet, is saved as with "Save as ZCL File".
bool MainWindow::save() {
    if (!doc_.loaded() || doc_.db().satCount() < 1) {
        prompter_.warning(this, text("boxWarning"), text("opd1_0"));
        return false;
    }
    // A relative path is treated like a missing one, and the user picks the place.
    if (doc_.isNew() || !QFileInfo(doc_.filePath()).isAbsolute()) return BtnSaveAsHDClick();
    return saveTo(doc_.filePath(), actions_.caption(QStringLiteral("menuSave")));
}

void MainWindow::BtnOpenInternal() {
    // Unsaved changes: one question, Save / Discard / Cancel; otherwise the warning alone.
    if (doc_.loaded() && doc_.modified()) {
        if (!confirmDiscard()) return;
    } else if (doc_.loaded() && prompter_.question(this, BoxKind::Warning, text("boxWarning"),
                                                   newFileWarning()) != Answer::Yes) {
        return;
    }
    // This only opens the panel. The current document is left alone until the panel's accepted
    // signal reaches newFileChosen, so abandoning the panel keeps it.
    host_->setWindowTitle(actions_.action(QStringLiteral("menu1_0"))->text());
    host_->showInCommon(newPanel_);
}

// Unsaved changes were settled in BtnOpenInternal before the panel opened. Unlike openFile it does
// not call remember, since a new database has no path yet.
void MainWindow::newFileChosen(int option) {
    host_->closeInCommon(newPanel_);
    const bool made = runner_->runFile(actions_.caption(QStringLiteral("menu1_0")),
                                       [&](Document& doc) {
                                           Outcome o;
                                           o.refusal = newFile(doc, option);
                                           return o;
                                       });
    if (made) bringUp();
}

void MainWindow::showAbout() {
    // The size must be final before the box is centred, because its rect() enters the position. On
    // a 1920 by 1080 area starting at 0,0 a box of 400 by 300 moves to 760,390 (959 - 199 and 539
    // - 149).
    about_->adjustSize();
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        about_->move(s->availableGeometry().center() - about_->rect().center());
    about_->open();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Tested first, so no question appears while a verification is running.
    if (verifyRunning()) {
        event->ignore();
        return;
    }
    // Unsaved changes: one question, Save / Discard / Cancel; otherwise the exit question.
    const bool leave =
        doc_.loaded() && doc_.modified()
            ? confirmDiscard()
            : prompter_.question(this, BoxKind::Question, qs(kBanner),
                                 text("msgThanks").arg(qs(kProduct)) + QStringLiteral("\n\n") +
                                     text("msgExit"),
                                 text("opd2_2") + QLatin1Char(' '), text("opd2_3")) == Answer::Yes;
    if (!leave) {
        event->ignore();
        return;
    }
    // Taken only once leaving is settled; the constructor restores it at the next start.
    settings_.geometry = saveGeometry();
    writeSettings();
    event->accept();
}

} // namespace teshhd::gui
