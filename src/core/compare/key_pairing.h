// Pairs the items of two sequences by key: the k-th item of the old side carrying a key pairs
// with the k-th item of the new side carrying the same key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace teshhd {

// A key of two words, for identities that do not fit in one.
struct WideKey {
    uint64_t a = 0;
    uint64_t b = 0;
    bool operator==(const WideKey&) const = default;
};

namespace pairing_detail {
inline uint64_t mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
inline uint64_t hashOf(uint64_t k) {
    return mix(k);
}
inline uint64_t hashOf(const WideKey& k) {
    return mix(k.a ^ mix(k.b + 0x9E3779B97F4A7C15ull));
}
} // namespace pairing_detail

// Old items go in first, in their order; new items then take them in their order. Each key is
// hashed once per item: the old items are queued per key in an open-addressing table, built
// when the first new item asks.
template <typename Key> class KeyPairing {
  public:
    // `expected`: about how many old items will be added.
    explicit KeyPairing(size_t expected = 16) { reset(expected); }

    // Empties the pairing for a new round, keeping its memory.
    void reset(size_t expected) {
        old_.clear();
        old_.reserve(expected);
        slots_.clear();
        built_ = false;
    }

    // Queues old item `item` (any int) under `key`.
    void addOld(const Key& key, int item) { old_.push_back({key, item}); }

    // The next unpaired old item queued under `key`, taken out of the queue; -1 when none.
    int take(const Key& key) {
        if (!built_) build();
        if (slots_.empty()) return -1;
        Slot* s = find(key);
        if (s->head < 0) return -1;
        const int at = s->head;
        s->head = next_[size_t(at)];
        return old_[size_t(at)].item;
    }

  private:
    struct Entry {
        Key key;
        int item;
    };
    // head: first queued entry of the key; -1 once the queue is empty; kFree for a free slot.
    struct Slot {
        Key key{};
        int head = kFree;
    };
    static constexpr int kFree = -2;

    Slot* find(const Key& key) {
        const size_t mask = slots_.size() - 1;
        size_t i = size_t(pairing_detail::hashOf(key)) & mask;
        while (slots_[i].head != kFree && !(slots_[i].key == key))
            i = (i + 1) & mask;
        return &slots_[i];
    }

    // Entries go in from the last to the first, each in front of its key's queue, so every
    // queue ends up in the order the entries were added.
    void build() {
        built_ = true;
        if (old_.empty()) return;
        size_t capacity = 16;
        while (2 * capacity < 3 * old_.size())
            capacity *= 2;
        slots_.assign(capacity, Slot{});
        next_.resize(old_.size());
        for (size_t i = old_.size(); i-- > 0;) {
            Slot* s = find(old_[i].key);
            if (s->head == kFree) {
                s->key = old_[i].key;
                s->head = -1;
            }
            next_[i] = s->head;
            s->head = int(i);
        }
    }

    std::vector<Entry> old_;
    std::vector<Slot> slots_;
    std::vector<int> next_; // per entry: the next entry of its key's queue, -1 at the end
    bool built_ = false;
};

} // namespace teshhd
