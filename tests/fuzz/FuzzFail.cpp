/*
 * Prints the reason to stderr, then aborts so the failure ends the run.
 */
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/FuzzTarget.h"

void FuzzFail(const std::string& why) {
    std::fprintf(stderr, "fuzz target failed: %s\n", why.c_str());
    std::abort();
}
