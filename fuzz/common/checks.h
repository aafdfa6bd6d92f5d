// The invariants the fuzz targets check; a broken one ends the run with its name, so that
// libFuzzer keeps the input. The shared checks live in the test-support library (they throw
// BrokenInvariant, which ends the run the same way).
#pragma once

#include "support/invariants.h"

namespace teshhd::fuzz {

[[noreturn]] void broken(const char* what);
inline void require(bool ok, const char* what) {
    if (!ok) broken(what);
}

using test::checkEditInvariants;
using test::checkFavouriteLists;
using test::checkFavouriteViews;
using test::checkOrderList;
using test::checkRebuiltTable;
using test::inUseChannels;
using test::tpOrderSound;
using test::unsoundBlocks;

} // namespace teshhd::fuzz
