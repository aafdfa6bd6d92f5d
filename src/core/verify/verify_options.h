// The options of the optimise-and-verify pass: the nine check boxes cbv1 ... cbv9.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace teshhd {

struct VerifyOptions {
    static constexpr int kCount = 9;
    // The panel's initial values: cbv1 to cbv7 on, cbv8 ("Test") and cbv9 ("Noname") off.
    // The packing (cbvx) always runs and is no option here.
    std::array<bool, kCount> on{true, true, true, true, true, true, true, false, false};

    // Option n (1..9), as cbv<n>.
    bool cbv(int n) const { return n >= 1 && n <= kCount && on[size_t(n - 1)]; }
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
