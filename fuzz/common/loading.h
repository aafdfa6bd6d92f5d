// Loading a patched container into the document the targets keep between inputs.
#pragma once

#include "common/fuzz_input.h"
#include "document/document.h"

namespace teshhd::fuzz {

// Reads `file` (readContainer) into `staging`, a database kept between inputs so that no
// 3.7 MB buffer is allocated per input, and on success takes it into `doc` with the steps the
// editor's open takes after its read: one Reset step, the header and model, the rebuild with
// a favourite recount, the views. False when the read refused the file (doc untouched).
bool loadPatched(Document& doc, Database& staging, const PatchedFile& file, const QString& path);

} // namespace teshhd::fuzz
