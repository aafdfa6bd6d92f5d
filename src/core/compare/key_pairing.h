// Pairs the items of two sequences by key: the k-th item of the old side carrying a key pairs
// with the k-th item of the new side carrying the same key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace teshhd {

struct PairingKey {
    uint64_t a = 0;
    uint64_t b = 0;
    bool operator==(const PairingKey&) const = default;
};

// Old items go in first, in their order; new items then take them in their order. One hash
// per item: the open-addressing table keeps, per key, a queue of old items still unpaired.
class KeyPairing {
  public:
    // `expected`: about how many old items will be added (the table grows past it).
    explicit KeyPairing(size_t expected = 16) {
        rehash(capacityFor(expected));
        nodes_.reserve(expected);
    }

    // Queues old item `item` (any int) under `key`.
    void addOld(const PairingKey& key, int item) {
        if (2 * (used_ + 1) > slots_.size()) rehash(slots_.size() * 2);
        const int node = int(nodes_.size());
        nodes_.push_back({item, -1});
        Slot& s = find(key);
        if (!s.used) {
            s = Slot{key, node, node, true};
            ++used_;
        } else if (s.head < 0) {
            s.head = s.tail = node;
        } else {
            nodes_[size_t(s.tail)].next = node;
            s.tail = node;
        }
    }

    // The next unpaired old item queued under `key`, taken out of the queue; -1 when none.
    int take(const PairingKey& key) {
        Slot& s = find(key);
        if (!s.used || s.head < 0) return -1;
        const Node& n = nodes_[size_t(s.head)];
        s.head = n.next;
        return n.item;
    }

  private:
    struct Slot {
        PairingKey key;
        int head = -1;
        int tail = -1;
        bool used = false;
    };
    struct Node {
        int item;
        int next;
    };

    static size_t capacityFor(size_t n) {
        size_t c = 16;
        while (c < 2 * n)
            c *= 2;
        return c;
    }
    static uint64_t mix(uint64_t x) {
        x ^= x >> 30;
        x *= 0xBF58476D1CE4E5B9ull;
        x ^= x >> 27;
        x *= 0x94D049BB133111EBull;
        return x ^ (x >> 31);
    }
    Slot& find(const PairingKey& key) {
        const size_t mask = slots_.size() - 1;
        size_t i = size_t(mix(key.a ^ mix(key.b + 0x9E3779B97F4A7C15ull))) & mask;
        while (slots_[i].used && !(slots_[i].key == key))
            i = (i + 1) & mask;
        return slots_[i];
    }
    void rehash(size_t capacity) {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(capacity, Slot{});
        for (const Slot& s : old)
            if (s.used) find(s.key) = s;
    }

    std::vector<Slot> slots_;
    std::vector<Node> nodes_;
    size_t used_ = 0;
};

} // namespace teshhd
