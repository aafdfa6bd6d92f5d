/*
 * Builds the command list on the first call and returns that same list, in push order, on later
 * calls.
 */
#include "registry.h"

namespace teshhd::cli {

const CommandList& commands() {
    static const CommandList list = [] {
        CommandList l;
        l.push_back(makeInfoCommand());
        l.push_back(makeResaveCommand());
        l.push_back(makeNewCommand());
        l.push_back(makeListCommand());
        return l;
    }();
    return list;
}

} // namespace teshhd::cli
