// A write device that accepts a number of bytes and then fails, as a full disk does.
#pragma once

#include <QIODevice>
#include <algorithm>

namespace teshhd::test {

// A device that accepts `limit` bytes and then fails.
class FailingDevice : public QIODevice {
  public:
    explicit FailingDevice(qint64 limit) : limit_(limit) { open(QIODevice::WriteOnly); }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 n) override {
        qint64 taken = std::min(n, limit_ - written_);
        if (taken < n) setErrorString(QStringLiteral("No space left on device"));
        if (taken == 0) return -1;
        written_ += taken;
        return taken;
    }

  private:
    qint64 limit_;
    qint64 written_ = 0;
};

} // namespace teshhd::test
