/*
 * Decides whether an export may go to a path by comparing files, not just path texts, and then
 * checking the name's ending.
 */
#include "export/export_target.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace teshhd::exports {

bool isSameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
#ifdef Q_OS_UNIX
    struct stat sa {};
    struct stat sb {};
    // stat follows links, and it fails for a file that does not exist, so a new target never
    // counts as the same file.
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#else
    const QString ca = QFileInfo(a).canonicalFilePath();
    // The canonical path of a missing file is empty; without this test two missing files would
    // compare equal.
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
#endif
}

bool hasContainerName(const QString& path) {
    return path.endsWith(QLatin1String(".zcl"), Qt::CaseInsensitive);
}

std::optional<Message> exportTargetRefusal(const QString& target, const QString& source) {
    const std::string shown = QDir::toNativeSeparators(target).toStdString();
    // Tested first, so a source that itself ends in .zcl gets the more specific message.
    if (isSameFile(target, source))
        return Message("%s is the file of the database being exported: it is not replaced.",
                       {shown});
    if (hasContainerName(target))
        return Message("%s ends in .zcl, the name of a database file: an export is not "
                       "written there.",
                       {shown});
    return std::nullopt;
}

} // namespace teshhd::exports
