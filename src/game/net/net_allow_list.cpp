/*
 * Answers yes or no about names and values taken from a message, and refuses whatever no rule
 * accepts. The checks build on each other: whole calls and property sets are judged by the kind of
 * each value, and path checks test the form of a path before asking the loader or the weapon
 * records about it. No state is kept between calls, but the level and root class checks may load
 * records or scenes, so they cost more than the text checks.
 */
#include "game/net/net_allow_list.h"

#include <algorithm>
#include <cmath>

#include "engine/object/class_db.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/resource_path.h"
#include "engine/resource/scene_asset.h"
#include "game/data/level_data.h"
#include "game/data/weapon_records.h"
#include "game/level/level_records.h"
#include "game/wire/net_protocol.h"

namespace tarvik {

namespace {

template <size_t N>
bool listed(const std::array<std::string_view, N>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

bool is_finite_number(const Variant& v) {
    return v.is(VariantType::INT) || (v.is(VariantType::FLOAT) && std::isfinite(v.to_float()));
}

bool is_key_text(const Variant& v, bool empty_allowed) {
    if (!v.is(VariantType::STRING)) return false;
    return (empty_allowed && v.as_string().empty()) || NetAllowList::is_sound_key(v.as_string());
}

/// An encoded record reference: {RESOURCE_KEY: path of a packaged record}.
bool is_record_reference(const Variant& v) {
    // The size must be exactly one, so a reference with any extra key beside the path is refused.
    if (!v.is(VariantType::DICTIONARY) || v.as_dictionary().size() != 1) return false;
    const Variant* path = v.as_dictionary().find(NetProtocol::RESOURCE_KEY);
    return path != nullptr && path->is(VariantType::STRING) &&
           NetAllowList::is_record_path(path->as_string());
}

}  // namespace

bool NetAllowList::is_spawn_property(std::string_view name) {
    return listed(SPAWN_PROPERTIES, name);
}

// Kinds are matched without conversion: owner_slot as the float 1.0 is refused, while
// awareness_range takes an integer or a finite float. The names are spelled out here apart from
// SPAWN_PROPERTIES, so a property added there is still refused until it gets a branch here.
bool NetAllowList::is_spawn_value(std::string_view name, const Variant& value) {
    if (name == "awareness_range") return is_finite_number(value);
    if (name == "hop_on_spawn") return value.is(VariantType::BOOL);
    if (name == "owner_slot" || name == "start_facing") return value.is(VariantType::INT);
    if (name == "weapon") return is_record_reference(value);
    return false;
}

// An empty dictionary passes; one bad key or value refuses the whole set.
bool NetAllowList::are_spawn_properties(const Dictionary& props) {
    for (const auto& [key, value] : props) {
        if (!key.is(VariantType::STRING) || !is_spawn_value(key.as_string(), value)) return false;
    }
    return true;
}

bool NetAllowList::is_scene_path(std::string_view path) {
    return path.starts_with(SCENES_FOLDER) && ResourcePath::is_valid(path) &&
           ResourceLoader::exists(path);
}

bool NetAllowList::is_level_scene_path(std::string_view path) {
    if (!ResourcePath::is_valid(path) || !ResourceLoader::exists(path)) return false;
    if (path.starts_with(SCENES_FOLDER)) return true;
    // Reached only by packaged paths outside SCENES_FOLDER, which must equal the scene_path of a
    // level record exactly. A record that fails to load is passed over.
    for (const std::string& id : LevelRecords::known_ids()) {
        const std::shared_ptr<LevelData> record = LevelRecords::load(id, "NetAllowList");
        if (record != nullptr && record->scene_path == path) return true;
    }
    return false;
}

bool NetAllowList::is_level_scene(std::string_view path) {
    return is_level_scene_path(path) && is_scene_of(path, "Level");
}

// Follows root instances until a root names its own type, then asks ClassDB about that type. The
// depth limit makes scenes that instance each other in a circle end in false instead of looping
// forever. SCENES_FOLDER plays no part here; is_level_scene gets its path rule from
// is_level_scene_path.
bool NetAllowList::is_scene_of(std::string_view path, std::string_view class_name) {
    std::string scene(path);
    // A root that instances another scene takes that scene's root class.
    for (int depth = 0; depth <= SceneAsset::MAX_INSTANCE_DEPTH; ++depth) {
        if (!ResourcePath::is_valid(scene) || !ResourceLoader::exists(scene)) return false;
        const std::shared_ptr<SceneAsset> asset = ResourceLoader::load_as<SceneAsset>(scene);
        if (asset == nullptr || asset->nodes().empty()) return false;
        const SceneNodeData& root = asset->nodes().front();
        if (!root.type.empty()) {
            const ClassInfo* info = ClassDB::find(root.type);
            return info != nullptr && info->is_a(class_name);
        }
        if (root.instance.empty()) return false;
        scene = root.instance;
    }
    return false;
}

bool NetAllowList::is_record_path(std::string_view path) {
    return ResourcePath::is_valid(path) && WeaponRecords::is_known(path);
}

bool NetAllowList::is_node_path(std::string_view path) {
    if (path == ".") return true;
    if (path.empty() || path.size() > ResourcePath::MAX_LENGTH) return false;
    size_t start = 0;
    // The bound includes path.size() so that a trailing "/" is caught: for "a/", start becomes 2,
    // equal to the size, and the empty last name is refused. For "a/b" it becomes 4, past the size
    // of 3, and the loop ends.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view name = path.substr(start, end - start);
        if (name.empty() || name == "." || name == "..") return false;
        for (const char c : name) {
            // The cast keeps bytes from 0x80 up, as in UTF-8 names, from counting as negative and
            // being refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == ':') return false;
        }
        start = end + 1;
    }
    return true;
}

bool NetAllowList::is_sound_key(std::string_view key) {
    return ResourcePath::is_valid(key);
}

// A space is refused too, as are bytes from 0x80 up, whether char is signed or not. Exactly
// MAX_NAME_LENGTH characters still pass.
bool NetAllowList::is_name(std::string_view name) {
    if (name.empty() || name.size() > MAX_NAME_LENGTH) return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

bool NetAllowList::is_audio_method(std::string_view method) {
    return listed(AUDIO_METHODS, method);
}

// Argument counts must match exactly, so a caller may index the arguments of an accepted call
// without checking the size again. A method added to AUDIO_METHODS also needs a branch here, or
// its calls are refused.
bool NetAllowList::is_audio_call(std::string_view method, const Array& args) {
    if (method == "play_music") {
        return args.size() == 2 && is_key_text(args[0], true) && is_finite_number(args[1]);
    }
    if (method == "stop_music") return args.size() == 1 && is_finite_number(args[0]);
    if (method == "play_sfx") {
        return args.size() == 3 && is_key_text(args[0], false) && is_finite_number(args[1]) &&
               is_finite_number(args[2]);
    }
    if (method == "play_voice") return args.size() == 1 && is_key_text(args[0], false);
    return false;
}

}  // namespace tarvik
