/*
 * Writes through QSaveFile, which puts the bytes in a temporary file and replaces the target only
 * on commit, so each earlier return leaves the target unchanged.
 */
#include "export/file_write.h"

#include <QSaveFile>

namespace teshhd::exports {

QString writeFileWhole(const QString& path, std::string_view bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit()) return file.errorString();
    return {};
}

} // namespace teshhd::exports
