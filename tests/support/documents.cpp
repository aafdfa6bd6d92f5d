/*
 * Hands container bytes to openContainer through an in-memory device, and turns a refusal of a
 * built database into an exception that carries its message key.
 */
#include "support/documents.h"

#include "document/file_commands.h"

#include <QBuffer>
#include <stdexcept>

namespace teshhd::test {

std::optional<Refusal> openBytes(Document& doc, const std::vector<uint8_t>& file) {
    QByteArray data(reinterpret_cast<const char*>(file.data()), qsizetype(file.size()));
    // The buffer keeps only a pointer to data.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return openContainer(doc, buffer, QStringLiteral("memory.zcl"));
}

void open(Document& doc, const Builder& b) {
    if (auto refused = openBytes(doc, b.file()))
        throw std::runtime_error("test database refused: " + refused->message.key);
}

} // namespace teshhd::test
