// Test support of the Internet update: its headers together with the test database builder,
// and a log collected as rendered lines.
#pragma once

#include "support/builder.h"
#include "update/satellite_update.h"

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
