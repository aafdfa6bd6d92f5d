// A page of the satellite listing web site saved to a file, read for an update.
#pragma once

#include "base/message.h"

#include <QByteArray>
#include <QString>

namespace teshhd::update {

struct PageFile {
    QByteArray bytes; // the page as saved (UTF-8 is expected; any bytes are read)
    Message problem;  // why the file could not be read; empty when it was
};

// Reads the whole file. A path that is not a regular file (a folder, a named pipe, a device)
// is refused at once, without opening it: a pipe would block until something writes to it.
PageFile readPageFile(const QString& path);

} // namespace teshhd::update
