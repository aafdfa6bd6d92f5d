// The main window and the composition root of the window: the menus (registered by name),
// the start banner, the main panel and date line, the file commands, and every feature built
// with the context it works through.
#pragma once

#include "document/document.h"
#include "document/outcome.h"
#include "i18n/catalogue.h"
#include "shell/action_registry.h"
#include "shell/app_settings.h"
#include "shell/program_folders.h"

#include <QHash>
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;

namespace teshhd::gui {

class AboutBox;
class ChannelCommands;
class ChannelEditor;
class ChannelOrder;
class CommandRunner;
class CompareCommands;
class ContextMenus;
class ExtrasPanel;
class FavouritePage;
class ImportWizard;
class ListViews;
class MainPanel;
class NewFilePanel;
class PanelHost;
class Prompter;
class ReferenceExport;
class ReferencePanel;
class SatelliteCommands;
class SatelliteEditor;
class SourceViews;
class TransponderCommands;
class TransponderEditor;
class U2CPanel;
class UpdateWizard;
class VerifyPanel;
struct FeatureContext;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // Builds the window, reads the settings file and writes it back, applies the skin.
    MainWindow(const ProgramFolders& folders, Prompter& prompter, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The file commands (menu entries File > Open, Save, New), each through the runner.
    void BtnOpenClick();
    bool openFile(const QString& path); // the load without the dialog
    // "Save as ZCL File"; true when the file was written.
    bool BtnSaveAsHDClick();
    // "Save": the opened file in place; a new database as "Save as ZCL File".
    bool save();
    // Asks Save / Discard / Cancel while the document holds unsaved changes; true when the
    // caller may go on (saved or discarded).
    bool confirmDiscard();
    void BtnOpenInternal();
    // Tools > Language: choose a language file, apply it and remember it.
    void mnuLangClick();
    // Tools > Skin: 1, 2 or 3; any other tag changes nothing.
    void mnuskinClick(int tag);
    void showAbout();

    // Applies a language file to the window and the message catalogue, then the derived
    // captions. False with `error` filled when the file cannot be read; nothing changes then.
    bool applyLanguageFile(const QString& path, QString* error);
    // The derived-caption step.
    void ShowAdditif();

    // The pieces the window is built from, for tests and the program's start.
    Document& document() { return doc_; }
    CommandRunner& runner() { return *runner_; }
    Prompter& prompter() const { return prompter_; }
    const i18n::Catalogue& catalogue() const { return catalogue_; }
    const AppSettings& settings() const { return settings_; }
    ActionRegistry& actions() { return actions_; }
    int skin() const { return skin_; }
    PanelHost* panelHost() const { return host_; }
    ContextMenus* contextMenus() const { return contextMenus_; }
    MainPanel* mainPanel() const { return mainPanel_; }
    ListViews* listViews() const { return listViews_; }
    SourceViews* sources() const { return sources_; }
    FavouritePage* favourites() const { return favourites_; }
    ChannelCommands* channelCommands() const { return channelCommands_; }
    ChannelEditor* channelEditor() const { return channelEditor_; }
    NewFilePanel* newFilePanel() const { return newPanel_; }
    U2CPanel* u2cPanel() const { return u2cPanel_; }
    ExtrasPanel* extrasPanel() const { return extrasPanel_; }
    VerifyPanel* verifyPanel() const { return verifyPanel_; }
    ReferencePanel* referencePanel() const { return referencePanel_; }
    ReferenceExport* referenceExport() const { return referenceExport_; }
    QLabel* dateLine() const { return lbFX_; }

    // While the optimise-and-verify pass runs the window refuses commands and closing.
    bool verifyRunning() const;

    bool writeSettings();
    void refreshDateLine();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenus();
    void buildCentre();
    void buildFeatures();
    bool saveTo(const QString& path, const QString& what);
    // A command or menu named `name`, captioned with the catalogue's text of that name.
    QAction* addCommand(QMenu* menu, const char* name, QKeySequence key = {});
    QMenu* addMenu(const char* name);
    bool readSettingsAtStart();
    void formShow();
    void applyLanguage(const i18n::LanguageFile& file);
    std::optional<QString> sourceText(const QString& name) const;
    void restoreMenuState();
    void refreshViews(Refresh r);
    void bringUp();
    void refreshTitle();
    void refreshUndoMenu();
    void refreshRecentMenu();
    void remember(const QString& path);
    void setSkin(int skin);
    void newFileChosen(int option);
    void verifyRunningChanged(bool running);
    QString text(const char* label) const;
    QString newFileWarning() const;

    ProgramFolders folders_;
    Prompter& prompter_;
    SettingsFile settingsFile_;
    AppSettings settings_;
    Document doc_;
    i18n::Catalogue catalogue_;
    ActionRegistry actions_;
    std::unique_ptr<CommandRunner> runner_;
    std::unique_ptr<FeatureContext> ctx_;
    // Captions last given by language files, for derived captions whose source control
    // does not exist in this window.
    QHash<QString, QString> fileCaptions_;
    int skin_ = 1;
    bool skinApplied_ = false;
    bool shown_ = false;

    QLabel* fx1_ = nullptr;
    QLabel* lbFX_ = nullptr;
    QWidget* emptyArea_ = nullptr;
    MainPanel* mainPanel_ = nullptr;
    PanelHost* host_ = nullptr;
    NewFilePanel* newPanel_ = nullptr;
    AboutBox* about_ = nullptr;
    QList<QMenu*> dataMenus_;             // shown only while a container is loaded
    std::array<QMenu*, 3> copiedMenus_{}; // Satellite, Transponder, Channel
    ContextMenus* contextMenus_ = nullptr;
    QActionGroup* skinGroup_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QTimer clock_;

    // The features.
    ListViews* listViews_ = nullptr;
    SourceViews* sources_ = nullptr;
    FavouritePage* favourites_ = nullptr;
    ChannelCommands* channelCommands_ = nullptr;
    ChannelOrder* channelOrder_ = nullptr;
    SatelliteCommands* satelliteCommands_ = nullptr;
    TransponderCommands* transponderCommands_ = nullptr;
    SatelliteEditor* satelliteEditor_ = nullptr;
    TransponderEditor* transponderEditor_ = nullptr;
    ChannelEditor* channelEditor_ = nullptr;
    U2CPanel* u2cPanel_ = nullptr;
    ExtrasPanel* extrasPanel_ = nullptr;
    CompareCommands* compare_ = nullptr;
    VerifyPanel* verifyPanel_ = nullptr;
    UpdateWizard* updateWizard_ = nullptr;
    ImportWizard* importWizard_ = nullptr;
    ReferencePanel* referencePanel_ = nullptr;
    ReferenceExport* referenceExport_ = nullptr;
};

} // namespace teshhd::gui
