/*
 * Prints the broken invariant's name to stderr, which is unbuffered, before abort() ends the
 * process.
 */
#include "common/checks.h"

#include <cstdio>
#include <cstdlib>

namespace teshhd::fuzz {

void broken(const char* what) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

} // namespace teshhd::fuzz
