// LevelTool: the command line of the level builders. One step of one level per run:
//   tarvik_levels -- <level1 | level2 | level3> <tileset | scene | tiles>
// in the order tileset, scene, then tiles when only the tiles of a saved scene need refreshing.
// It exits 0 when the step wrote what it should, 1 when it failed (a file it cannot load or
// write, a usage error); "SUPPORT?" lines are warnings and never fail a step.
#pragma once

#include <string>

#include "engine/platform/platform_fwd.h"

namespace tarvik {

class LevelTool {
public:
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_FAILED = 1;
    static constexpr const char* USAGE =
        "usage: tarvik_levels -- level1|level2|level3 tileset|scene|tiles";

    static int run(const CommandLine& args);
    /// One step of one level, in a process whose classes are registered.
    static bool run_step(const std::string& level, const std::string& step);
};

}  // namespace tarvik
