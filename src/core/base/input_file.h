// Files the program reads: only regular files are opened, so a read never waits on a pipe.
#pragma once

#include <QIODevice>
#include <QString>
#include <string>

class QFile;

namespace teshhd {

// Whether `path` names something that exists but is no regular file (a folder, a pipe, a
// device): reading a pipe waits until something writes to it, so such a path is refused
// before it is opened. A link counts as what it points to.
bool isIrregularFile(const QString& path);

// "<path> is not a regular file" (the path in the system's form, UTF-8).
std::string notRegularFileText(const QString& path);

// Opens `file` (its name set) with `mode` after that check. False with `error` set to the
// check's text or the system's message.
bool openInputFile(QFile& file, QIODevice::OpenMode mode, QString* error);

} // namespace teshhd
