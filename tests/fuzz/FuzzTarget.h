#pragma once
// Each fuzz target reads one outside input (a saved record, a definition
// file, a content pack) and checks that it is handled without a crash and
// that what it accepts behaves. With clang's libFuzzer the targets are
// coverage-guided fuzzers; otherwise FuzzReplay.cpp runs them over their
// seeds and seeded mutations of the seeds, as a CTest test.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Inputs the target knows to be well formed, to start mutating from.
std::vector<std::string> FuzzSeeds();

// Fails the run with a message (an accepted input that misbehaves).
[[noreturn]] void FuzzFail(const std::string& why);
