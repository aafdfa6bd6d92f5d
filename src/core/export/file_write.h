// Writing an export file whole, so a failed write never leaves a broken file behind.
#pragma once

#include <QString>
#include <string_view>

namespace teshhd::exports {

// Writes `bytes` to a temporary file beside `path` and renames it over `path` (which is
// replaced when it exists). Returns the platform's message on failure, empty on success.
QString writeFileWhole(const QString& path, std::string_view bytes);

} // namespace teshhd::exports
