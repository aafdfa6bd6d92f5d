// The language files that come with the program besides the built-in English one (French,
// German), built into it and put into the language folder for Tools > Language.
#pragma once

#include <QString>
#include <QStringList>

namespace teshhd::gui {

// The names of the shipped files ("French.xml", ...).
QStringList shippedLanguageFiles();
// A shipped file's bytes; empty for a name that is not shipped.
QByteArray shippedLanguageFile(const QString& name);

// Writes every shipped file that `languageDir` lacks; a file of that name already there (a
// user's own, or one the user changed) is never replaced. Returns the names written; a file
// that cannot be written is skipped (the program runs on without it).
QStringList putShippedLanguageFiles(const QString& languageDir);

} // namespace teshhd::gui
