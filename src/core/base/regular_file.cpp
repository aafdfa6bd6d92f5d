/*
 * Classifies a path from file metadata alone, without opening it.
 */
#include "base/regular_file.h"

#include <QFileInfo>

namespace teshhd {

bool isIrregularFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isFile();
}

} // namespace teshhd
