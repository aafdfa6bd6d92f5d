/*
 * Runs the system's mount command on a folder inside a temporary directory and remembers in
 * mounted_ whether that worked. fill then uses up the space with one file and shortens it to free
 * the wanted amount.
 */
#include "support/small_filesystem.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>

namespace teshhd::test {

SmallFileSystem::SmallFileSystem(qint64 size) : mountPoint_(dir_.path() + "/small") {
    QDir().mkpath(mountPoint_);
    QProcess mount;
    // The attempt fails quietly for a user who may not mount.
    mount.setProcessChannelMode(QProcess::MergedChannels);
    mount.start("mount",
                {"-t", "tmpfs", "-o", QStringLiteral("size=%1").arg(size), "tmpfs", mountPoint_});
    // The exit code counts only after a normal end within 30 seconds.
    mounted_ = mount.waitForFinished(30000) && mount.exitStatus() == QProcess::NormalExit &&
               mount.exitCode() == 0;
}

SmallFileSystem::~SmallFileSystem() {
    // Runs before dir_ is destroyed, so the folder is unmounted before its removal.
    if (mounted_) QProcess::execute("umount", {mountPoint_});
}

bool SmallFileSystem::fill(qint64 free) {
    QFile filler(filePath("filler"));
    // Unbuffered, so write itself reports a full disk.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    const QByteArray chunk(64 * 1024, 'f');
    qint64 size = 0;
    for (;;) {
        const qint64 w = filler.write(chunk);
        if (w <= 0) break;
        size += w;
    }
    // Giving back whole pages leaves exactly that much room.
    return filler.resize(std::max<qint64>(0, size - free));
}

} // namespace teshhd::test
