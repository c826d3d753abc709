// SceneAsset: a scene file, loaded and checked once, from which any number of fresh node trees
// are created. The file is JSON:
//   {"format": 1,
//    "nodes": [{"name": "Level", "type": "Node2D", "properties": {...}},
//              {"name": "Boss", "parent": ".", "instance": "scenes/bosses/boss",
//               "groups": ["boss"], "properties": {"position": [10, 20]}}, ...],
//    "resources": {"1": {"type": "Gradient", ...fields}}}
// The first node is the root (no parent); every other names its parent by a path relative to
// the root ("." for the root's children), which comes earlier in the list or lies inside an
// instanced sub-scene. Node references are relative paths, resources are referenced by path or
// by their id in "resources" (see PropertyDecoder).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "engine/resource/property_decoder.h"
#include "engine/resource/resource.h"
#include "engine/scene/scene_fwd.h"

namespace tarvik {

/// One entry of a scene file's node list, checked.
struct SceneNodeData {
    std::string name;
    std::string type;         ///< registered Node class; may be empty for an instance
    std::string instance;     ///< path of the instanced sub-scene, empty for a plain node
    std::string parent_path;  ///< "" for the root, "." for its children, else "A/B"
    /// Index of the parent entry; -1 for the root and for a parent inside an instanced scene.
    int parent = -1;
    std::vector<std::string> groups;
    Dictionary properties;  ///< values as written in the file
};

class SceneAsset : public Resource {
    TARVIK_CLASS(SceneAsset, Resource)

public:
    static constexpr int FORMAT = 1;
    /// Largest node list accepted in one file.
    static constexpr size_t MAX_NODES = 100000;
    /// Longest node name, in bytes.
    static constexpr size_t MAX_NAME_LENGTH = 256;
    /// Deepest chain of scenes instancing scenes.
    static constexpr int MAX_INSTANCE_DEPTH = 16;
    /// Most nodes one create() makes, sub-scenes included (a scene instancing another many
    /// times over would otherwise grow without bound).
    static constexpr size_t MAX_CREATED_NODES = 100000;

    SceneAsset() = default;

    /// Checks parsed scene data; null after an error line "SceneAsset: <path>: ..." when it is
    /// not a valid scene. `path` only names the scene in messages here.
    static std::shared_ptr<SceneAsset> from_data(const Variant& data, const std::string& path);
    /// True when parsed JSON looks like a scene rather than a data record.
    static bool looks_like_scene(const Variant& data);

    /// A fresh, detached tree; null (after an error line) when the scene cannot be made.
    std::unique_ptr<Node> create() const;

    const std::vector<SceneNodeData>& nodes() const { return _nodes; }
    const EmbeddedResources& embedded_resources() const { return _embedded; }
    /// The name used in messages: the path, or "<unsaved>" for a scene built in memory.
    std::string display_name() const;

private:
    friend class SceneInstancer;
    friend class SceneDataReader;

    std::vector<SceneNodeData> _nodes;
    EmbeddedResources _embedded;
};

}  // namespace tarvik
