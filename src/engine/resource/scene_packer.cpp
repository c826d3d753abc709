/*
 * Turns a live node tree back into scene data, and that data into text, a file or a new
 * SceneAsset. A Packer visits the tree with parents before children, the order the reader needs,
 * and writes the properties that differ from a baseline: an untouched copy of the sub-scene for an
 * instance, the class defaults otherwise. Resources without a path are gathered on the way into an
 * embedded table. The tables and the untouched copies live for one pack. save() and capture() both
 * start from pack(), so they obey the same rules.
 */
#include "engine/resource/scene_packer.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/core/variant_json.h"
#include "engine/object/class_db.h"
#include "engine/resource/property_decoder.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/resource_path.h"
#include "engine/resource/scene_asset.h"
#include "engine/resource/scene_data_reader.h"
#include "engine/scene/node.h"

namespace tarvik {

namespace {

// The class name is all that the file keeps, so looking it up has to lead back to this very class
// info. Otherwise loading would find no class or a different one.
bool is_registered(const Object& object) {
    return ClassDB::find(object.class_name()) == &object.class_info();
}

bool is_node_reference(const PropertyInfo& p) {
    return p.type == VariantType::OBJECT && (p.flags & PROPERTY_NODE_PATH) != 0;
}

bool is_packed_property(const PropertyInfo& p) {
    return p.stored() && p.get && p.set;
}

Variant tag(const char* name, const std::string& value) {
    return Dictionary{{name, value}};
}

/// Packs one tree; every failure logs one line and makes pack() return false.
class Packer {
public:
    explicit Packer(const Node* root) : _root(root) {}

    bool pack(Variant& out) {
        Array nodes;
        // The visit also fills _resources, so that table can go into the document only afterwards.
        // `out` is set on success alone.
        if (!visit(_root, nodes)) return false;
        Dictionary doc;
        doc.set("format", SceneAsset::FORMAT);
        doc.set("nodes", std::move(nodes));
        if (!_resources.empty()) doc.set("resources", _resources);
        out = std::move(doc);
        return true;
    }

private:
    bool fail(const std::string& what) {
        Log::error("ScenePacker: %s", what.c_str());
        return false;
    }

    bool is_inside(const Node* node) const {
        return node && (node == _root || _root->is_ancestor_of(node));
    }

    /// Whether the packed scene holds the node itself. A node belongs to the scene of its owner:
    /// the root's nodes are written, an instanced scene's own nodes are left to that scene, and
    /// nodes added in code without an owner (run-time helpers) are not part of any scene. When
    /// a subtree is captured, nodes owned by the scene around it count as its own.
    bool is_written(const Node* node) const {
        if (node == _root) return true;
        const Node* owner = node->owner();
        // Say Level holds an instance Boss, and Boss holds its own node Arm. Packing Level writes
        // Boss, owned by Level, and skips Arm, owned by Boss. Packing from Boss writes Arm, and
        // also a node under Boss that Level owns, because Level then lies outside the packed tree.
        return owner && (owner == _root || !is_inside(owner));
    }

    /// Whether the file can name `node` as a parent: it is written, or it is a node of an
    /// instanced scene whose instance is written.
    bool can_be_parent(const Node* node) const {
        if (is_written(node)) return true;
        const Node* owner = node->owner();
        // Climbs from owner to owner until it meets a written node. Arm has no entry of its own,
        // but its owner Boss has one, so "Boss/Arm" can be named as a parent. A node without an
        // owner ends the climb with false.
        return owner && owner != _root && is_inside(owner) && can_be_parent(owner);
    }

    bool is_instance(const Node* node) const {
        // The root counts as a plain node even when it came from a scene file, since the reader
        // refuses an instance as root.
        return node != _root && !node->scene_file_path().empty();
    }

