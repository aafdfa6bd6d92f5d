// Texts of the window looked up in the message catalogue by label, set again whenever a
// language file is applied: captions and hints of controls whose name is not their label,
// item texts of lists and radio groups, header texts, and any text built from labels.
#pragma once

#include "i18n/catalogue.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QTreeWidget;

namespace teshhd::gui {

class RadioGroup;

// The texts the program starts with: the built-in English language file and the catalogue's
// own texts. Windows built before a language file is applied show these.
const i18n::Catalogue& builtInCatalogue();

// Sets a text of `target` from a catalogue now (the given one, or the built-in one) and again
// at every applyBoundTexts() over a root that holds `target`. The binding lives and dies with
// `target`.
using TextSetter = std::function<void(const i18n::Catalogue&)>;
void bindTexts(QObject* target, TextSetter set, const i18n::Catalogue& now = builtInCatalogue());

// The usual bindings: a control's caption (as a language file sets it) from the caption of a
// label, its hint from the hint of a label, the items of a list or of a radio group (the current
// item is kept), the header texts of a tree.
void bindCaption(QObject* control, const QString& label,
                 const i18n::Catalogue& now = builtInCatalogue());
void bindHint(QObject* control, const QString& label,
              const i18n::Catalogue& now = builtInCatalogue());
void bindItems(QComboBox* box, const QStringList& labels,
               const i18n::Catalogue& now = builtInCatalogue());
void bindItems(RadioGroup* group, const QStringList& labels,
               const i18n::Catalogue& now = builtInCatalogue());
void bindHeader(QTreeWidget* tree, const QStringList& labels,
                const i18n::Catalogue& now = builtInCatalogue());

// Runs every binding of `root` and of the objects under it; returns how many ran.
int applyBoundTexts(QObject* root, const i18n::Catalogue& catalogue);

// "name0", "name1", ...: the labels of the items of a list or group named `name`.
QStringList itemLabels(const QString& name, int count);

} // namespace teshhd::gui
