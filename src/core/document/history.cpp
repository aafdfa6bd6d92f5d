/*
 * Keeps undo and redo as byte differences between two document states instead of whole copies. A
 * comparison of the three database sections yields ranges, and a step stores the old and new bytes
 * of those ranges, so the same step can be applied in either direction. The position counts the
 * steps currently applied: the step just below it is the next to undo, the one at it the next to
 * redo. Applying a step relies on the state being the one that the history's position describes.
 */
#include "document/history.h"

#include <algorithm>
#include <cstring>

namespace teshhd {

namespace {

// Sections are compared a word of 8 bytes at a time (every section's size is a multiple of
// 8). Equal words fewer than this between two changes stay inside one range: a range costs
// more than a few repeated bytes.
constexpr size_t kWord = 8;
// With 2, a single equal word between two changes is absorbed into the range, while two in a row
// end it.
constexpr size_t kJoinWords = 2;
constexpr size_t kChunk = 64;

std::vector<uint8_t>& sectionOf(Database& db, int s) {
    return s == 0 ? db.satSection() : s == 1 ? db.tpSection() : db.chSection();
}
const std::vector<uint8_t>& sectionOf(const Database& db, int s) {
    return s == 0 ? db.satSection() : s == 1 ? db.tpSection() : db.chSection();
}

// Copying into locals lets the bytes be compared as integers without any demand on the alignment
// of the pointers.
bool sameWord(const uint8_t* a, const uint8_t* b) {
    uint64_t x, y;
    std::memcpy(&x, a, kWord);
    std::memcpy(&y, b, kWord);
    return x == y;
}

// Finds the changed ranges of one section; their bytes are copied once all are known.
void diffSection(uint8_t s, const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                 History::Step& step, size_t& total) {
    // The size of `a` bounds both reads, so the two sections must be equally long.
    const size_t n = a.size();
    const uint8_t* pa = a.data();
    const uint8_t* pb = b.data();
    size_t i = 0;
    while (i < n) {
        // Fast path for unchanged stretches, tried only at multiples of 64. After a range that
        // ends elsewhere, the word steps below lead back to such an offset.
        if (i % kChunk == 0 && i + kChunk <= n && std::memcmp(pa + i, pb + i, kChunk) == 0) {
            i += kChunk;
            continue;
        }
        if (i + kWord > n ? pa[i] == pb[i] : sameWord(pa + i, pb + i)) {
            i += i + kWord > n ? 1 : kWord;
            continue;
        }
        // `end` moves only past a changed word, so trailing equal words stay out of the range. If
        // the words at 0 and 16 differ and those at 8, 24 and 32 are equal, the range is 0 to 24.
        size_t end = std::min(i + kWord, n), equalWords = 0;
        for (size_t j = end; j < n; j += kWord) {
            const size_t w = std::min(kWord, n - j);
            if (w == kWord ? !sameWord(pa + j, pb + j) : std::memcmp(pa + j, pb + j, w) != 0) {
                end = j + w;
                equalWords = 0;
            } else if (++equalWords >= kJoinWords) {
                break;
            }
        }
        // `total` runs on across all three sections, which makes `at` an index into the step's
        // joined byte arrays.
        step.ranges.push_back({s, uint32_t(i), uint32_t(end - i), uint32_t(total)});
        total += end - i;
        i = end;
    }
}

size_t viewsBytes(const FavouriteViews& v) {
    size_t n = sizeof v;
    for (const FavouriteView& f : v)
        n += f.title.capacity() + f.rows.capacity() * sizeof(int);
    return n;
}

// The label getters return references, so the empty label has to outlive the call.
const std::string kNone;

} // namespace

// Counts capacities rather than sizes, because reserved but unused memory is held too.
size_t History::Step::bytes() const {
    size_t n = sizeof *this + label.capacity();
    n += ranges.capacity() * sizeof(Range) + before.capacity() + after.capacity();
    if (favBefore) n += viewsBytes(*favBefore);
    if (favAfter) n += viewsBytes(*favAfter);
    return n;
}

History::Step History::diff(std::string label, const DocumentState& before,
                            const DocumentState& now) {
    Step s;
    s.label = std::move(label);
    size_t total = 0;
    for (uint8_t sec = 0; sec < 3; ++sec)
        diffSection(sec, sectionOf(before.db, sec), sectionOf(now.db, sec), s, total);
    s.before.reserve(total);
    s.after.reserve(total);
    // Appending in the order of the ranges is what makes each range's `at` point to its own bytes.
    for (const Range& r : s.ranges) {
        const uint8_t* a = sectionOf(before.db, r.section).data() + r.offset;
        const uint8_t* b = sectionOf(now.db, r.section).data() + r.offset;
        s.before.insert(s.before.end(), a, a + r.size);
        s.after.insert(s.after.end(), b, b + r.size);
    }
    if (!(before.favViews == now.favViews)) {
        s.favBefore = std::make_unique<FavouriteViews>(before.favViews);
        s.favAfter = std::make_unique<FavouriteViews>(now.favViews);
    }
    s.tableBefore = before.table;
    s.tableAfter = now.table;
    return s;
}

// Overwrites only the ranges but sets the table state whole. Ranges of one section never overlap,
// so going backward needs no reversed order.
void History::apply(const Step& s, DocumentState& state, bool forward) {
    const std::vector<uint8_t>& bytes = forward ? s.after : s.before;
    for (const Range& r : s.ranges)
        std::memcpy(sectionOf(state.db, r.section).data() + r.offset, bytes.data() + r.at, r.size);
    // Both view copies are made together in diff, so testing one covers the other.
    if (s.favBefore) state.favViews = forward ? *s.favAfter : *s.favBefore;
    state.table = forward ? s.tableAfter : s.tableBefore;
}

bool History::record(std::string label, const DocumentState& before, const DocumentState& now) {
    Step s = diff(std::move(label), before, now);
    if (s.ranges.empty() && !s.favBefore && s.tableBefore == s.tableAfter) return false;
    steps_.resize(position_);
    // A saved position beyond the current one belonged to a dropped step. Saved at 3 and undone to
    // 1, a new step makes 3 unreachable, and later steps that reach 3 again must not pass for the
    // saved state.
    if (saved_ && *saved_ > position_) saved_.reset();
    steps_.push_back(std::move(s));
    ++position_;
    return true;
}

void History::amend(const DocumentState& before, const DocumentState& now) {
    if (position_ == 0) return; // part of the starting state
    // The state before the current step, rebuilt from the state before the change.
    DocumentState start = before;
    // `before` is the state with the current step applied, so taking that step back yields its
    // starting point. The new difference then spans the step and the amendment together, under the
    // old label.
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
    // The decrement comes first because the step to take back lies one below the position; redo
    // reads at the position and then advances.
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
