// NetAllowList: the one place that says which names a network message may carry. Every
// decoder of a message asks here before a name from the wire reaches the resource loader, a
// property setter or the audio service: spawn properties only those the game sets by name,
// scene paths only packaged scenes under "scenes/", record paths only packaged weapon records,
// audio methods only the four that the audio service relays, and sound keys and node paths
// only plain relative paths.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/variant.h"

namespace tarvik {

class NetAllowList {
public:
    /// Properties that Net::spawn_entity is given by the game and that travel with a spawn,
    /// sorted.
    static constexpr std::array<std::string_view, 5> SPAWN_PROPERTIES = {
        "awareness_range", "hop_on_spawn", "owner_slot", "start_facing", "weapon"};
    /// What the audio service relays from the room server, sorted.
    static constexpr std::array<std::string_view, 4> AUDIO_METHODS = {"play_music", "play_sfx",
                                                                      "play_voice", "stop_music"};
    static constexpr std::string_view SCENES_FOLDER = "scenes/";
    /// Longest name (signal, event kind, level id, animation) a message may carry.
    static constexpr size_t MAX_NAME_LENGTH = 128;

    static bool is_spawn_property(std::string_view name);
    /// A known property whose value, as it travels (records as encoded references), has the
    /// kind that property takes.
    static bool is_spawn_value(std::string_view name, const Variant& value);
    /// Every key of `props` is a spawn property with a value of its kind.
    static bool are_spawn_properties(const Dictionary& props);

    /// A packaged scene: a valid resource path under "scenes/" that the loader has a file for.
    static bool is_scene_path(std::string_view path);
    /// A level the game has: the scene of one of the level records (the catalogue), or a
    /// packaged scene under "scenes/" (the test levels).
    static bool is_level_scene_path(std::string_view path);
    /// is_level_scene_path, and the scene's root is a Level (this loads the scene file).
    static bool is_level_scene(std::string_view path);
    /// A packaged scene whose root node is of `class_name` or a class derived from it.
    static bool is_scene_of(std::string_view path, std::string_view class_name);
    /// A packaged weapon record (the only records that cross the wire).
    static bool is_record_path(std::string_view path);
    /// The path of an entity's parent below the level root: "." or node names joined by "/".
    static bool is_node_path(std::string_view path);
    /// A sound key: a plain relative path (it names a file below the audio folder).
    static bool is_sound_key(std::string_view key);
    /// A short, non-empty name of printable ASCII characters.
    static bool is_name(std::string_view name);

    static bool is_audio_method(std::string_view method);
    /// An allowed method with the arguments it takes: "play_music" [key, fade], "stop_music"
    /// [fade], "play_sfx" [key, volume dB, pitch variation], "play_voice" [key]; numbers
    /// finite, keys sound keys (the music key may be empty: it stops the music).
    static bool is_audio_call(std::string_view method, const Array& args);
};

}  // namespace tarvik
