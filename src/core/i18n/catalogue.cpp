/*
 * Keeps captions and hints in two maps and looks texts up by name. builtIn fills the maps and
 * thereby fixes the known names; apply then only replaces texts under those names, so a language
 * file with gaps leaves the built-in text standing.
 */
#include "i18n/catalogue.h"

#include <algorithm>

namespace teshhd::i18n {

namespace {

const QString kCaption = QStringLiteral("Caption");
const QString kHint = QStringLiteral("Hint");

// A QHash has no fixed order, so the keys are sorted to give the same listing on each run.
QStringList sortedKeys(const QHash<QString, QString>& map) {
    QStringList keys = map.keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace

// Entries with another property are ignored. If a name occurs twice, the later text wins.
Catalogue Catalogue::builtIn() {
    Catalogue c;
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
        // The contains test is needed because operator[] would insert an unknown name.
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
            // The key is a view without a guaranteed null end, so its length is passed. A missing
            // label is reported as nullopt, which an empty caption is not.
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
