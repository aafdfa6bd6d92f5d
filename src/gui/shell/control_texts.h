// Captions and hints of the window's controls, addressed by object name.
#pragma once

#include "i18n/language_file.h"

#include <QObject>
#include <QString>
#include <optional>

namespace teshhd::gui {

// The control of `root` (or root itself) with this object name; the first one found.
QObject* findControl(QObject* root, const QString& name);

// The caption of a control as a language file sees it: a menu's title, an action's,
// button's or label's text, a group box's title, a tab page's tab text. Nothing for
// controls that have no caption.
std::optional<QString> controlCaption(QObject* control);
bool setControlCaption(QObject* control, const QString& text);
bool setControlHint(QObject* control, const QString& text);

// Applies every "Caption" and "Hint" entry whose name matches a control under `root`;
// entries for missing controls or unknown properties are skipped. Returns how many applied.
int applyLanguageEntries(QObject* root, const QList<i18n::LanguageEntry>& entries);

} // namespace teshhd::gui
