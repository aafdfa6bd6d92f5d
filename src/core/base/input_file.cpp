/*
 * Keeps folders, pipes and devices from being opened for reading, by checking the path's kind
 * before the open.
 */
#include "base/input_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace teshhd {

bool isIrregularFile(const QString& path) {
    const QFileInfo info(path);
    // A missing path is not irregular: it passes on to open(), whose system message then explains
    // the failure.
    return info.exists() && !info.isFile();
}

std::string notRegularFileText(const QString& path) {
    return QDir::toNativeSeparators(path).toStdString() + " is not a regular file";
}

bool openInputFile(QFile& file, QIODevice::OpenMode mode, QString* error) {
    if (isIrregularFile(file.fileName())) {
        if (error) *error = QString::fromStdString(notRegularFileText(file.fileName()));
        return false;
    }
    if (file.open(mode)) return true;
    if (error) *error = file.errorString();
    return false;
}

} // namespace teshhd
