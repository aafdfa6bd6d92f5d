// A small file system mounted for one test (root only), filled up to a chosen free space.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace teshhd::test {

// A tmpfs of `size` bytes mounted on a folder of its own, unmounted when destroyed. Mounting
// needs root: without it mounted() is false and the test skips.
class SmallFileSystem {
  public:
    explicit SmallFileSystem(qint64 size);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return mountPoint_; }
    QString filePath(const QString& name) const { return mountPoint_ + '/' + name; }

    // Fills the file system with the file "filler" until about `free` bytes are left (a
    // whole number of pages; 0: full). False when the filler could not be written.
    bool fill(qint64 free);

  private:
    QTemporaryDir dir_;
    QString mountPoint_;
    bool mounted_ = false;
};

} // namespace teshhd::test
