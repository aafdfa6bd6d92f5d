// The message catalogue: user-visible texts keyed by their label names (opd1_0, lbwait, ...).
#pragma once

#include "base/message.h"
#include "i18n/language_file.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace teshhd::i18n {

class Catalogue {
  public:
    // The built-in texts: every caption and hint of the built-in English language file.
    static Catalogue builtIn();
    // The text of a label; the label name itself when the catalogue has no such entry.
    QString text(const QString& label) const;
    // The shown text of a message: its label's text (or the key itself) with the arguments.
    QString render(const Message& m) const;
    void set(const QString& label, const QString& text) { texts_.insert(label, text); }
    bool contains(const QString& label) const { return texts_.contains(label); }
    // The hint of a control; empty when the catalogue has none.
    QString hint(const QString& control) const { return hints_.value(control); }
    void setHint(const QString& control, const QString& hint) { hints_.insert(control, hint); }
    bool containsHint(const QString& control) const { return hints_.contains(control); }
    // Label and control names, sorted, for listing.
    QStringList labels() const;
    QStringList hintControls() const;
    // Takes the captions and hints the file gives for labels and controls of the catalogue;
    // entries for names the catalogue does not know, or for other properties, are skipped.
    void apply(const LanguageFile& file);

  private:
    QHash<QString, QString> texts_;
    QHash<QString, QString> hints_;
};

} // namespace teshhd::i18n
