// StandInPacks: the command `tarvik_stand_in_packs -- <staging dir>`, which draws our own
// stand-ins for the outside art packs that the ground atlas tool cuts its tiles from: the same
// folders, file names and picture sizes, each pack with an attribution file saying the project
// generated it. The pictures hold art where the atlas recipes look (grassy jungle soil, grass
// blades, pebbles and rock, stone and concrete slabs, rubble, bricks, grass tufts) and are drawn
// from fixed seeds, so they come out the same on every run.
#pragma once

#include <map>
#include <string>

#include "engine/core/variant.h"
#include "engine/platform/platform_fwd.h"
#include "engine/render/image.h"

namespace tarvik {

/// Files by their path relative to the staging folder.
using StagingFiles = std::map<std::string, Bytes>;

class StandInPacks {
public:
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_FAILED = 1;

    /// Every pack's pictures and attribution files, in memory.
    static StagingFiles draw();
    /// Writes the files under `dir` in path order; false (with a line) at the first failure.
    static bool write(const std::string& dir, const StagingFiles& files);
    /// The whole command; returns the exit code.
    static int run(const CommandLine& args);

    // The pictures, one per pack file (the grass tufts numbered 1 to 24).
    static Image forest_band();
    static Image platform_group();
    static Image war_tileset();
    static Image ruined_city();
    static Image grass(int number);
};

}  // namespace tarvik
