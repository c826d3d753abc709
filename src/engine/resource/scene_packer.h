// ScenePacker: writes a built tree of nodes back into the scene format that SceneAsset reads.
// Level builders and tools pack the trees they assemble; the game captures a subtree as a
// template it can instance again.
//
// The scene holds the root and every node whose owner is the root (builders set it on what
// they add); nodes added in code without an owner are run-time helpers and are left out. Each
// node is written with its name, type, parent path, groups and the stored properties that
// differ from its class's defaults. A node instanced from another scene (its scene_file_path is
// set) is written as that scene's path and the properties that differ from a fresh instance;
// the sub-scene's own nodes (owned by the instance) are left to the sub-scene, while nodes the
// builder added under it are written. Node references become relative paths, resources their paths,
// and resources made in code are embedded in the file. Nodes come in tree order, so the output is
// deterministic.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/variant.h"
#include "engine/platform/file_system.h"
#include "engine/resource/resource_fwd.h"
#include "engine/scene/scene_fwd.h"

namespace tarvik {

class ScenePacker {
public:
    /// The scene data of the tree under `root`; false after an error line "ScenePacker: ...".
    static bool pack(const Node* root, Variant& out);
    /// Packed scene data as JSON text, tab-indented, keys in the order written.
    static std::string to_text(const Variant& packed);
    /// Packs and writes `<data folder>/<path>.json`; the result's error says what failed.
    static FileStatus save(const Node* root, std::string_view path);
    /// The tree under `root` as a scene in memory that create() instances again; null after
    /// an error line.
    static std::shared_ptr<SceneAsset> capture(const Node* root);
};

}  // namespace tarvik
