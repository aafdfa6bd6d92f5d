/*
 * Moves a reference between disk and memory and reports failure as a Refusal, with an empty
 * optional for success. Loading opens the file, then chooses by its name alone: a container goes
 * through openContainer and referenceOf, while other names are read as text and parsed by
 * readReferenceList. Exporting runs the other way, from the open document through
 * referenceListText to writeFileAtomically, once the checks on the target path have passed.
 */
#include "reference/reference_file.h"

#include "base/atomic_file.h"
#include "base/input_file.h"
#include "document/file_commands.h"
#include "export/export_target.h"
#include "reference/reference_list.h"

#include <QDir>
#include <QFile>

namespace teshhd {

namespace {

std::string native(const QString& path) {
    return QDir::toNativeSeparators(path).toStdString();
}

Refusal fileError(const QString& path, const QString& reason) {
    return Refusal{Message("%s: %s", {native(path), reason.toStdString()}), "Error file"};
}

} // namespace

bool isContainerName(const QString& path) {
    return path.endsWith(QStringLiteral(".zcl"), Qt::CaseInsensitive);
}

std::optional<Refusal> loadReference(const QString& path, Reference& out) {
    QFile file(path);
    QString error;
    if (!openInputFile(file, QIODevice::ReadOnly, &error)) return fileError(path, error);

    if (isContainerName(path)) {
        // The container gets a Document of its own, separate from the one being edited, and a
        // refusal returns before out is assigned.
        Document doc;
        if (auto refused = openContainer(doc, file, path)) return refused;
        out = referenceOf(doc);
        return std::nullopt;
    }

    // One byte more than the limit is asked for: a file of exactly 16777216 bytes passes, while a
    // longer one yields 16777217 and is refused without being read whole.
    const QByteArray bytes = file.read(kMaxReferenceListBytes + 1);
    if (file.error() != QFileDevice::NoError) return fileError(path, file.errorString());
    if (bytes.size() > kMaxReferenceListBytes)
        return Refusal{
            Message("%s is larger than a reference list can be (16 MB).", {native(path)}),
            "Reference list"};
    Reference ref;
    if (std::optional<Message> error =
            readReferenceList(std::string_view(bytes.constData(), size_t(bytes.size())), ref))
        return Refusal{std::move(*error), "Reference list"};
    out = std::move(ref);
    return std::nullopt;
}

std::optional<Refusal> exportReferenceList(const Document& doc, const QString& path) {
    if (!doc.loaded()) return Refusal{"opd1_0", "Warning"};
    if (isContainerName(path))
        return Refusal{Message("%s: a reference list is not written to a .zcl file, which would "
                               "be read as a container.",
                               {native(path)}),
                       "Reference list"};
    if (!doc.isNew() && exports::isSameFile(path, doc.filePath()))
        return Refusal{Message("%s is the open database's file; the reference list is not "
                               "written over it.",
                               {native(path)}),
                       "Reference list"};
    // The whole text is built in memory before the target is touched.
    const std::string text = referenceListText(referenceOf(doc));
    const QString error = writeFileAtomically(path, text);
    if (!error.isEmpty())
        return Refusal{Message("%s: %s", {native(path), error.toStdString()}), "Error"};
    return std::nullopt;
}

} // namespace teshhd
