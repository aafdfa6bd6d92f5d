#include "update/bonus_files.h"

#include <QSaveFile>

namespace teshhd::update {

bool writeBonusFile(const QString& path, const std::vector<std::string>& lines, QString* error) {
    QByteArray bytes;
    for (const std::string& line : lines) {
        bytes.append(line.data(), qsizetype(line.size()));
        bytes.append("\r\n", 2);
    }
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error) *error = file.errorString();
    return false;
}

} // namespace teshhd::update
