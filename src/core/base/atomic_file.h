// A file written whole: every write and the commit checked, the old file kept on any failure.
#pragma once

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>
#include <string_view>

class QIODevice;

namespace teshhd {

// Writes all `size` bytes to `dev`. A short write is retried for the rest: the retry fails
// with the device's reason (a disk that fills up part way reports itself that way). False with
// `error` set to the device's message.
bool writeAll(QIODevice& dev, const char* data, qint64 size, QString* error);

// A file written through a temporary file beside the target, renamed over the target only once
// every piece is written and on the device. After a failed piece the later ones are skipped, and
// commit() reports the first failure and removes the temporary file: the target, when there is
// one, stays as it was. Destroyed without a commit, nothing changes either.
class AtomicFile {
  public:
    explicit AtomicFile(const QString& path);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Appends a piece; false once anything failed.
    bool write(const char* data, qint64 size);
    bool write(QByteArrayView bytes) { return write(bytes.data(), bytes.size()); }
    bool write(std::string_view bytes) { return write(bytes.data(), qint64(bytes.size())); }
    // Puts the file in place of the target; false when anything failed, the target untouched.
    bool commit();
    // Why the file could not be written: the device's or the system's message.
    const QString& error() const { return error_; }

  private:
    bool fail(const QString& reason);

    QSaveFile file_;
    QString error_;
};

// Writes `bytes` as the whole file at `path` through an AtomicFile. Returns the reason of a
// failure (nothing at `path` changed then), empty on success.
QString writeFileAtomically(const QString& path, QByteArrayView bytes);

} // namespace teshhd
