// What long passes (verify, update, import, compare) report: findings, progress, a cancel check.
#pragma once

#include "base/message.h"

#include <functional>

namespace teshhd {

// The record a finding concerns; -1 where it names none.
struct RecordRef {
    int satellite = -1;   // satellite slot
    int transponder = -1; // transponder slot of that satellite
    int channel = -1;     // channel slot
    bool operator==(const RecordRef&) const = default;
};

enum class FindingKind {
    Log,     // a plain line of the pass's log
    Notice,  // something the user should read (a message box in the window)
    Warning, // a problem the pass worked around
    Error,   // the pass stopped part of its work
};

struct Finding {
    FindingKind kind = FindingKind::Log;
    Message message;
    RecordRef record;
    bool operator==(const Finding&) const = default;
};

// How a pass talks to whoever runs it. Every member may be empty.
struct PassHooks {
    std::function<void(long done, long total)> progress;
    std::function<void(const Finding&)> finding;
    // Asked between steps; true ends the pass at the next safe point.
    std::function<bool()> cancelled;

    void report(long done, long total) const {
        if (progress) progress(done, total);
    }
    // Qt defines "emit" as a macro; these two compile after Qt's headers too.
#pragma push_macro("emit")
#undef emit
    void emit(Finding f) const {
        if (finding) finding(f);
    }
    void log(Message m, RecordRef r = {}) const { emit(Finding{FindingKind::Log, std::move(m), r}); }
#pragma pop_macro("emit")
    bool cancelRequested() const { return cancelled && cancelled(); }
};

} // namespace teshhd