    bool visit(const Node* node, Array& nodes) {
        if (is_written(node)) {
            Variant entry;
            if (!write_node(node, entry)) return false;
            nodes.push_back(std::move(entry));
        }
        // Goes on below a node that was not written, because a node of this scene may hang under
        // one that belongs to an instanced scene.
        for (const auto& child : node->children()) {
            if (!visit(child.get(), nodes)) return false;
        }
        return true;
    }

    std::string path_from_root(const Node* node) const {
        // The root's own name stays out of paths: B under A under the root Level gives "A/B", and
        // the root itself gives ".".
        if (node == _root) return ".";
        std::string path = node->name();
        for (const Node* at = node->parent(); at && at != _root; at = at->parent()) {
            path = at->name() + "/" + path;
        }
        return path;
    }

    bool write_node(const Node* node, Variant& out) {
        // The reader applies the same test, so a name let through here would make the saved scene
        // fail to load.
        if (!SceneDataReader::is_valid_node_name(node->name())) {
            return fail("node '" + ResourcePath::printable(node->name()) + "' under '" +
                        (node->parent() ? path_from_root(node->parent()) : std::string()) +
                        "' has a name a scene file cannot hold");
        }
        // Stays null for a plain node, which makes the property code compare with the class
        // defaults.
        const Node* fresh = nullptr;
        Dictionary entry;
        entry.set("name", node->name());
        if (is_instance(node)) {
            fresh = fresh_instance(node->scene_file_path());
            if (!fresh) return false;
            entry.set("instance", node->scene_file_path());
        } else {
            if (!is_registered(*node)) {
                return fail("node '" + path_from_root(node) + "': class " + node->class_name() +
                            " is not registered");
            }
            entry.set("type", node->class_name());
        }
        if (node != _root) {
            if (!can_be_parent(node->parent())) {
                return fail("node '" + path_from_root(node) +
                            "' belongs to the scene but its parent has no owner");
            }
            entry.set("parent", path_from_root(node->parent()));
        }
        Array groups;
        for (const std::string& group : node->groups()) {
            if (!fresh || !fresh->is_in_group(group)) groups.emplace_back(group);
        }
        if (!groups.empty()) entry.set("groups", std::move(groups));
        Dictionary properties;
        if (!write_properties(*node, fresh, properties)) return false;
        if (!properties.empty()) entry.set("properties", std::move(properties));
        out = std::move(entry);
        return true;
    }

    /// The stored properties of `object` that differ from `fresh` (an untouched instance of
    /// the same scene) or, without one, from the class defaults.
    bool write_properties(const Object& object, const Node* fresh, Dictionary& out) {
        // Null when embed() writes a resource, which has no place in the tree to name in messages
        // or to measure node paths from.
        const auto* node = dynamic_cast<const Node*>(&object);
        for (const PropertyInfo* p : object.property_list()) {
            if (!is_packed_property(*p)) continue;
            const Variant value = p->get(object);
            if (node && is_node_reference(*p)) {
                if (!write_reference(*node, *p, value, fresh, out)) return false;
                continue;
            }
            // If a property is 10 by class default and 50 in the sub-scene, an instance still at
            // 50 writes nothing, while one set to 10 writes 10, although that is the default.
            const Variant base =
                fresh ? fresh->get(p->name) : object.class_info().default_value(p->name);
            if (value == base) continue;
            Variant encoded;
            if (!encode(value, *p, encoded, 0)) {
                Log::warning(
                    "ScenePacker: %s: property '%s' holds an object that is not a "
                    "resource; left out",
                    node ? path_from_root(node).c_str() : object.class_name().c_str(),
                    p->name.c_str());
                continue;
            }
            out.set(p->name, std::move(encoded));
        }
        return true;
    }

