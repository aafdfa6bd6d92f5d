#include "base/atomic_file.h"

#include <QIODevice>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace teshhd {

namespace {

// A device message that says nothing is replaced by the system's last reason, if it has one.
QString reasonOf(const QIODevice& dev, int systemError) {
    QString reason = dev.errorString();
    if ((reason.isEmpty() || reason == QLatin1String("Unknown error")) && systemError != 0)
        reason = QString::fromLocal8Bit(std::strerror(systemError));
    return reason.isEmpty() ? QStringLiteral("the device accepted no more data") : reason;
}

} // namespace

bool writeAll(QIODevice& dev, const char* data, qint64 size, QString* error) {
    qint64 done = 0;
    while (done < size) {
        errno = 0;
        const qint64 w = dev.write(data + done, size - done);
        if (w <= 0) {
            if (error) *error = reasonOf(dev, errno);
            return false;
        }
        done += w;
    }
    return true;
}

AtomicFile::AtomicFile(const QString& path) : file_(path) {
    // Unbuffered: every write reaches the system at once, so its failure is seen here and not
    // in a flush that a commit would not check.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) fail(file_.errorString());
}

bool AtomicFile::fail(const QString& reason) {
    if (error_.isEmpty())
        error_ = reason.isEmpty() ? QStringLiteral("the file could not be written") : reason;
    if (file_.isOpen()) file_.cancelWriting();
    return false;
}

bool AtomicFile::write(const char* data, qint64 size) {
    if (!error_.isEmpty()) return false;
    QString reason;
    return writeAll(file_, data, size, &reason) || fail(reason);
}

bool AtomicFile::commit() {
    if (!error_.isEmpty()) return false;
#ifdef Q_OS_UNIX
    // Some file systems (network shares, quotas) report a failed write only when the data
    // reaches the device; the rename must not happen then.
    if (::fsync(file_.handle()) != 0 && errno != EINVAL)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
#endif
    if (!file_.commit()) {
        error_ = file_.errorString();
        if (error_.isEmpty()) error_ = QStringLiteral("the file could not be put in place");
        return false;
    }
    return true;
}

QString writeFileAtomically(const QString& path, QByteArrayView bytes) {
    AtomicFile file(path);
    file.write(bytes);
    file.commit();
    return file.error();
}

} // namespace teshhd
