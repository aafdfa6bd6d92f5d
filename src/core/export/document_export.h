// The conversions of the print window: the table written as an .xls, .htm or .doc file.
#pragma once

#include "export/print_table.h"

#include <QString>
#include <optional>
#include <string>

namespace teshhd::exports {

enum class DocumentFormat { Xls, Html, Doc };

// By the file's extension, in any case: .xls, .htm or .html, .doc; none for anything else.
std::optional<DocumentFormat> documentFormatFor(const QString& path);

// The file's bytes. Throws std::exception when the writer cannot build them.
std::string documentBytes(const PrintTable& table, DocumentFormat format);

// Writes the document to `path` whole, replacing an existing file. Returns the writer's or
// the platform's message on failure (nothing at `path` changes then), empty on success.
QString saveDocument(const PrintTable& table, DocumentFormat format, const QString& path);

} // namespace teshhd::exports