    bool write_reference(const Node& node, const PropertyInfo& p, const Variant& value,
                         const Node* fresh, Dictionary& out) {
        const auto* target = dynamic_cast<const Node*>(value.to_object());
        std::string path;
        if (target) {
            if (!is_inside(target)) {
                Log::warning(
                    "ScenePacker: %s: property '%s' refers to a node outside the "
                    "scene; left out",
                    path_from_root(&node).c_str(), p.name.c_str());
                return true;
            }
            path = node.path_to(target);
        }
        // The two targets live in different trees and have different addresses, so they are
        // compared by their paths from the holder. If both are at "Arm", nothing is written.
        // Without `fresh` the base stays empty, and an unset reference is left out.
        std::string base;
        if (fresh) {
            const auto* fresh_target = dynamic_cast<const Node*>(fresh->get(p.name).to_object());
            if (fresh_target) base = fresh->path_to(fresh_target);
        }
        if (path == base) return true;
        // An empty path here means that the sub-scene sets a target and this instance has none.
        // Null is written so that SceneInstancer clears the reference on loading.
        out.set(p.name, path.empty() ? Variant() : Variant(path));
        return true;
    }

    /// File form of a value: resources become their paths or embedded ids. False for an
    /// object that is not a resource (it has no file form).
    bool encode(const Variant& value, const PropertyInfo& p, Variant& out, int depth) {
        // Limits the nesting of lists and dictionaries within one property value; the fields of an
        // embedded resource start again at 0. Resources that refer to each other in a ring end in
        // embed(), which returns the id already given.
        if (depth > PropertyDecoder::MAX_DEPTH) return false;
        switch (value.type()) {
            case VariantType::OBJECT:
                return encode_object(value, &p, out);
            case VariantType::ARRAY: {
                Array items;
                for (const Variant& e : value.as_array()) {
                    Variant item;
                    if (!encode_element(e, item, depth + 1)) return false;
                    items.push_back(std::move(item));
                }
                out = std::move(items);
                return true;
            }
            case VariantType::DICTIONARY: {
                Dictionary entries;
                for (const auto& [key, e] : value.as_dictionary()) {
                    Variant item;
                    if (!encode_element(e, item, depth + 1)) return false;
                    entries.set(key, std::move(item));
                }
                out = std::move(entries);
                return true;
            }
            default:
                out = value;
                return true;
        }
    }

    bool encode_element(const Variant& value, Variant& out, int depth) {
        static const PropertyInfo untyped;
        return encode(value, untyped, out, depth);
    }

    bool encode_object(const Variant& value, const PropertyInfo* p, Variant& out) {
        const Object* object = value.to_object();
        if (!object) {
            out = Variant();
            return true;
        }
        const auto* resource = dynamic_cast<const Resource*>(object);
        if (!resource) return false;
        // A resource without a path can only be carried inside the scene, as a tag with its id.
        // With a path, a property flagged PROPERTY_RESOURCE_PATH takes the bare text, as the flag
        // tells what the text means; elsewhere the path needs a tag to be told from ordinary text.
        if (resource->path().empty()) {
            std::string id;
            if (!embed(*resource, id)) return false;
            out = tag(PropertyDecoder::EMBEDDED_TAG, id);
        } else if (p && (p->flags & PROPERTY_RESOURCE_PATH) != 0) {
            out = resource->path();
        } else {
            out = tag(PropertyDecoder::RESOURCE_TAG, resource->path());
        }
        return true;
    }

    bool embed(const Resource& resource, std::string& id) {
        // Resources are told apart by address: two properties holding the same object share one
        // id, while two equal but separate objects get two.
        const auto known = _embedded_ids.find(&resource);
        if (known != _embedded_ids.end()) {
            id = known->second;
            return true;
        }
        if (!is_registered(resource)) {
            return fail("embedded resource class " + resource.class_name() + " is not registered");
        }
        // Entries are never removed, so the size plus one is always a new id: "1", then "2" and so
        // on.
        id = std::to_string(_embedded_ids.size() + 1);
        _embedded_ids.emplace(&resource, id);
        // Claimed before its fields are written, so the file lists resources in first-use order
        // and a resource referring back to this one finds its id.
        _resources.set(id, Variant());
        Dictionary record;
        record.set("type", resource.class_name());
        if (!write_properties(resource, nullptr, record)) return false;
        _resources.set(id, std::move(record));
        return true;
    }

