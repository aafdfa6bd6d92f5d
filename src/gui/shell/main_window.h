// The main window: menus, start banner, main panel, date line and the file commands.
#pragma once

#include "document/document.h"
#include "document/outcome.h"
#include "i18n/catalogue.h"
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
class CommandRunner;
class CompareCommands;
class ContextMenus;
class ExtrasPanel;
class ListViews;
class MainPanel;
class NewFilePanel;
class PanelHost;
class Prompter;
class U2CPanel;
class VerifyPanel;

class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    // Builds the window, reads the settings file and writes it back, applies the skin.
    MainWindow(const ProgramFolders& folders, Prompter& prompter, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The file commands (menu entries File > Open, Save, New).
    void BtnOpenClick();
    bool openFile(const QString& path); // the load without the dialog
    // "Save as ZCL File"; true when the file was written.
    bool BtnSaveAsHDClick();
    // Asks Save / Discard / Cancel while the document holds unsaved changes; true when the
    // caller may go on (saved or discarded).
    bool confirmDiscard();
    void BtnOpenInternal();
    void menu1_6Click();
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

    Document& document() { return doc_; }
    // The current text of a message label (opd1_17, ...) and the caption of a command.
    QString text(const char* label) const;
    QString actionText(const char* name) const;
    // Runs the commands that change the document.
    CommandRunner& runner() { return *runner_; }
    Prompter& prompter() const { return prompter_; }
    // The channel and favourite commands with their views, editor and panels.
    ChannelCommands* channelCommands() const { return channelCommands_; }
    // The satellite, transponder and channel context menus and their menu-bar copies.
    ContextMenus* contextMenus() const { return contextMenus_; }
    const i18n::Catalogue& catalogue() const { return catalogue_; }
    const AppSettings& settings() const { return settings_; }
    const ProgramFolders& folders() const { return folders_; }
    int skin() const { return skin_; }
    PanelHost* panelHost() const { return host_; }
    NewFilePanel* newFilePanel() const { return newPanel_; }
    U2CPanel* u2cPanel() const { return u2cPanel_; }
    ExtrasPanel* extrasPanel() const { return extrasPanel_; }
    VerifyPanel* verifyPanel() const { return verifyPanel_; }
    MainPanel* mainPanel() const { return mainPanel_; }
    ListViews* listViews() const { return listViews_; }
    QLabel* dateLine() const { return lbFX_; }

    // Set while the optimise-and-verify pass runs: the window then refuses to close.
    void setVerifyRunning(bool running) { verifyRunning_ = running; }
    bool verifyRunning() const { return verifyRunning_; }

    bool writeSettings();
    void refreshDateLine();

  signals:
    // The views named were shown again (after a command, an undo, a load or a save).
    void viewsRefreshed(teshhd::Refresh r);

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenus();
    void buildCentre();
    QAction* addCommand(QMenu* menu, const char* name, const char* caption, QKeySequence key = {});
    void readSettingsAtStart();
    void formShow();
    void applyLanguage(const i18n::LanguageFile& file);
    std::optional<QString> sourceText(const QString& name) const;
    void restoreMenuState();
    void showRefusal(const Refusal& r);
    void refreshViews(Refresh r);
    void bringUp();
    void refreshTitle();
    void refreshUndoMenu();
    void refreshRecentMenu();
    void remember(const QString& path);
    void setSkin(int skin);
    void newFileChosen(int option);

    ProgramFolders folders_;
    Prompter& prompter_;
    SettingsFile settingsFile_;
    AppSettings settings_;
    Document doc_;
    std::unique_ptr<CommandRunner> runner_;
    i18n::Catalogue catalogue_;
    // Captions last given by language files, for derived captions whose source control
    // does not exist in this window.
    QHash<QString, QString> fileCaptions_;
    int skin_ = 1;
    bool verifyRunning_ = false;
    bool shown_ = false;

    QLabel* fx1_ = nullptr;
    QLabel* lbFX_ = nullptr;
    QWidget* emptyArea_ = nullptr;
    MainPanel* mainPanel_ = nullptr;
    PanelHost* host_ = nullptr;
    NewFilePanel* newPanel_ = nullptr;
    U2CPanel* u2cPanel_ = nullptr;
    ExtrasPanel* extrasPanel_ = nullptr;
    VerifyPanel* verifyPanel_ = nullptr;
    ListViews* listViews_ = nullptr;
    AboutBox* about_ = nullptr;
    QList<QMenu*> dataMenus_;             // shown only while a container is loaded
    std::array<QMenu*, 3> copiedMenus_{}; // Satellite, Transponder, Channel
    ContextMenus* contextMenus_ = nullptr;
    CompareCommands* compare_ = nullptr;
    ChannelCommands* channelCommands_ = nullptr;
    QActionGroup* skinGroup_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QActionGroup* sortGroup_ = nullptr;
    QTimer clock_;
};

} // namespace teshhd::gui
