// Starts the main window in an isolated program folder with a scripted prompter.
#pragma once

#include "i18n/language_file.h"
#include "app/main_window.h"
#include "shell/program_folders.h"
#include "shell/scripted_prompter.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace teshhd::test {

class WindowFixture {
  public:
    WindowFixture() : folders(gui::ProgramFolders::portable(dir.path() + "/home")) {}

    // FormCreate and FormShow, as the program does after preparing its folders.
    gui::MainWindow* start() {
        window.reset();
        if (!folders.prepare()) return nullptr;
        window = std::make_unique<gui::MainWindow>(folders, prompter);
        window->show();
        return window.get();
    }

    QString setting(const QString& key) const {
        QSettings s(folders.settingsFile, QSettings::IniFormat);
        return s.value(key).toString();
    }
    void writeSettings(const QString& lang, const QString& skin) const {
        QSettings s(folders.settingsFile, QSettings::IniFormat);
        s.setValue("Section/Lang", lang);
        s.setValue("Skin/Skin", skin);
    }

    template <typename T> T* find(const QString& name) const {
        return window ? window->findChild<T*>(name) : nullptr;
    }
    QAction* action(const QString& name) const { return find<QAction>(name); }
    void trigger(const QString& name) const {
        if (QAction* a = action(name)) a->trigger();
    }
    // A menu of the menu bar is there for the user: shown and enabled.
    bool menuPresent(const QString& name) const {
        QMenu* m = find<QMenu>(name);
        return m && m->menuAction()->isVisible() && m->menuAction()->isEnabled();
    }

    QTemporaryDir dir;
    gui::ProgramFolders folders;
    gui::ScriptedPrompter prompter;
    std::unique_ptr<gui::MainWindow> window;
};

inline QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

} // namespace teshhd::test
