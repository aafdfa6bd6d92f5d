#include "reference/reference_file.h"

#include "database/container.h"
#include "document/file_commands.h"
#include "reference/reference_list.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <filesystem>
#include <system_error>

namespace teshhd {

namespace {

std::string native(const QString& path) {
    return QDir::toNativeSeparators(path).toStdString();
}

Refusal fileError(const QString& path, const QString& reason) {
    return Refusal{Message("%s: %s", {native(path), reason.toStdString()}), "Error file"};
}

// Whether both paths name one existing file (the same file through a link counts).
bool sameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    std::error_code error;
    const bool same = std::filesystem::equivalent(std::filesystem::path(a.toStdString()),
                                                  std::filesystem::path(b.toStdString()), error);
    return !error && same;
}

// Written as the container save writes: unbuffered, every write checked (a short write is
// retried, so that the device names its reason), and the old file replaced only by the commit.
QString writeWhole(const QString& path, std::string_view bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
    qint64 done = 0;
    while (done < qint64(bytes.size())) {
        const qint64 w = file.write(bytes.data() + done, qint64(bytes.size()) - done);
        if (w <= 0) {
            const QString error = file.errorString();
            file.cancelWriting();
            return error;
        }
        done += w;
    }
    if (!file.commit()) return file.errorString();
    return {};
}

} // namespace

bool isContainerName(const QString& path) {
    return path.endsWith(QStringLiteral(".zcl"), Qt::CaseInsensitive);
}

std::optional<Refusal> loadReference(const QString& path, Reference& out) {
    if (auto refused = refuseIrregularFile(path)) return refused;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fileError(path, file.errorString());

    if (isContainerName(path)) {
        Document doc;
        if (auto refused = openContainer(doc, file, path)) return refused;
        out = referenceOf(doc);
        return std::nullopt;
    }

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
    if (!doc.loaded) return Refusal{"opd1_0", "Warning"};
    if (isContainerName(path))
        return Refusal{Message("%s: a reference list is not written to a .zcl file, which would "
                               "be read as a container.",
                               {native(path)}),
                       "Reference list"};
    if (sameFile(path, doc.filePath))
        return Refusal{Message("%s is the open database's file; the reference list is not "
                               "written over it.",
                               {native(path)}),
                       "Reference list"};
    const std::string text = referenceListText(referenceOf(doc));
    const QString error = writeWhole(path, text);
    if (!error.isEmpty())
        return Refusal{Message("%s: %s", {native(path), error.toStdString()}), "Error"};
    return std::nullopt;
}

} // namespace teshhd
