/*
 * Joins already encoded lines into one buffer and writes it in a single atomic step.
 */
#include "update/bonus_files.h"

#include "base/atomic_file.h"

namespace teshhd::update {

bool writeBonusFile(const QString& path, const std::vector<std::string>& lines, QString* error) {
    QByteArray bytes;
    for (const std::string& line : lines) {
        bytes.append(line.data(), qsizetype(line.size()));
        bytes.append("\r\n", 2);
    }
    const QString reason = writeFileAtomically(path, bytes);
    // Assigned on success too, so an earlier reason is cleared.
    if (error) *error = reason;
    return reason.isEmpty();
}

} // namespace teshhd::update
