/*
 * Walks parsed scene data once, checking it and copying it into a SceneAsset's node list and
 * embedded resources. It goes through the format, then the resources, then the nodes in list
 * order, and the first structural fault ends the read with the output partly filled. The length of
 * the node list so far doubles as the index of the entry being read and tells whether that entry
 * is the root. Parents are looked up in an index of the paths placed so far, so an entry has to
 * come after its parent.
 */
#include "engine/resource/scene_data_reader.h"

#include "engine/core/log.h"
#include "engine/object/class_db.h"
#include "engine/resource/record_reader.h"
#include "engine/resource/resource_path.h"
#include "engine/resource/scene_asset.h"
#include "engine/resource/scene_path_index.h"
#include "engine/scene/node.h"

namespace tarvik {

namespace {

constexpr size_t MAX_GROUP_LENGTH = 256;
constexpr size_t MAX_RESOURCE_ID_LENGTH = 64;

/// Reads one scene file; every failure logs one line and makes read() return false.
class Reader {
public:
    Reader(const std::string& path, std::vector<SceneNodeData>& nodes, EmbeddedResources& embedded)
        : _path(path.empty() ? std::string("<unsaved>") : path),
          _nodes(nodes),
          _embedded(embedded) {}

    bool read(const Variant& data) {
        if (!data.is(VariantType::DICTIONARY)) return fail("a scene must be a JSON object");
        const Dictionary& top = data.as_dictionary();
        const Variant format = top.get("format");
        // Only an INT equal to FORMAT passes; a text "1" is refused as an unsupported format.
        if (!format.is(VariantType::INT) || format.to_int() != SceneAsset::FORMAT) {
            return fail(format.is_nil() ? std::string("no \"format\"")
                                        : "unsupported format " + format.to_string());
        }
        if (const Variant* resources = top.find("resources")) {
            if (!read_resources(*resources)) return false;
        }
        const Variant* nodes = top.find("nodes");
        if (!nodes || !nodes->is(VariantType::ARRAY) || nodes->as_array().empty()) {
            return fail("\"nodes\" must be a non-empty list");
        }
        const Array& list = nodes->as_array();
        // Tested before the reserve below, so an oversized list is refused before memory is set
        // aside for it.
        if (list.size() > SceneAsset::MAX_NODES) {
            return fail("too many nodes (" + std::to_string(list.size()) + ")");
        }
        _nodes.reserve(list.size());
        for (const Variant& entry : list) {
            if (!read_node(entry)) return false;
        }
        return true;
    }

private:
    bool fail(const std::string& what) {
        Log::error("SceneAsset: %s: %s", _path.c_str(), what.c_str());
        return false;
    }

    bool read_resources(const Variant& resources) {
        if (!resources.is(VariantType::DICTIONARY)) return fail("\"resources\" must be an object");
        // Made first and filled second, so that resources may refer to one another.
        for (const auto& [id, record] : resources.as_dictionary()) {
            if (!id.is(VariantType::STRING)) return fail("resource ids must be text");
            const std::string& key = id.as_string();
            // An id that passes holds path characters only, so later messages can print it as it
            // is.
            if (key.empty() || key.size() > MAX_RESOURCE_ID_LENGTH ||
                !ResourcePath::is_valid_segment(key)) {
                return fail("invalid resource id '" + ResourcePath::printable(key) + "'");
            }
            if (!record.is(VariantType::DICTIONARY)) {
                return fail("resource '" + key + "' must be an object");
            }
            std::shared_ptr<Resource> made =
                RecordReader::instantiate(record.as_dictionary().get("type"), where_resource(key));
            if (!made) return false;
            _embedded.emplace(key, std::move(made));
        }
        // This pass needs no checks of its own: the first one returned at any id that was not text
        // and any record that was not an object, and it made a resource for each id. With
        // resources "1" and "2", a field of "1" may name "2" because both exist by now.
        for (const auto& [id, record] : resources.as_dictionary()) {
            const std::string& key = id.as_string();
            RecordReader::apply_fields(*_embedded.at(key), record.as_dictionary(),
                                       where_resource(key), &_embedded);
        }
        return true;
    }

    std::string where_resource(const std::string& id) const {
        return "SceneAsset: " + _path + ": resource '" + id + "'";
    }

    // Copies a text value into `out`. An absent optional key leaves `out` as it was and still
    // succeeds, so a missing "type" or "instance" stays empty. A key that is present with null is
    // refused as not being text.
    bool read_text(const Dictionary& entry, const char* key, std::string& out, bool required) {
        const Variant* value = entry.find(key);
        if (!value) {
            if (required) return fail(node_label() + ": no \"" + key + "\"");
            return true;
        }
        if (!value->is(VariantType::STRING)) {
            return fail(node_label() + ": \"" + key + "\" must be text");
        }
        out = value->as_string();
        return true;
    }

    // An entry joins _nodes only when complete, so the size is the zero-based index of the one
    // being read. The third entry shows as "node 2" until its name is accepted, then as "node 2
    // 'Boss'".
    std::string node_label() const {
        const std::string index = "node " + std::to_string(_nodes.size());
        return _current.empty() ? index : index + " '" + _current + "'";
    }

