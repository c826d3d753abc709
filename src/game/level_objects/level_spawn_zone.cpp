/*
 * Creates one enemy per marker child, once per zone. trigger(), reached from a player's entry or
 * from spawn_on_ready, fixes the parent, fills the queue and starts _spawn_next(), which re-arms
 * itself by timer. Each creation is deferred and goes through NetService. Membership of the
 * pending group spans the run from trigger() to _finish().
 */
#include "game/level_objects/level_spawn_zone.h"

#include "engine/render/transformable.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/scene_graph.h"
#include "engine/scene/scene_timer.h"
#include "game/core/layers.h"
#include "game/core/players.h"
#include "game/level_objects/enemy_scene_catalog.h"
#include "game/services/net_service.h"
#include "game/services/services.h"

namespace tarvik {

namespace {

// A marker is a plain position node; shapes, art and other helpers under the zone are not.
bool is_marker(const Node& node) {
    // Compares the exact class name, so nodes of classes derived from Transformable are not taken
    // as markers.
    return node.class_name() == Transformable::static_class_name();
}

}  // namespace

LevelSpawnZone::LevelSpawnZone() = default;
LevelSpawnZone::~LevelSpawnZone() = default;

void LevelSpawnZone::bind(ClassBuilder<LevelSpawnZone>& b) {
    b.property("enemy_ids", &LevelSpawnZone::enemy_ids)
        .property("spawn_parent", &LevelSpawnZone::spawn_parent, &LevelSpawnZone::set_spawn_parent,
                  PROPERTY_STORED | PROPERTY_NODE_PATH)
        .property("stagger", &LevelSpawnZone::stagger)
        .property("spawn_on_ready", &LevelSpawnZone::spawn_on_ready)
        .property("start_facing", &LevelSpawnZone::start_facing);
}

Node* LevelSpawnZone::spawn_parent() const {
    return _spawn_parent.get();
}

void LevelSpawnZone::set_spawn_parent(Node* parent) {
    _spawn_parent = parent;
}

void LevelSpawnZone::spawn_enemy(std::string_view id, Vector2 world_position, Node* parent,
                                 int facing) {
    std::shared_ptr<SceneAsset> scene = EnemySceneCatalog::resolve(id);
    if (!scene || parent == nullptr || parent->graph() == nullptr) return;
    // The lambda holds the shared pointer, so the scene stays loaded until the deferred creation
    // has run.
    parent->graph()->call_deferred(
        [scene, world_position, parent, facing] { _create(scene, world_position, parent, facing); },
        parent);
}

Node* LevelSpawnZone::_create(const std::shared_ptr<SceneAsset>& scene, Vector2 world_position,
                              Node* parent, int facing) {
    NetService* net = Services::of(parent).net();
    if (net == nullptr) return nullptr;
    return net->spawn_entity(scene, parent, world_position, Dictionary{{"start_facing", facing}});
}

void LevelSpawnZone::_ready() {
    set_collision_layer(Layers::TRIGGER);
    set_collision_mask(Layers::PLAYER);
    set_monitoring(true);
    set_monitorable(false);
    body_entered.connect([this](Node* body) { _on_body_entered(body); }, this);
    if (spawn_on_ready) graph()->call_deferred([this] { trigger(); }, this);
}

void LevelSpawnZone::_on_body_entered(Node* body) {
    if (body != nullptr && body->is_in_group(Players::GROUP)) trigger();
}

void LevelSpawnZone::trigger() {
    // An empty list leaves _triggered unset, so the zone can still go off once ids are given. It
    // also protects the modulo in _queue_markers() from a zero length, and applies even if the
    // markers carry ids of their own.
    if (_triggered || enemy_ids.empty()) return;
    _triggered = true;
    // Settled once per run: a later set_spawn_parent() does not move the enemies still to come.
    _parent_for_run = _spawn_parent ? _spawn_parent.get() : parent();
    _queue_markers();
    if (_queue.empty()) return;
    add_to_group(PENDING_GROUP);
    _spawn_next();
}

void LevelSpawnZone::_queue_markers() {
    size_t i = 0;
    for (const auto& child : children()) {
        if (!is_marker(*child)) continue;
        Spawn spawn;
        spawn.marker = static_cast<Transformable*>(child.get());
        const Variant id = child->get_meta(ENEMY_META);
        // A marker with its own id still uses up a place in the list. With ids "soldier" and "dog"
        // and three markers, the second naming its own enemy, the third gets entry 2 % 2 = 0,
        // "soldier".
        spawn.id = id.is(VariantType::STRING) ? id.as_string() : enemy_ids[i % enemy_ids.size()];
        const Variant facing = child->get_meta(FACING_META);
        spawn.facing = facing.is_number() ? static_cast<int>(facing.to_int()) : start_facing;
        _queue.push_back(std::move(spawn));
        ++i;
    }
}

void LevelSpawnZone::_spawn_next() {
    if (!is_inside_tree()) return;
    // Staggered one by one; with spawn_on_ready every enemy comes in the same frame.
    while (_next < _queue.size()) {
        // The index moves on before the creation, so is_busy() is already false while the last
        // enemy is being made; the group membership lasts until _finish().
        const Spawn& spawn = _queue[_next++];
        Node* parent_node = _parent_for_run.get();
        // A marker or parent that no longer exists skips the creation, but the entry still takes
        // its stagger.
        if (spawn.marker && parent_node != nullptr) {
            spawn_enemy(spawn.id, spawn.marker->global_position(), parent_node, spawn.facing);
        }
        if (_next == _queue.size()) {
            // Busy until the last creation has run at the end of this frame.
            graph()->call_deferred([this] { _finish(); }, this);
        }
        // The wait also follows the last entry. Three markers at 0.3 s spawn at about 0, 0.3 and
        // 0.6 s, and the call at 0.9 s finds the queue used up and does nothing.
        if (stagger > 0.0 && !spawn_on_ready) {
            SceneTimer* wait =
                graph()->create_timer(stagger, TimerOptions{.process_in_physics = true}, this);
            wait->timeout.connect([this] { _spawn_next(); }, this);
            return;
        }
    }
}

void LevelSpawnZone::_finish() {
    remove_from_group(PENDING_GROUP);
}

}  // namespace tarvik
