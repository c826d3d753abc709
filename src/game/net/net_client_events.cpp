// The client's event lists: relayed signals, sounds and custom events, and the entities the
// server creates and removes at run time and the shots it replays at their time.
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/transformable.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "game/core/damage.h"
#include "game/data/weapon_data.h"
#include "game/data/weapon_records.h"
#include "game/level/level.h"
#include "game/net/event_relay.h"
#include "game/net/net.h"
#include "game/net/net_allow_list.h"
#include "game/net/net_client.h"
#include "game/net/net_level_adapter.h"
#include "game/player/player.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/services.h"
#include "game/weapons/shot_def.h"
#include "game/weapons/weapon_handler.h"
#include "game/wire/net_protocol.h"

namespace tarvik {

namespace {

/// The first record an event's arguments name that is not one of the game's packaged records,
/// or null when they name none such. The relay reads such a record as null; a client refuses
/// the whole event instead, so no listener is handed a record that should be there and is not.
const Variant* foreign_record(const Array& args) {
    for (const Variant& value : args) {
        if (!value.is(VariantType::DICTIONARY)) continue;
        const Variant* path = value.as_dictionary().find(NetProtocol::RESOURCE_KEY);
        if (path == nullptr) continue;
        if (!path->is(VariantType::STRING) || !NetAllowList::is_record_path(path->as_string()))
            return path;
    }
    return nullptr;
}

/// The arguments decoded for this client, or false (with a line for a foreign record).
bool decode_event(const NetEventList::Event& event, const NetRegistry& registry, Array& out) {
    if (foreign_record(event.args) != nullptr) {
        Log::warning("NetClient: refused %s: it names a record this game does not have",
                     event.name.c_str());
        return false;
    }
    // An argument naming a node this client does not hold drops the whole event, rather than
    // handing a listener the wrong node or none.
    return EventRelay::decode_args(event.args, registry, out);
}

}  // namespace

void NetClient::on_events(const Bytes& packed) {
    bytes_received += packed.size();
    Array messages;
    std::string why;
    if (!NetEventList::read(packed, messages, &why)) {
        Log::warning("NetClient: an unreadable event list (%s), dropped", why.c_str());
        return;
    }
    for (const Variant& message : messages) {
        const std::string_view kind = NetEventList::kind(message);
        if (kind == NetEventList::EVENT) {
            _apply_event(message);
        } else if (kind == NetEventList::AUDIO) {
            _apply_audio(message);
        } else if (kind == NetEventList::SPAWN) {
            _apply_spawn(message);
        } else if (kind == NetEventList::DESPAWN) {
            _apply_despawn(message);
        } else if (kind == NetEventList::SHOT) {
            if (std::optional<NetEventList::Shot> shot = NetEventList::read_shot(message)) {
                _shots.push_back(std::move(*shot));
            } else {
                Log::warning("NetClient: a shot with an unknown weapon or team, dropped");
            }
        } else if (kind == NetEventList::CUSTOM) {
            _apply_custom(message);
        }
        if (phase == Phase::ERROR || phase == Phase::CLOSED) return;
    }
}

void NetClient::_apply_event(const Variant& message) {
    const std::optional<NetEventList::Event> event = NetEventList::read_event(message);
    if (!event) return;
    if (EventRelay::is_local_predicted(event->name, event->args, slot)) return;
    Array args;
    if (!decode_event(*event, registry, args)) return;
    Events* events = Services::of(this).events();
    if (events == nullptr) return;
    EventRelay::emit_local(events->table(), event->name, args);
    if (event->name == "level_completed") {
        if (GameState* state = Services::of(this).game_state()) state->end_level();
    }
}

void NetClient::_apply_audio(const Variant& message) {
    const std::optional<NetEventList::Audio> audio = NetEventList::read_audio(message);
    if (!audio) return;
    if (audio->slot_tag >= 0 && audio->slot_tag == slot) return;
    AudioManager* sound = Services::of(this).audio_manager();
    if (sound == nullptr) return;
    const Array& a = audio->args;
    if (audio->method == "play_sfx") {
        sound->play_sfx(a[0].as_string(), a[1].to_float(), a[2].to_float());
    } else if (audio->method == "play_voice") {
        sound->play_voice(a[0].as_string());
    } else if (audio->method == "play_music") {
        sound->play_music(a[0].as_string(), a[1].to_float());
    } else if (audio->method == "stop_music") {
        sound->stop_music(a[0].to_float());
    }
}

void NetClient::_apply_custom(const Variant& message) {
    const std::optional<NetEventList::Event> event = NetEventList::read_custom(message);
    if (!event) return;
    Array args;
    if (!decode_event(*event, registry, args)) return;
    if (Net* net = Net::of(this)) net->net_event.emit(event->name, args);
}

// --- run-time entities -----------------------------------------------------------------------

void NetClient::_apply_spawn(const Variant& message) {
    const std::optional<NetEventList::Spawn> spawn = NetEventList::read_spawn(message);
    if (!spawn) {
        Log::warning("NetClient: a spawn of an unknown scene or property, refused");
        return;
    }
    Level* root = level.get();
    if (root == nullptr || registry.has(static_cast<int>(spawn->id))) return;
    // Only an entity made of the game's 2D nodes may enter the level; a level inside the level
    // or a scene of another kind would bring its own logic along.
    if (!NetAllowList::is_scene_of(spawn->scene, "Transformable") ||
        NetAllowList::is_scene_of(spawn->scene, "Level")) {
        Log::warning("NetClient: refused the spawn of %s: not an entity scene",
                     spawn->scene.c_str());
        return;
    }
    const std::shared_ptr<SceneAsset> asset = ResourceLoader::load_as<SceneAsset>(spawn->scene);
    std::unique_ptr<Node> instance = asset ? asset->create() : nullptr;
    if (!instance) return;
    for (const auto& [key, value] : spawn->props) {
        Array decoded;
        if (EventRelay::decode_args(Array{value}, registry, decoded) && decoded.size() == 1) {
            instance->set(key.as_string(), decoded[0]);
        }
    }
    Node* parent = root;
    if (!spawn->parent.empty() && spawn->parent != ".") {
        if (Node* named = root->get_node(spawn->parent)) parent = named;
    }
    instance->set_process_mode(ProcessMode::DISABLED);
    if (auto* placed = dynamic_cast<Transformable*>(instance.get())) {
        const auto* space = dynamic_cast<const Transformable*>(parent);
        placed->set_position(space != nullptr ? space->to_local(spawn->position) : spawn->position);
    }
    Node* node = parent->add_child(std::move(instance));
    NetRegistry::Entry* entry = registry.add_with_id(static_cast<int>(spawn->id), *node);
    if (entry == nullptr) {
        node->queue_free();
        return;
    }
    NetLevelAdapter::puppet_entity(*node, entry->tracks);
    _watch_leaving(entry->id, *node);
}

void NetClient::_apply_despawn(const Variant& message) {
    const std::optional<int64_t> id = NetEventList::read_despawn(message);
    if (!id) return;
    Node* node = node_of(*id);
    registry.remove(static_cast<int>(*id));
    _forget(*id);
    // The players belong to the level for its whole life; a removal never takes one.
    if (node != nullptr && dynamic_cast<Player*>(node) == nullptr) node->queue_free();
}

void NetClient::_forget(int64_t id) {
    _states.erase(id);
    _samples.erase(id);
}

// --- shots -----------------------------------------------------------------------------------

void NetClient::_replay_shots(double render_tick) {
    while (!_shots.empty() && static_cast<double>(_shots.front().tick) <= render_tick) {
        const NetEventList::Shot shot = std::move(_shots.front());
        _shots.pop_front();
        // The client has shown its own shot already, as its soldier fired it.
        if (shot.owner_slot >= 0 && shot.owner_slot == slot) continue;
        const std::shared_ptr<WeaponData> weapon = WeaponRecords::find(shot.weapon);
        if (weapon == nullptr || weapon->projectile_scene == nullptr) continue;
        ShotDef def;
        def.context = this;
        def.weapon = weapon.get();
        def.origin = shot.origin;
        def.direction = shot.direction;
        def.team = static_cast<Damage::Team>(shot.team);
        def.slot = shot.owner_slot;
        def.shot_index = shot.shot_index;
        def.pass_world_until_x = shot.pass_x;
        WeaponHandler::spawn_shot(def);
    }
}

}  // namespace tarvik
