#include "i18n/language_file.h"

namespace teshhd::i18n {

std::optional<LanguageFile> parseLanguageFile(const QByteArray&, QString* error) {
    if (error) *error = QStringLiteral("not implemented");
    return std::nullopt;
}

std::optional<LanguageFile> readLanguageFile(const QString&, QString* error) {
    if (error) *error = QStringLiteral("not implemented");
    return std::nullopt;
}

QByteArray builtInEnglishFile() { return {}; }
QList<LanguageEntry> builtInEnglishEntries() { return {}; }

} // namespace teshhd::i18n
