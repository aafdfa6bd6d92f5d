// The options of the optimise-and-verify pass: nine checks, keyed cbv1 ... cbv9.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace teshhd {

struct VerifyOptions {
    // The checks by number, the n of their key "cbv<n>".
    enum Check : int {
        kNoName = 1,      // no name, or only "."
        kNoStream = 2,    // neither video nor audio PID
        kBadTpIndex = 3,  // transponder index outside the block
        kBadTpTuning = 4, // transponder frequency or symbol rate 0
        kUnusedTp = 5,    // transponder not in use
        kBadTpCodes = 6,  // FEC, polarisation or west/east flag out of range
        kDuplicates = 7,  // duplicate channels
        kTestNames = 8,   // names starting with "test"
        kNonameNames = 9, // names holding "noname"
    };
    static constexpr int kCount = 9;
    // The panel's initial values: cbv1 to cbv7 on, cbv8 ("Test") and cbv9 ("Noname") off.
    // The packing (cbvx) always runs and is no option here.
    std::array<bool, kCount> on{true, true, true, true, true, true, true, false, false};

    // Whether check n (1..9) runs.
    bool enabled(int n) const { return n >= 1 && n <= kCount && on[size_t(n - 1)]; }
    void set(int n, bool value) {
        if (n >= 1 && n <= kCount) on[size_t(n - 1)] = value;
    }
    // The number n of the name "cbv<n>"; none for any other name.
    static std::optional<int> number(std::string_view name) {
        if (name.size() != 4 || name.substr(0, 3) != "cbv" || name[3] < '1' || name[3] > '9')
            return std::nullopt;
        return name[3] - '0';
    }
    bool operator==(const VerifyOptions&) const = default;
};

} // namespace teshhd
