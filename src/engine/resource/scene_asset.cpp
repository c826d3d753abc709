/*
 * Turns parsed data into a scene through SceneDataReader and makes node trees from it through
 * SceneInstancer; the asset itself only holds the checked result.
 */
#include "engine/resource/scene_asset.h"

#include "engine/resource/scene_data_reader.h"
#include "engine/resource/scene_instancer.h"
#include "engine/scene/node.h"

namespace tarvik {

std::shared_ptr<SceneAsset> SceneAsset::from_data(const Variant& data, const std::string& path) {
    auto asset = std::make_shared<SceneAsset>();
    asset->set_path(path);
    // A failed read may leave the asset partly filled, so it is dropped here and the caller gets
    // null.
    if (!SceneDataReader::read(data, path, *asset)) return nullptr;
    return asset;
}

bool SceneAsset::looks_like_scene(const Variant& data) {
    return data.is(VariantType::DICTIONARY) && data.as_dictionary().has("nodes");
}

std::unique_ptr<Node> SceneAsset::create() const {
    SceneInstancer instancer;
    return instancer.create(*this);
}

std::string SceneAsset::display_name() const {
    return path().empty() ? "<unsaved>" : path();
}

}  // namespace tarvik
