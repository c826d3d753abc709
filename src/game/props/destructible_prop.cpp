/*
 * Runs a breakable prop from its setup to its removal. _ready gathers the child nodes and connects
 * to the health component, whose damaged and died signals then drive the rest. A hit flashes and
 * jolts the visual; a death switches the prop off, throws debris, adds score and, on the
 * authority, may drop a pickup. The node then frees itself at once or, when it has an explosion
 * scene, after _blow_up has asked the pools for the blast.
 */
#include "game/props/destructible_prop.h"

#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/render/transformable.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/scene_graph.h"
#include "engine/scene/scene_timer.h"
#include "engine/scene/tween.h"
#include "game/components/health_component.h"
#include "game/components/hurtbox_component.h"
#include "game/core/layers.h"
#include "game/core/role.h"
#include "game/data/weapon_data.h"
#include "game/data/weapon_records.h"
#include "game/fx/hit_flash.h"
#include "game/props/prop_debris.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/net_service.h"
#include "game/services/pools.h"
#include "game/services/services.h"

namespace tarvik {

namespace {

// Debris flies upward, at most this far from the vertical either way.
constexpr float DEBRIS_ANGLE_FROM = -0.9f * std::numbers::pi_v<float>;
// Y grows downward, so negative angles point up: the range runs from -162 to -18 degrees, at most
// 72 degrees to either side of straight up (-90).
constexpr float DEBRIS_ANGLE_TO = -0.1f * std::numbers::pi_v<float>;
// These two are factors on debris_speed: at the default 120, a chunk starts at 60 to 144 px/s.
constexpr float DEBRIS_SPEED_MIN = 0.5f;
constexpr float DEBRIS_SPEED_MAX = 1.2f;
constexpr int CHUNK_MIN = 2;
constexpr int CHUNK_MAX = 4;

}  // namespace

DestructibleProp::DestructibleProp() = default;
DestructibleProp::~DestructibleProp() = default;

void DestructibleProp::bind(ClassBuilder<DestructibleProp>& b) {
    b.property("max_health", &DestructibleProp::max_health)
        .property("score_value", &DestructibleProp::score_value)
        .property("solid", &DestructibleProp::solid)
        .property("explosion_scene", &DestructibleProp::explosion_scene)
        .property("explosion_delay", &DestructibleProp::explosion_delay)
        .property("drop_scene_paths", &DestructibleProp::drop_scene_paths)
        .property("drop_chance", &DestructibleProp::drop_chance)
        .property("drop_weapon_path", &DestructibleProp::drop_weapon_path)
        .property("debris_scene", &DestructibleProp::debris_scene)
        .property("debris_count", &DestructibleProp::debris_count)
        .property("debris_color", &DestructibleProp::debris_color)
        .property("debris_speed", &DestructibleProp::debris_speed)
        .property("hit_sound_key", &DestructibleProp::hit_sound_key)
        .property("destroy_sound_key", &DestructibleProp::destroy_sound_key)
        .property("hit_flash_time", &DestructibleProp::hit_flash_time);
}

// The generator is built on the first call, from a fixed seed, and then shared, so a draw by one
// prop moves the sequence on for the others.
Rng& DestructibleProp::rng() {
    static Rng shared{0x9209u};
    return shared;
}

void DestructibleProp::_ready() {
    // A prop that is not solid sits on no layer at all; the empty mask means that the prop itself
    // looks for no other bodies.
    set_collision_layer(solid ? Layers::ONE_WAY : 0);
    set_collision_mask(0);
    _visual = get_node_as<Transformable>("Visual");
    // The rest position is read once, before a jolt can move the visual; later jolts start from it
    // and return to it.
    if (_visual != nullptr) _visual_rest = _visual->position();
    _health = get_node_as<HealthComponent>("HealthComponent");
    _hurtbox = get_node_as<HurtboxComponent>("Hurtbox");
    // A scene set as a property wins; the default only fills the gap.
    if (!debris_scene) debris_scene = ResourceLoader::load_as<SceneAsset>(DEFAULT_DEBRIS_SCENE);
    // Without a health component nothing gets connected, so the prop stays as a plain body that
    // neither reacts to hits nor breaks.
    if (_health == nullptr) {
        Log::warning("DestructibleProp: %s has no HealthComponent", path().c_str());
        return;
    }
    // A health component already set on the hurtbox is kept; otherwise hits on it are pointed at
    // this prop's own.
    if (_hurtbox != nullptr && _hurtbox->health_component() == nullptr) {
        _hurtbox->set_health_component(_health);
    }
    _health->reset(max_health);
    _health->damaged.connect([this](const HitRef& hit) { _on_damaged(hit); }, this);
    _health->died.connect([this](const HitRef& hit) { _on_died(hit); }, this);
}

void DestructibleProp::_on_damaged(const HitRef& /*hit*/) {
    if (_visual != nullptr) {
        HitFlash::apply(_visual, hit_flash_time);
        // A jolt still running would go on writing the same position, so it is killed before the
        // new one starts.
        if (Tween* running = _jolt.get()) running->kill();
        const float kick = static_cast<float>(rng().randi_range(-1, 1));
        // The kick is added to the rest position, not to where the visual is now, so quick hits in
        // a row cannot add up to a drift.
        _visual->set_position(_visual_rest + Vector2(kick, 0.0f));
        Tween* back = graph()->create_tween(_visual);
        back->tween_property(_visual, "position", Variant(_visual_rest), hit_flash_time);
        _jolt = back;
    }
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_sfx(hit_sound_key);
}

void DestructibleProp::_on_died(const HitRef& hit) {
    // The score, the drop and the blast must happen once, so a repeated died signal ends here.
    if (_destroyed) return;
    _destroyed = true;
    // A death without a hit is credited to slot -1, both in the score and on the blast.
    const int owner_slot = hit ? hit->owner_slot : -1;
    if (_hurtbox != nullptr) _hurtbox->set_enabled(false);
    // The layer is cleared by a deferred call, so the prop keeps it while the rest of this method
    // runs.
    graph()->call_deferred([this] { set_collision_layer(0); }, this);
    // The prop is hidden rather than freed here, because it has to live on until a delayed blast
    // goes off.
    if (_visual != nullptr) _visual->hide();
    const Vector2 centre = global_position() - Vector2(0.0f, CENTRE_RISE);
    _burst(centre);
    if (AudioManager* audio = Services::of(this).audio_manager()) {
        audio->play_sfx(destroy_sound_key);
    }
    if (GameState* state = Services::of(this).game_state()) {
        state->add_score(score_value, centre, owner_slot);
    }
    if (Events* events = Services::of(this).events()) events->destructible_destroyed.emit(this);
    // Only the authority draws for a drop and asks for its spawn, so peers do not each add their
    // own.
    if (Role::of(this).is_authority()) _drop();
    if (!explosion_scene) {
        queue_free();
        return;
    }
    // A delay of 0 or less sets the blast off within this same call, with no timer.
    if (explosion_delay <= 0.0) {
        _blow_up(centre, owner_slot);
        return;
    }
    SceneTimer* wait =
        graph()->create_timer(explosion_delay, TimerOptions{.process_in_physics = true}, this);
    // The callback holds copies of the centre and the slot, since the hit is only a reference
    // passed to this call.
    wait->timeout.connect([this, centre, owner_slot] { _blow_up(centre, owner_slot); }, this);
}

void DestructibleProp::_burst(Vector2 centre) {
    Pools* pools = Services::of(this).pools();
    if (pools == nullptr || !debris_scene) return;
    Rng& draw = rng();
    for (int i = 0; i < debris_count; ++i) {
        // Chunks start up to 6 px to either side of the centre and from 6 px above it to 4 px
        // below.
        const Vector2 at =
            centre + Vector2(draw.randf_range(-6.0f, 6.0f), draw.randf_range(-6.0f, 4.0f));
        auto* chunk = dynamic_cast<PropDebris*>(pools->spawn_visual(debris_scene, at));
        if (chunk == nullptr) return;  // the room server draws none
        const float angle = draw.randf_range(DEBRIS_ANGLE_FROM, DEBRIS_ANGLE_TO);
        const float speed =
            static_cast<float>(debris_speed) * draw.randf_range(DEBRIS_SPEED_MIN, DEBRIS_SPEED_MAX);
        const Vector2 size(static_cast<float>(draw.randi_range(CHUNK_MIN, CHUNK_MAX)),
                           static_cast<float>(draw.randi_range(CHUNK_MIN, CHUNK_MAX)));
        // The cosine and sine give a direction of length 1: at -18 degrees and 100 px/s the
        // velocity is about (95, -31). launch measures the bounce floor from the chunk's position,
        // so it has to come after the spawn.
        chunk->launch(Vector2(std::cos(angle), std::sin(angle)) * speed, debris_color, size);
    }
}

void DestructibleProp::_drop() {
    if (drop_scene_paths.empty()) return;
    // The draw lies in [0, 1): a chance of 0 never passes, a chance of 1 always does.
    if (!(rng().randf() < drop_chance)) return;
    // The pointers refer to strings inside drop_scene_paths, which must not change while this
    // method uses them. A path listed twice goes in twice and so counts twice in the draw.
    std::vector<const std::string*> candidates;
    for (const std::string& path : drop_scene_paths) {
        if (ResourceLoader::exists(path)) candidates.push_back(&path);
    }
    if (candidates.empty()) return;
    // The list is known not to be empty here; the first star opens what pick returns, the second
    // the stored string pointer.
    const std::string& chosen = **rng().pick(candidates);
    std::shared_ptr<SceneAsset> scene = ResourceLoader::load_as<SceneAsset>(chosen);
    if (!scene) return;
    // On a ScoreBonus this property starts the hop and, with a positive drop_lifetime, lets it
    // expire.
    Dictionary props{{"hop_on_spawn", true}};
    // With an empty path or an unknown record the drop still appears, just without a "weapon"
    // entry.
    if (!drop_weapon_path.empty() && WeaponRecords::is_known(drop_weapon_path)) {
        if (std::shared_ptr<WeaponData> weapon = WeaponRecords::find(drop_weapon_path)) {
            props["weapon"] = to_variant(weapon);
        }
    }
    Node* parent_node = parent();
    if (parent_node == nullptr) return;
    const Vector2 at = global_position() - Vector2(0.0f, DROP_RISE);
    // The call captures the scene, the parent, the point and the properties but not this, because
    // the prop may already be queued for freeing when it runs.
    graph()->call_deferred(
        [scene, parent_node, at, props] {
            if (NetService* net = Services::of(parent_node).net()) {
                net->spawn_entity(scene, parent_node, at, props);
            }
        },
        parent_node);
}

void DestructibleProp::_blow_up(Vector2 centre, int owner_slot) {
    if (Pools* pools = Services::of(this).pools()) {
        // The property check lets a blast scene without an owner_slot be used too; it then simply
        // carries no credit.
        if (Node* blast = pools->spawn(explosion_scene, centre);
            blast != nullptr && blast->has_property("owner_slot")) {
            blast->set("owner_slot", Variant(int64_t{owner_slot}));
        }
    }
    // The prop goes even when there were no pools or no blast came out, so a hidden one is not
    // left behind.
    queue_free();
}

}  // namespace tarvik
