/*
 * Gives the graph a factory that loads a SceneAsset through ResourceLoader and has it create a
 * tree on each call, so repeated changes to one scene reuse the cached asset.
 */
#include "engine/resource/install_scene_loader.h"

#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {

void install_scene_loader(SceneGraph& graph) {
    graph.set_scene_factory([](std::string_view path, std::string* error) -> std::unique_ptr<Node> {
        std::shared_ptr<SceneAsset> asset = ResourceLoader::load_as<SceneAsset>(path);
        std::unique_ptr<Node> scene = asset ? asset->create() : nullptr;
        if (!scene && error) *error = "cannot load the scene " + std::string(path);
        return scene;
    });
}

}  // namespace tarvik
