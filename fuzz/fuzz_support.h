// What every fuzz target shares: quiet logging (a refused input logs a line per run, which
// would drown the fuzzer's own output) and a failure that the fuzzer reports as a finding.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"

namespace tarvik::fuzz {

inline void silence_log() {
    Log::set_sink([](LogLevel, std::string_view) {});
}

/// A broken promise of the code under test (not a refused input): stops with a report.
inline void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

}  // namespace tarvik::fuzz
