/*
 * Repaints a tile layer from text rows and replaces the tile data stored in a saved scene file.
 * The saving path is a chain: check the resource path, read the text, split the node path, splice
 * the property in memory, write a temporary file and rename it over the scene. The scene file
 * stays untouched until that rename, and the cached scene is dropped only after it succeeds.
 */
#include "tools/levels/ascii_tilemap.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/file_system.h"
#include "engine/render/tile_layer.h"
#include "engine/render/tile_text_map.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/resource_path.h"
#include "tools/levels/scene_text_splice.h"

namespace tarvik {

namespace {

constexpr const char* TILE_DATA_PROPERTY = "tile_data";
constexpr const char* TEMP_SUFFIX = ".tmp";

}  // namespace

std::string TileDataWrite::text() const {
    // The detail is printed for CANT_WRITE alone; a read error or the "not a scene" note must be
    // taken from the detail field.
    switch (result) {
        case Result::OK:
            return "OK";
        case Result::FILE_NOT_FOUND:
            return "File not found";
        case Result::DOES_NOT_EXIST:
            return "Does not exist";
        case Result::CANT_WRITE:
            return "Can't write (" + detail + ")";
    }
    return "Unknown";
}

const TileLegend& AsciiTilemap::placeholder_legend() {
    static const TileLegend legend({{'G', {0, 0}}, {'#', {1, 0}}, {'=', {2, 0}}, {'S', {3, 0}}},
                                   {2});
    return legend;
}

void AsciiTilemap::paint(TileLayer& layer, const std::vector<std::string>& rows,
                         const TileLegend& legend, int source_id, TileCoords origin) {
    TileTextMap::paint(layer, rows, legend.to_map(), source_id, origin);
}

TileDataWrite AsciiTilemap::write_tile_data(std::string_view scene_path, std::string_view node_path,
                                            const Bytes& data) {
    using Result = TileDataWrite::Result;
    if (!ResourcePath::check(scene_path, "AsciiTilemap")) return {Result::FILE_NOT_FOUND, {}};
    const std::string file =
        (ResourceLoader::data_root() / (std::string(scene_path) + ".json")).string();
    FileResult<std::string> read = FileSystem::read_text(file);
    if (!read.ok() || read.value.empty()) return {Result::FILE_NOT_FOUND, read.error};

    // The last slash parts the node from its parent: "Level/Tiles" gives name "Tiles" and parent
    // "Level", while plain "Tiles" gives parent ".".
    const size_t slash = node_path.rfind('/');
    const std::string_view name =
        slash == std::string_view::npos ? node_path : node_path.substr(slash + 1);
    const std::string_view parent =
        slash == std::string_view::npos ? std::string_view(".") : node_path.substr(0, slash);
    std::string text = std::move(read.value);
    const auto outcome =
        SceneTextSplice::set_property(text, name, parent, TILE_DATA_PROPERTY, Variant(data));
    // Both failures return before anything is written. They share DOES_NOT_EXIST, so the detail
    // and the log line are what tell a malformed file from a missing node.
    if (outcome == SceneTextSplice::Outcome::MALFORMED) {
        Log::error("AsciiTilemap: %s is not a scene file that can be edited",
                   std::string(scene_path).c_str());
        return {Result::DOES_NOT_EXIST, "not a scene"};
    }
    if (outcome == SceneTextSplice::Outcome::NO_NODE) return {Result::DOES_NOT_EXIST, {}};

    const std::string temp = file + TEMP_SUFFIX;
    // The flush comes before the rename, so the scene's name does not come to point at text that
    // has not reached the disk.
    FileStatus status = FileSystem::write_text(temp, text, Flush::TO_DISK);
    if (status.ok()) status = FileSystem::rename(temp, file);
    if (!status.ok()) {
        // A temporary file left behind would only confuse the next run; the scene is intact.
        if (FileSystem::is_regular_file(temp)) FileSystem::remove(temp);
        return {Result::CANT_WRITE, status.error};
    }
    // A cached copy of the scene would now differ from the file.
    ResourceLoader::forget(scene_path);
    return {};
}

}  // namespace tarvik
