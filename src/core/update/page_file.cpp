/*
 * Reads a saved page whole into memory; a failure at any step comes back as the problem text with
 * no bytes, so that text must be tested first.
 */
#include "update/page_file.h"

#include "base/input_file.h"

#include <QDir>
#include <QFile>

namespace teshhd::update {

PageFile readPageFile(const QString& path) {
    PageFile page;
    const std::string name = QDir::toNativeSeparators(path).toStdString();
    if (isIrregularFile(path)) {
        page.problem = Message("The page %s cannot be read: it is not a regular file.", {name});
        return page;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        page.problem =
            Message("The page %s cannot be read: %s", {name, file.errorString().toStdString()});
        return page;
    }
    page.bytes = file.readAll();
    // readAll can return part of a page when reading breaks off, and only the error state tells
    // that from a complete one.
    if (file.error() != QFileDevice::NoError) {
        page.problem =
            Message("The page %s cannot be read: %s", {name, file.errorString().toStdString()});
        page.bytes.clear();
    }
    return page;
}

} // namespace teshhd::update
