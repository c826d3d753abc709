/*
 * Turns the drawers' frames into encoded file contents in memory and starts writing to disk only
 * after every drawer has succeeded. run() checks the arguments, render() passes each drawer to
 * render_one(), and all of them fill one SpriteFiles map, which write() then saves in key order. A
 * single faulty drawer therefore leaves the output folder untouched.
 */
#include "tools/sprites/sprite_tool.h"

#include <set>

#include "engine/core/log.h"
#include "engine/platform/command_line.h"
#include "engine/platform/file_system.h"
#include "engine/resource/resource_loader.h"
#include "tools/sprites/sprite_drawer_list.h"

namespace tarvik {

bool SpriteTool::render_one(const SpriteDrawer& drawer, SpriteFiles& files) {
    SpriteSheetBuilder sheet(drawer.name(), drawer.folder());
    drawer.draw(sheet);
    // The refused call has already logged its own error line, so none is added here.
    if (!sheet.ok()) return false;
    if (sheet.frame_count() == 0) {
        Log::error("SpriteTool: %s drew no frame", drawer.name().c_str());
        return false;
    }
    const Bytes png = sheet.sheet().save_png_to_memory();
    if (png.empty()) return false;
    files[sheet.texture_path() + ".png"] = png;
    if (sheet.has_animations()) {
        const std::string json = sheet.frames_json();
        files[sheet.frames_path() + ".json"] = Bytes(json.begin(), json.end());
    }
    return true;
}

bool SpriteTool::render(const std::vector<std::unique_ptr<SpriteDrawer>>& drawers,
                        SpriteFiles& files) {
    std::set<std::string> names;
    bool ok = true;
    for (const auto& drawer : drawers) {
        // Only the name is compared, not the folder, so one name used in two folders is refused as
        // well.
        if (!names.insert(drawer->name()).second) {
            Log::error("SpriteTool: two drawers are named %s", drawer->name().c_str());
            ok = false;
            continue;
        }
        // render_one() stands to the left of && so that it still runs after an earlier failure and
        // the remaining drawers are checked in the same run.
        ok = render_one(*drawer, files) && ok;
    }
    return ok;
}

bool SpriteTool::write(const std::string& out_dir, const SpriteFiles& files) {
    for (const auto& [relative, bytes] : files) {
        const std::string file = out_dir + "/" + relative;
        const FileStatus status = FileSystem::write_bytes(file, bytes);
        if (!status) {
            Log::error("SpriteTool: cannot write %s (%s)", file.c_str(), status.error.c_str());
            return false;
        }
        Log::print("%s", file.c_str());
    }
    return true;
}

int SpriteTool::run(const CommandLine& args) {
    if (!args.engine_args().empty() || args.user_args().size() > 1) {
        Log::error("SpriteTool: usage: tarvik_sprites -- [out_dir]");
        return EXIT_USAGE;
    }
    const std::string out_dir =
        args.user_args().empty() ? ResourceLoader::data_root().string() : args.user_args()[0];
    SpriteFiles files;
    if (!render(all_sprite_drawers(), files)) return EXIT_FAILED;
    return write(out_dir, files) ? EXIT_OK : EXIT_FAILED;
}

}  // namespace tarvik
