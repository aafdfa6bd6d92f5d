// Captions that repeat another text, copied after every application of a language file.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace teshhd::gui {

struct DerivedCaption {
    enum class Kind {
        Caption, // the target's caption takes the source's text
        Items,   // the target radio group's items take the sources' texts, then item 0
        Fixed,   // the target's caption is always the text given as source
    };
    QString target;      // object name; "name/child" addresses a child object of a control
    QStringList sources; // label or control names (Fixed: the text itself)
    Kind kind = Kind::Caption;
};

// The table in the order the copies are made. Targets that do not exist are skipped, so
// later panels join by just bearing their names.
const QList<DerivedCaption>& derivedCaptions();

// The text of a source name, or nothing when it is unknown.
using SourceText = std::function<std::optional<QString>(const QString&)>;

// Copies the derived captions under `root`; returns how many targets changed.
int showAdditif(QObject* root, const SourceText& textOf);

} // namespace teshhd::gui
