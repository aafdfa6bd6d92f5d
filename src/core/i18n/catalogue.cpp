#include "i18n/catalogue.h"

#include <algorithm>

namespace teshhd::i18n {

namespace {

// Message labels and commands that the English file leaves out, with their own captions. Names are
// matched exactly: "lbupd" of the update wizard is not the file's "lbUpd".
constexpr std::pair<const char*, const char*> kOwnTexts[] = {
    {"lbupd", "Check the satellite(s)  you want to update."},
    // The Files menu's reference list commands.
    {"menuApplyReference", "Apply a reference list..."},
    {"menuExportReference", "Export a reference list..."},
};

// Hints of controls that the English file leaves out, as the window gives them.
constexpr std::pair<const char*, const char*> kOwnHints[] = {
    {"BtnStartUpd",
     "D\u00e9marrer la recherche et la mise \u00e0 jour des donn\u00e9es du satellite "
     "s\u00e9lectionn\u00e9..."},
    {"cbKeepOldName", "Conserver les modifications manuelles des noms de cha\u00eenes ."},
    {"cbUpperName", "Mettre les noms des cha\u00eenes en majuscule."},
    {"cbContiguous", "Corrige les transpondeurs contigus en les uniformisant."},
    {"emove", "< Press Enter to validate changes>"},
};

const QString kCaption = QStringLiteral("Caption");
const QString kHint = QStringLiteral("Hint");

QStringList sortedKeys(const QHash<QString, QString>& map) {
    QStringList keys = map.keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace

Catalogue Catalogue::builtIn() {
    Catalogue c;
    for (const auto& [label, text] : kOwnTexts)
        c.set(QString::fromLatin1(label), QString::fromUtf8(text));
    for (const auto& [control, hint] : kOwnHints)
        c.setHint(QString::fromLatin1(control), QString::fromUtf8(hint));
    for (const LanguageEntry& e : builtInEnglishEntries()) {
        if (e.property == kCaption)
            c.set(e.control, e.text);
        else if (e.property == kHint)
            c.setHint(e.control, e.text);
    }
    return c;
}

void Catalogue::apply(const LanguageFile& file) {
    for (const LanguageEntry& e : file.entries) {
        if (e.property == kCaption && texts_.contains(e.control))
            texts_[e.control] = e.text;
        else if (e.property == kHint && hints_.contains(e.control))
            hints_[e.control] = e.text;
    }
}

QString Catalogue::text(const QString& label) const {
    return texts_.value(label, label);
}

QString Catalogue::render(const Message& m) const {
    return QString::fromStdString(
        renderMessage(m, [this](std::string_view key) -> std::optional<std::string> {
            auto it = texts_.constFind(QString::fromUtf8(key.data(), qsizetype(key.size())));
            if (it == texts_.constEnd()) return std::nullopt;
            return it->toStdString();
        }));
}

QStringList Catalogue::labels() const {
    return sortedKeys(texts_);
}

QStringList Catalogue::hintControls() const {
    return sortedKeys(hints_);
}

} // namespace teshhd::i18n
