#include "document/history.h"

#include <cstring>

namespace teshhd {

namespace {

// Equal bytes shorter than this between two changes stay inside one range: a range costs
// more than a few repeated bytes.
constexpr size_t kJoinGap = 16;
constexpr size_t kChunk = 64;

std::vector<uint8_t>& sectionOf(Database& db, int s) {
    return s == 0 ? db.satSection() : s == 1 ? db.tpSection() : db.chSection();
}
const std::vector<uint8_t>& sectionOf(const Database& db, int s) {
    return s == 0 ? db.satSection() : s == 1 ? db.tpSection() : db.chSection();
}

void diffSection(uint8_t s, const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                 std::vector<History::Range>& out) {
    const size_t n = a.size();
    size_t i = 0;
    while (i < n) {
        if (i % kChunk == 0 && i + kChunk <= n && std::memcmp(&a[i], &b[i], kChunk) == 0) {
            i += kChunk;
            continue;
        }
        if (a[i] == b[i]) {
            ++i;
            continue;
        }
        size_t end = i + 1, equalRun = 0;
        for (size_t j = i + 1; j < n; ++j) {
            if (a[j] != b[j]) {
                end = j + 1;
                equalRun = 0;
            } else if (++equalRun >= kJoinGap) {
                break;
            }
        }
        History::Range r;
        r.section = s;
        r.offset = uint32_t(i);
        r.before.assign(a.begin() + long(i), a.begin() + long(end));
        r.after.assign(b.begin() + long(i), b.begin() + long(end));
        out.push_back(std::move(r));
        i = end;
    }
}

size_t viewsBytes(const FavouriteViews& v) {
    size_t n = sizeof v;
    for (const FavouriteView& f : v)
        n += f.title.capacity() + f.rows.capacity() * sizeof(int);
    return n;
}

const std::string kNone;

} // namespace

size_t History::Step::bytes() const {
    size_t n = sizeof *this + label.capacity();
    for (const Range& r : ranges)
        n += sizeof r + r.before.capacity() + r.after.capacity();
    if (favBefore) n += viewsBytes(*favBefore);
    if (favAfter) n += viewsBytes(*favAfter);
    return n;
}

History::Step History::diff(std::string label, const DocumentState& before,
                            const DocumentState& now) {
    Step s;
    s.label = std::move(label);
    for (uint8_t sec = 0; sec < 3; ++sec)
        diffSection(sec, sectionOf(before.db, sec), sectionOf(now.db, sec), s.ranges);
    if (!(before.favViews == now.favViews)) {
        s.favBefore = std::make_unique<FavouriteViews>(before.favViews);
        s.favAfter = std::make_unique<FavouriteViews>(now.favViews);
    }
    s.tableBefore = before.table;
    s.tableAfter = now.table;
    return s;
}

void History::apply(const Step& s, DocumentState& state, bool forward) {
    for (const Range& r : s.ranges) {
        const std::vector<uint8_t>& bytes = forward ? r.after : r.before;
        std::memcpy(sectionOf(state.db, r.section).data() + r.offset, bytes.data(), bytes.size());
    }
    if (s.favBefore) state.favViews = forward ? *s.favAfter : *s.favBefore;
    state.table = forward ? s.tableAfter : s.tableBefore;
}

bool History::record(std::string label, const DocumentState& before, const DocumentState& now) {
    Step s = diff(std::move(label), before, now);
    if (s.ranges.empty() && !s.favBefore && s.tableBefore == s.tableAfter) return false;
    steps_.resize(position_);
    if (saved_ && *saved_ > position_) saved_.reset();
    steps_.push_back(std::move(s));
    ++position_;
    return true;
}

void History::amend(const DocumentState& before, const DocumentState& now) {
    if (position_ == 0) return; // part of the starting state
    // The state before the current step, rebuilt from the state before the change.
    DocumentState start = before;
    Step& current = steps_[position_ - 1];
    apply(current, start, false);
    current = diff(std::move(current.label), start, now);
}

const std::string& History::undoLabel() const {
    return canUndo() ? steps_[position_ - 1].label : kNone;
}
const std::string& History::redoLabel() const {
    return canRedo() ? steps_[position_].label : kNone;
}

bool History::undo(DocumentState& state) {
    if (!canUndo()) return false;
    apply(steps_[--position_], state, false);
    return true;
}

bool History::redo(DocumentState& state) {
    if (!canRedo()) return false;
    apply(steps_[position_++], state, true);
    return true;
}

void History::reset() {
    steps_.clear();
    position_ = 0;
    saved_ = 0;
}

size_t History::memoryBytes() const {
    size_t n = 0;
    for (const Step& s : steps_)
        n += s.bytes();
    return n;
}

} // namespace teshhd
