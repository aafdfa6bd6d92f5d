// The message catalogue: user-visible texts keyed by their label names (opd1_0, lbwait, ...).
#pragma once

#include "i18n/language_file.h"

#include <QHash>
#include <QString>

namespace teshhd::i18n {

class Catalogue {
  public:
    // The built-in texts, as the built-in English language file leaves them.
    static Catalogue builtIn();
    // The text of a label; the label name itself when the catalogue has no such entry.
    QString text(const QString& label) const;
    void set(const QString& label, const QString& text) { texts_.insert(label, text); }
    bool contains(const QString& label) const { return texts_.contains(label); }
    // Takes the captions the file gives for labels of the catalogue.
    void apply(const LanguageFile& file);

  private:
    QHash<QString, QString> texts_;
};

} // namespace teshhd::i18n
