// SpriteTool: the placeholder art command, `tarvik_sprites -- [out_dir]`. It runs every drawer
// in memory, then writes each sheet as "<out_dir>/<folder>/<name>.png" (the folder is "assets"
// for most art) and its frame set beside it as "<name>_frames.json", in path order, printing
// one line per file. The same drawers always give the same bytes, so the generated art can be
// checked in and regenerated.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "engine/platform/platform_fwd.h"
#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

/// Generated files by their path relative to the output folder ("assets/player/legs.png").
using SpriteFiles = std::map<std::string, Bytes>;

class SpriteTool {
public:
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_FAILED = 1;
    static constexpr int EXIT_USAGE = 2;

    /// Runs the drawers into `files`. False (with an error line each) when a drawer was
    /// refused by its sheet, made no frame, or shares its name with another.
    static bool render(const std::vector<std::unique_ptr<SpriteDrawer>>& drawers,
                       SpriteFiles& files);
    /// The files of one drawer alone; false when it is faulty.
    static bool render_one(const SpriteDrawer& drawer, SpriteFiles& files);
    /// Writes the files under `out_dir` in path order, printing each file's path; stops at the
    /// first failure with an error line and returns false.
    static bool write(const std::string& out_dir, const SpriteFiles& files);
    /// The whole command; returns the exit code.
    static int run(const CommandLine& args);
};

}  // namespace tarvik
