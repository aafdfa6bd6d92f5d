/*
 * Lists the XML files held in the program's language resource folder, reads them, and copies those
 * a disk folder lacks. The listing drives the rest: a name outside it is not read, and the copying
 * loop walks it.
 */
#include "shell/shipped_languages.h"

#include "base/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace teshhd::gui {

namespace {

const QString kResourceDir = QStringLiteral(":/lang");

} // namespace

QStringList shippedLanguageFiles() {
    return QDir(kResourceDir).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
}

QByteArray shippedLanguageFile(const QString& name) {
    if (!shippedLanguageFiles().contains(name)) return {};
    QFile f(kResourceDir + QLatin1Char('/') + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList putShippedLanguageFiles(const QString& languageDir) {
    QStringList written;
    for (const QString& name : shippedLanguageFiles()) {
        // exists() follows a link and is false for a broken one, hence the second test with
        // isSymLink().
        const QString path = QDir(languageDir).filePath(name);
        // Whatever stands under that name stays: a file, or even a folder.
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) continue;
        const QByteArray bytes = shippedLanguageFile(name);
        // An empty result from writeFileAtomically counts as success. A resource that gave no
        // bytes is neither written nor reported.
        if (!bytes.isEmpty() && writeFileAtomically(path, bytes).isEmpty()) written.append(name);
    }
    return written;
}

} // namespace teshhd::gui
