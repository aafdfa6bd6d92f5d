// The bonus files of the Internet update: the XML and semicolon texts of a satellite's page.
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace teshhd::update {

// Writes Windows-1252 lines with CR LF after every line, the last included, replacing an
// existing file (through a temporary file, so a failed write leaves the old file whole).
// False with the reason in `error` when the file cannot be written.
bool writeBonusFile(const QString& path, const std::vector<std::string>& lines,
                    QString* error = nullptr);

} // namespace teshhd::update
