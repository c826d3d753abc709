/*
 * Builds a live node tree from a checked SceneAsset. create() resets the state of the call and
 * enters _build, which makes the nodes in list order, hangs each under its parent and applies its
 * properties; an entry that instances another scene leads back into _build through _make_node.
 * Properties that point at nodes are gathered on the way and set once that scene's tree is whole.
 * _stack and _created are shared by the whole recursion. A node that cannot be made or attached
 * gives null all the way up, while an unresolved reference only warns.
 */
#include "engine/resource/scene_instancer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/object/class_db.h"
#include "engine/resource/property_decoder.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/resource_path.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/node.h"

namespace tarvik {

/// A node property that refers to another node: set once the whole tree exists.
struct SceneInstancer::NodeReference {
    Node* holder;
    const PropertyInfo* property;
    // Kept as written, of whatever type, until _resolve_references reads it: the target may come
    // later in the node list.
    Variant path;
    std::string where;
};

namespace {

std::string node_where(const SceneAsset& asset, const SceneNodeData& data) {
    return "SceneAsset: " + asset.display_name() + ": node '" + data.name + "'";
}

bool is_node_reference(const PropertyInfo& p) {
    return p.type == VariantType::OBJECT && (p.flags & PROPERTY_NODE_PATH) != 0;
}

}  // namespace

std::unique_ptr<Node> SceneInstancer::create(const SceneAsset& asset) {
    _stack.clear();
    _created = 0;
    return _build(asset, 0);
}

bool SceneInstancer::_fail(const SceneAsset& asset, const std::string& what) const {
    Log::error("SceneAsset: %s: %s", asset.display_name().c_str(), what.c_str());
    return false;
}

std::unique_ptr<Node> SceneInstancer::_build(const SceneAsset& asset, int depth) {
    if (depth > SceneAsset::MAX_INSTANCE_DEPTH) {
        _fail(asset, "instanced scenes nest deeper than " +
                         std::to_string(SceneAsset::MAX_INSTANCE_DEPTH));
        return nullptr;
    }
    // Only scenes still being built are on the stack, so two entries may instance the same
    // sub-scene side by side. The test is by address; a cycle through separately loaded copies
    // would run into the depth limit above.
    if (std::find(_stack.begin(), _stack.end(), &asset) != _stack.end()) {
        std::string chain;
        for (const SceneAsset* s : _stack) chain += s->display_name() + " -> ";
        _fail(asset, "instances itself (" + chain + asset.display_name() + ")");
        return nullptr;
    }
    _stack.push_back(&asset);

    std::unique_ptr<Node> root;
    std::vector<Node*> made;
    std::vector<NodeReference> references;
    made.reserve(asset.nodes().size());
    bool ok = true;
    for (const SceneNodeData& data : asset.nodes()) {
        std::unique_ptr<Node> node = _make_node(asset, data, depth);
        Node* raw = node.get();
        if (!raw) {
            ok = false;
            break;
        }
        if (!root) {
            root = std::move(node);
        } else if (!_attach(asset, data, std::move(node), *root, made)) {
            ok = false;
            break;
        }
        // Filled in list order with one pointer per entry, because SceneNodeData::parent is an
        // index into this vector.
        made.push_back(raw);
        for (const std::string& group : data.groups) raw->add_to_group(group);
        // For an instance, the sub-scene has already applied its own values, so those given here
        // go on top.
        _apply_properties(asset, data, *raw, references);
    }
    _stack.pop_back();
    if (!ok) return nullptr;

    // Each nested _build has resolved its own scene's references, so the list holds only those of
    // this asset's entries.
    _resolve_references(*root, references);
    // ScenePacker later knows an instanced node by this path.
    if (!asset.path().empty()) root->set_scene_file_path(asset.path());
    return root;
}

std::unique_ptr<Node> SceneInstancer::_make_node(const SceneAsset& asset, const SceneNodeData& data,
                                                 int depth) {
    // Counts entries, so an instance adds one besides the entries of its sub-scene: instancing a
    // scene of three plain nodes adds 4.
    if (++_created > SceneAsset::MAX_CREATED_NODES) {
        _fail(asset,
              "the tree grows beyond " + std::to_string(SceneAsset::MAX_CREATED_NODES) + " nodes");
        return nullptr;
    }
    std::unique_ptr<Node> node;
    if (!data.instance.empty()) {
        std::shared_ptr<SceneAsset> sub = ResourceLoader::load_as<SceneAsset>(data.instance);
        if (sub) node = _build(*sub, depth + 1);
        if (!node) {
            _fail(asset, "node '" + data.name + "': cannot instance " + data.instance);
            return nullptr;
        }
        if (!data.type.empty() && !node->is_class(data.type)) {
            _fail(asset, "node '" + data.name + "': " + data.instance + " makes a " +
                             node->class_name() + ", not a " + data.type);
            return nullptr;
        }
    } else {
        std::unique_ptr<Object> object = ClassDB::create(data.type);
        // Ownership passes to `node` only after the cast succeeds; until then `object` frees
        // whatever was made. A null object fails the cast too and ends in the error below.
        if (auto* as_node = dynamic_cast<Node*>(object.get())) {
            object.release();
            node.reset(as_node);
        } else {
            _fail(asset, "node '" + data.name + "': type '" + data.type + "' is not a node");
            return nullptr;
        }
    }
    // Replaces the name an instanced root has from its own scene. It has to be set before _attach,
    // which spots a clash by comparing the name after add_child with this one.
    node->set_name(data.name);
    return node;
}

bool SceneInstancer::_attach(const SceneAsset& asset, const SceneNodeData& data,
                             std::unique_ptr<Node> node, Node& root,
                             const std::vector<Node*>& made) const {
    Node* parent = _find_parent(data, &root, made);
    if (!parent) {
        return _fail(asset,
                     "node '" + data.name + "': parent '" + data.parent_path + "' not found");
    }
    Node* raw = parent->add_child(std::move(node));
    // A clash with a node of an instanced scene shows as an automatic rename.
    if (!raw || raw->name() != data.name) {
        return _fail(asset, "duplicate node '" + data.name + "' under '" + data.parent_path + "'");
    }
    // Nodes inside a sub-scene keep that sub-scene's root as owner, while the instance's root gets
    // this one. ScenePacker tells by the owner which nodes to write.
    raw->set_owner(&root);
    return true;
}

Node* SceneInstancer::_find_parent(const SceneNodeData& data, Node* root,
                                   const std::vector<Node*>& made) {
    if (data.parent >= 0) {
        return static_cast<size_t>(data.parent) < made.size() ? made[data.parent] : nullptr;
    }
    // A parent inside an instanced sub-scene: known only now that the sub-scene exists.
    return root->get_node(data.parent_path);
}

void SceneInstancer::_apply_properties(const SceneAsset& asset, const SceneNodeData& data,
                                       Node& node, std::vector<NodeReference>& references) const {
    if (data.properties.empty()) return;
    const std::string where = node_where(asset, data);
    for (const auto& [key, value] : data.properties) {
        if (!key.is(VariantType::STRING)) continue;
        const std::string& name = key.as_string();
        if (name == "name") {
            Log::warning("%s: the name is not a property; ignored", where.c_str());
            continue;
        }
        const PropertyInfo* p = node.class_info().find_property(name);
        // Only references with a setter wait for the whole tree. Other properties, unknown names
        // included, go straight to PropertyDecoder with the embedded resources, where their ids
        // can be looked up.
        if (p && p->set && is_node_reference(*p)) {
            references.push_back({&node, p, value, where});
            continue;
        }
        PropertyDecoder::apply(node, name, value, &asset.embedded_resources(), where);
    }
}

void SceneInstancer::_resolve_references(Node& root, const std::vector<NodeReference>& references) {
    for (const NodeReference& ref : references) {
        const std::string& name = ref.property->name;
        // Null or empty text clears the reference, so an instance can undo a target that its
        // sub-scene has set.
        if (ref.path.is_nil() ||
            (ref.path.is(VariantType::STRING) && ref.path.as_string().empty())) {
            ref.property->set(*ref.holder, Variant(ObjectHandle{}));
            continue;
        }
        if (!ref.path.is(VariantType::STRING)) {
            Log::warning("%s: property '%s': a node reference must be a path; ignored",
                         ref.where.c_str(), name.c_str());
            continue;
        }
        const std::string& path = ref.path.as_string();
        // Only nodes of this scene: an absolute path or one climbing out of it is refused.
        Node* target = path.starts_with('/') ? nullptr : ref.holder->get_node(path);
        // A path may climb as long as it ends in this tree: from "A/B", "../C" reaches "A/C". The
        // root is a valid target as well and is tested apart from its descendants.
        if (!target || (target != &root && !root.is_ancestor_of(target))) {
            Log::warning("%s: property '%s': no node at '%s' in the scene; ignored",
                         ref.where.c_str(), name.c_str(), ResourcePath::printable(path).c_str());
            continue;
        }
        ref.property->set(*ref.holder, Variant(static_cast<const Object*>(target)));
    }
}

}  // namespace tarvik
