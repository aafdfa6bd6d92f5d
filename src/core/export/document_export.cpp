/*
 * Picks a document format from a file name, has the matching writer build the bytes in memory, and
 * saves them.
 */
#include "export/document_export.h"

#include "base/atomic_file.h"
#include "export/html_document.h"
#include "export/rtf_document.h"
#include "export/xls_document.h"

#include <QFileInfo>
#include <exception>

namespace teshhd::exports {

std::optional<DocumentFormat> documentFormatFor(const QString& path) {
    // The suffix is what follows the last dot, so "list.old.XLS" counts as xls.
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("xls")) return DocumentFormat::Xls;
    if (ext == QLatin1String("htm") || ext == QLatin1String("html")) return DocumentFormat::Html;
    if (ext == QLatin1String("doc")) return DocumentFormat::Doc;
    return std::nullopt;
}

std::string documentBytes(const PrintTable& table, DocumentFormat format) {
    switch (format) {
    case DocumentFormat::Xls:
        return xlsDocument(table);
    case DocumentFormat::Html:
        return htmlDocument(table);
    case DocumentFormat::Doc:
        return rtfDocument(table);
    }
    // Reached only with a value outside the enumerators.
    return {};
}

QString saveDocument(const PrintTable& table, DocumentFormat format, const QString& path) {
    std::string bytes;
    // The bytes are built before the file is touched, so a writer that throws leaves the target as
    // it was, and its message becomes the result.
    try {
        bytes = documentBytes(table, format);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return writeFileAtomically(path, bytes);
}

} // namespace teshhd::exports