    // Builds each sub-scene once per path and reuses it for further instances. The tree stays
    // owned by _fresh, whose entries do not move as the map grows, so the pointer holds as long as
    // the Packer does.
    const Node* fresh_instance(const std::string& path) {
        auto it = _fresh.find(path);
        if (it == _fresh.end()) {
            std::shared_ptr<SceneAsset> asset = ResourceLoader::load_as<SceneAsset>(path);
            std::unique_ptr<Node> made = asset ? asset->create() : nullptr;
            it = _fresh.emplace(path, std::move(made)).first;
        }
        if (!it->second) fail("cannot instance " + path + " to compare an instance with it");
        return it->second.get();
    }

    const Node* _root;
    Dictionary _resources;
    std::map<const Resource*, std::string> _embedded_ids;
    std::map<std::string, std::unique_ptr<Node>> _fresh;
};

// The scene's own tags ({"$resource": ...}) are written as the plain one-key objects that the
// decoder reads; every other value takes the engine's JSON form.
nlohmann::ordered_json to_document(const Variant& value) {
    if (value.is(VariantType::ARRAY)) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const Variant& e : value.as_array()) out.push_back(to_document(e));
        return out;
    }
    if (value.is(VariantType::DICTIONARY)) {
        const Dictionary& dict = value.as_dictionary();
        bool plain = true;
        for (const auto& [key, e] : dict) {
            plain = plain && key.is(VariantType::STRING);
        }
        // A single key that starts with a dollar sign has the shape of a tag, so it stays plain
        // only if it is one of the two scene tags. {"$x": 1} takes the engine's form, while {"$x":
        // 1, "y": 2} is written as a plain object.
        if (plain && dict.size() == 1) {
            const std::string& key = dict.begin()->first.as_string();
            plain = !key.starts_with('$') || key == PropertyDecoder::RESOURCE_TAG ||
                    key == PropertyDecoder::EMBEDDED_TAG;
        }
        if (!plain) return to_ordered_json_value(value);
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        for (const auto& [key, e] : dict) out[sanitize_utf8(key.as_string())] = to_document(e);
        return out;
    }
    return to_ordered_json_value(value);
}

}  // namespace

bool ScenePacker::pack(const Node* root, Variant& out) {
    // Cleared first, so a failed pack leaves nil and not an earlier result.
    out = Variant();
    if (!root) {
        Log::error("ScenePacker: no root to pack");
        return false;
    }
    Packer packer(root);
    return packer.pack(out);
}

std::string ScenePacker::to_text(const Variant& packed) {
    // Indents by one tab per level and keeps non-ASCII text unescaped. Invalid UTF-8 is replaced,
    // where the library's default handler would throw.
    return to_document(packed).dump(1, '\t', false,
                                    nlohmann::ordered_json::error_handler_t::replace) +
           "\n";
}

FileStatus ScenePacker::save(const Node* root, std::string_view path) {
    if (!ResourcePath::check(path, "ScenePacker")) return {"invalid resource path"};
    Variant packed;
    // Packing is finished before the file is opened, so a scene that cannot be packed leaves an
    // existing file as it was.
    if (!pack(root, packed)) return {"cannot pack the scene"};
    const std::filesystem::path file = ResourceLoader::data_root() / (std::string(path) + ".json");
    FileStatus status = FileSystem::write_text(file.string(), to_text(packed));
    // A cached copy would now differ from the file.
    if (status.ok()) ResourceLoader::forget(path);
    return status;
}

std::shared_ptr<SceneAsset> ScenePacker::capture(const Node* root) {
    Variant packed;
    if (!pack(root, packed)) return nullptr;
    // The data passes through the same checks as a loaded file. With an empty path the asset shows
    // as "<unsaved>" in messages, and the roots it creates get no scene file path.
    return SceneAsset::from_data(packed, "");
}

}  // namespace tarvik
