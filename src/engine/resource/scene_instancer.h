// SceneInstancer: makes the node tree of a SceneAsset, instancing sub-scenes from their paths.
// One instancer serves one create() call, so it can refuse a scene that instances itself
// (A -> B -> A), chains that go too deep and trees that grow too large.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/resource/resource_fwd.h"
#include "engine/scene/scene_fwd.h"

namespace tarvik {

class SceneInstancer {
public:
    /// The tree of `asset`; null after an error line when it cannot be made.
    std::unique_ptr<Node> create(const SceneAsset& asset);

private:
    struct NodeReference;

    std::unique_ptr<Node> _build(const SceneAsset& asset, int depth);
    std::unique_ptr<Node> _make_node(const SceneAsset& asset, const SceneNodeData& data, int depth);
    bool _attach(const SceneAsset& asset, const SceneNodeData& data, std::unique_ptr<Node> node,
                 Node& root, const std::vector<Node*>& made) const;
    static Node* _find_parent(const SceneNodeData& data, Node* root,
                              const std::vector<Node*>& made);
    void _apply_properties(const SceneAsset& asset, const SceneNodeData& data, Node& node,
                           std::vector<NodeReference>& references) const;
    static void _resolve_references(Node& root, const std::vector<NodeReference>& references);
    bool _fail(const SceneAsset& asset, const std::string& what) const;

    std::vector<const SceneAsset*> _stack;  ///< scenes being built, outermost first
    size_t _created = 0;
};

}  // namespace tarvik