    bool read_node(const Variant& value) {
        // Cleared first, or a fault found before the new name is accepted would carry the name of
        // the entry before.
        _current.clear();
        if (!value.is(VariantType::DICTIONARY)) return fail(node_label() + " is not an object");
        const Dictionary& entry = value.as_dictionary();
        SceneNodeData node;
        if (!read_text(entry, "name", node.name, true)) return false;
        if (!SceneDataReader::is_valid_node_name(node.name)) {
            return fail(node_label() + ": invalid name '" + ResourcePath::printable(node.name) +
                        "'");
        }
        _current = node.name;
        if (!read_text(entry, "type", node.type, false)) return false;
        if (!read_text(entry, "instance", node.instance, false)) return false;
        if (!check_type(node)) return false;
        if (!read_parent(entry, node)) return false;
        if (!read_groups(entry.get("groups"), node)) return false;
        if (const Variant* properties = entry.find("properties")) {
            if (!properties->is(VariantType::DICTIONARY)) {
                return fail(node_label() + ": \"properties\" must be an object");
            }
            node.properties = properties->as_dictionary();
        }
        for (const auto& [key, ignored] : entry) {
            const std::string k = key.to_string();
            if (k != "name" && k != "type" && k != "instance" && k != "parent" && k != "groups" &&
                k != "properties") {
                Log::warning("SceneAsset: %s: %s: unknown key '%s'; ignored", _path.c_str(),
                             node_label().c_str(), ResourcePath::printable(k).c_str());
            }
        }
        // Appended last, because the label and parent code above take _nodes.size() as this
        // entry's index.
        _nodes.push_back(std::move(node));
        return true;
    }

    // An entry needs a type or an instance and may have both; the type then states what the
    // instanced root must be, which SceneInstancer tests when it builds. A class without a factory
    // is accepted beside an instance, since no object is created from the type there.
    bool check_type(const SceneNodeData& node) {
        if (!node.instance.empty()) {
            if (!ResourcePath::is_valid(node.instance)) {
                return fail(node_label() + ": invalid instance path '" +
                            ResourcePath::printable(node.instance) + "'");
            }
            if (_nodes.empty()) return fail(node_label() + ": the root cannot be an instance");
        } else if (node.type.empty()) {
            return fail(node_label() + ": no \"type\"");
        }
        if (node.type.empty()) return true;
        const ClassInfo* info = ClassDB::find(node.type);
        const std::string shown = ResourcePath::printable(node.type);
        if (!info) return fail(node_label() + ": unknown type '" + shown + "'");
        if (!info->is_a(Node::static_class_name())) {
            return fail(node_label() + ": type '" + shown + "' is not a node");
        }
        if (!info->factory && node.instance.empty()) {
            return fail(node_label() + ": type '" + shown + "' cannot be created");
        }
        return true;
    }

    // Finds the index of the parent entry and places this node's own path for later entries. In
    // the list Level, A (parent "."), B (parent "A"), B gets parent 1 and is placed with index 2,
    // so a later entry may name "A/B".
    bool read_parent(const Dictionary& entry, SceneNodeData& node) {
        const bool is_root = _nodes.empty();
        const Variant* parent = entry.find("parent");
        if (is_root) {
            if (parent)
                return fail(node_label() + ": the first node is the root and has no parent");
            _paths.reset();
            return true;
        }
        if (!read_text(entry, "parent", node.parent_path, true)) return false;
        const ScenePathIndex::Parent found = _paths.find_parent(node.parent_path);
        if (found.node == ScenePathIndex::UNRESOLVED) {
            return fail(node_label() + ": parent '" + ResourcePath::printable(node.parent_path) +
                        "' not found");
        }
        // For a parent inside an instanced scene this is negative, which tells SceneInstancer to
        // look the path up in the built tree.
        node.parent = found.node;
        // A node placed inside an instanced scene lets its own children be placed there too.
        const bool opens_instance =
            found.node == ScenePathIndex::INSIDE_INSTANCE || !node.instance.empty();
        // Two entries with one full path clash here. A clash with a node that the sub-scene brings
        // along shows only when the tree is built, in SceneInstancer::_attach.
        if (!_paths.place(found, node.parent_path, node.name, static_cast<int>(_nodes.size()),
                          opens_instance)) {
            const std::string full =
                node.parent_path == "." ? node.name : node.parent_path + "/" + node.name;
            return fail(node_label() + ": duplicate node '" + full + "'");
        }
        return true;
    }

    // A missing or null list means no groups, and repeated names are kept as written.
    bool read_groups(const Variant& groups, SceneNodeData& node) {
        if (groups.is_nil()) return true;
        if (!groups.is(VariantType::ARRAY))
            return fail(node_label() + ": \"groups\" must be a list");
        for (const Variant& group : groups.as_array()) {
            if (!group.is(VariantType::STRING) || group.as_string().empty() ||
                group.as_string().size() > MAX_GROUP_LENGTH) {
                return fail(node_label() + ": every group must be a non-empty text");
            }
            node.groups.push_back(group.as_string());
        }
        return true;
    }

    std::string _path;
    std::vector<SceneNodeData>& _nodes;
    EmbeddedResources& _embedded;
    std::string _current;
    ScenePathIndex _paths;
};

}  // namespace

// A slash would split the name in a node path, and "." and ".." already mean the node itself and
// its parent there. The bytes are compared as unsigned, so UTF-8 bytes from 0x80 up pass; as a
// signed char they would be negative and fall below 0x20.
bool SceneDataReader::is_valid_node_name(std::string_view name) {
    if (name.empty() || name.size() > SceneAsset::MAX_NAME_LENGTH) return false;
    if (name == "." || name == "..") return false;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || byte < 0x20 || byte == 0x7f) return false;
    }
    return true;
}

// `asset` must come in without nodes: the reader takes an entry for the root only while the node
// list is empty.
bool SceneDataReader::read(const Variant& data, const std::string& path, SceneAsset& asset) {
    Reader reader(path, asset._nodes, asset._embedded);
    return reader.read(data);
}

}  // namespace tarvik
