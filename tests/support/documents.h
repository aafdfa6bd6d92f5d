// Documents for tests: a database opened the way the editor opens a file.
#pragma once

#include "document/document.h"
#include "support/builder.h"

#include <optional>

namespace teshhd::test {

// Opens the container bytes as "Open ZCL File" does (from memory, named "memory.zcl").
std::optional<Refusal> openBytes(Document& doc, const std::vector<uint8_t>& file);
// Opens a built database; the test fails loudly when it is refused.
void open(Document& doc, const Builder& b);

} // namespace teshhd::test
