// Test support of the Internet update: its headers together with the test database builder,
// and a log collected as rendered lines.
#pragma once

// The update's headers come first: base/findings.h names a member "emit", which Qt's headers
// define away as a macro.
#include "update/satellite_update.h"

// The container's header still declares a Refusal of its own beside the one of base/message.h;
// renamed here so that both headers fit in one translation unit.
#define Refusal ContainerRefusal
#include "core/builder.h"
#undef Refusal

#include <string>
#include <vector>

namespace teshhd::test {

// Collects the log lines of a pass as the window shows them (no catalogue: keys as texts).
struct LogLines {
    std::vector<std::string> lines;
    PassHooks hooks() {
        PassHooks h;
        h.finding = [this](const Finding& f) { lines.push_back(renderMessage(f.message)); };
        return h;
    }
};

} // namespace teshhd::test
