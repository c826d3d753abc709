/*
 * Runs a wave of enemies from a trigger area. start() fills the remaining count, starts the
 * release timer and joins the pending group; from then on each physics step drops dead enemies
 * from the released list and decides whether the next one is due. A release picks a scene and a
 * position, spawns through the net service and lowers the count. At zero the zone first leaves the
 * pending group, and emits cleared only when its last enemy is gone. stop() merely sets the count
 * to zero and lets the same steps finish the wave.
 */
#include "game/enemies/enemy_spawn_zone.h"

#include <algorithm>
#include <memory>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/transformable.h"
#include "engine/render/viewport.h"
#include "engine/scene/scene_graph.h"
#include "game/core/camera_frame.h"
#include "game/core/layers.h"
#include "game/core/players.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_kinds.h"
#include "game/services/events.h"
#include "game/services/net_service.h"
#include "game/services/services.h"

namespace tarvik {

// Seeding from the instance id gives each zone its own random sequence for scene order and top
// releases.
EnemySpawnZone::EnemySpawnZone() : _rng(instance_id()) {
    set_collision_layer(Layers::TRIGGER);
    set_collision_mask(Layers::PLAYER);
    set_monitorable(false);
}

EnemySpawnZone::~EnemySpawnZone() = default;

void EnemySpawnZone::bind(ClassBuilder<EnemySpawnZone>& b) {
    constexpr uint32_t NODE = PROPERTY_STORED | PROPERTY_NODE_PATH;
    b.property("scenes", &EnemySpawnZone::scenes)
        .property("random_order", &EnemySpawnZone::random_order)
        .property("total_count", &EnemySpawnZone::total_count)
        .property("max_alive", &EnemySpawnZone::max_alive)
        .property("interval", &EnemySpawnZone::interval)
        .property("start_delay", &EnemySpawnZone::start_delay)
        .property("spawn_from", &EnemySpawnZone::spawn_from_index,
                  &EnemySpawnZone::set_spawn_from_index)
        .property("screen_margin", &EnemySpawnZone::screen_margin)
        .property("ground_offset", &EnemySpawnZone::ground_offset)
        .property("top_spread", &EnemySpawnZone::top_spread)
        .property("spawned_awareness_range", &EnemySpawnZone::spawned_awareness_range)
        .property("spawn_parent", &EnemySpawnZone::spawn_parent, &EnemySpawnZone::set_spawn_parent,
                  NODE)
        .property("trigger_on_enter", &EnemySpawnZone::trigger_on_enter)
        .property("go_zone", &EnemySpawnZone::go_zone, &EnemySpawnZone::set_go_zone, NODE)
        .property("stop_when_player_leaves", &EnemySpawnZone::stop_when_player_leaves)
        .property("one_shot", &EnemySpawnZone::one_shot);
}

void EnemySpawnZone::_ready() {
    body_entered.connect([this](Node* body) { _on_body_entered(body); }, this);
    body_exited.connect([this](Node* body) { _on_body_exited(body); }, this);
    // Connected whether or not a go zone is linked yet: the link may be set after start-up.
    if (Events* events = Services::of(this).events()) {
        events->go_zone_locked.connect(
            [this](Node* zone, float) {
                // The signal carries whichever go zone locked, so it is compared with the linked
                // one. The null check keeps an unlinked zone from starting when the signal carries
                // null, as both sides would then be equal.
                if (zone != nullptr && zone == _go_zone.get()) start();
            },
            this);
    }
    // No stepping is needed until start() turns it on again; the end of a wave turns it off.
    set_physics_process(false);
}

void EnemySpawnZone::start() {
    // A running wave is never restarted, and a one-shot zone runs only once, even if its first
    // wave was stopped early.
    if (is_running || scenes.empty() || (one_shot && _has_run)) return;
    _has_run = true;
    is_running = true;
    remaining = std::max(total_count, 0);
    // Only the first release waits for start_delay; later ones wait for interval.
    _release_timer.start(start_delay);
    _released.clear();
    add_to_group(PENDING_GROUP);
    set_physics_process(true);
    started.emit();
}

void EnemySpawnZone::stop() {
    // The pending group is left on the next physics step, not here, so is_pending() stays true
    // until then.
    remaining = 0;
}

int EnemySpawnZone::spawn_from_index() const {
    return static_cast<int>(spawn_from);
}

void EnemySpawnZone::set_spawn_from_index(int index) {
    const bool known = index >= 0 && index <= static_cast<int>(SpawnFrom::SCREEN_TOP);
    spawn_from = known ? static_cast<SpawnFrom>(index) : SpawnFrom::MARKERS;
}

bool EnemySpawnZone::is_pending() const {
    return is_in_group(PENDING_GROUP);
}

bool EnemySpawnZone::holds(const Node* zone) const {
    return zone != nullptr && zone == _go_zone.get() && is_pending();
}

int EnemySpawnZone::alive_count() const {
    int alive = 0;
    for (const Ref<Node>& ref : _released) {
        const Node* node = ref.get();
        if (node == nullptr) continue;
        const auto* enemy = dynamic_cast<const Enemy*>(node);
        // A released node that is no enemy counts as alive while it exists.
        if (enemy == nullptr || enemy->is_alive()) ++alive;
    }
    return alive;
}

void EnemySpawnZone::_on_body_entered(Node* body) {
    if (body == nullptr || !body->is_in_group(Players::GROUP)) return;
    if (trigger_on_enter) start();
}

void EnemySpawnZone::_on_body_exited(Node* body) {
    if (body == nullptr || !body->is_in_group(Players::GROUP) || !stop_when_player_leaves) return;
    // With several players the wave goes on while another one is still inside. The leaving body is
    // skipped in case the overlap list still holds it.
    for (Node* other : overlapping_bodies()) {
        if (other != body && other->is_in_group(Players::GROUP)) return;
    }
    stop();
}

void EnemySpawnZone::_prune() {
    std::erase_if(_released, [](const Ref<Node>& ref) {
        const Node* node = ref.get();
        if (node == nullptr) return true;
        const auto* enemy = dynamic_cast<const Enemy*>(node);
        return enemy != nullptr && !enemy->is_alive();
    });
}

void EnemySpawnZone::_physics_process(double delta) {
    if (!is_running) return;
    // Pruning comes first so that the size of the list is the number alive. It uses the same rule
    // as alive_count(): a node that is no enemy stays until it is freed.
    _prune();
    const int alive = static_cast<int>(_released.size());
    if (remaining <= 0) {
        // A linked go zone is no longer held from here on, even while released enemies are still
        // fighting.
        remove_from_group(PENDING_GROUP);
        if (alive == 0) {
            // The running state is cleared before the signal goes out, so a handler may call
            // start() on a repeatable zone without the new wave being switched off again.
            is_running = false;
            set_physics_process(false);
            cleared.emit();
        }
        return;
    }
    _release_timer.advance(delta);
    // While the field is full the timer still runs down but is not restarted. With max_alive 2 and
    // two alive, an expired timer lets the next enemy out on the step where one of them is gone.
    const bool room = max_alive <= 0 || alive < max_alive;
    // An empty field calls the next enemy after half an interval.
    const double half_ticks = interval * TICKS_PER_SECOND / 2.0 + TICK_TOLERANCE;
    // With an interval of 1 s and nobody alive, a release is due once half a second or less is
    // left on the timer.
    const bool due =
        !_release_timer.running() || (alive == 0 && _release_timer.ticks_left() <= half_ticks);
    if (room && due) {
        _release_one();
        _release_timer.start(interval);
    }
}

std::string EnemySpawnZone::_next_scene() {
    if (scenes.empty()) return {};
    size_t index = 0;
    if (random_order) {
        index = static_cast<size_t>(_rng.randi_range(0, static_cast<int64_t>(scenes.size()) - 1));
    } else {
        // Three scenes and five releases give entries 0, 1, 2, 0, 1. start() does not reset the
        // index, so a later wave carries on from there.
        index = _scene_index % scenes.size();
        ++_scene_index;
    }
    return EnemyKinds::resolve(scenes[index]);
}

std::vector<Transformable*> EnemySpawnZone::_markers() const {
    std::vector<Transformable*> markers;
    for (const std::unique_ptr<Node>& owned : children()) {
        Node* child = owned.get();
        auto* marker = dynamic_cast<Transformable*>(child);
        // Colliders among the children are left out, so the zone's own shape is not taken for a
        // spawn point.
        if (marker != nullptr && dynamic_cast<Collider*>(child) == nullptr)
            markers.push_back(marker);
    }
    return markers;
}

Rect2 EnemySpawnZone::_frame() const {
    SceneGraph* tree = graph();
    if (tree == nullptr) return {};
    if (const CameraFrame* frame = CameraFrame::find(*tree)) return frame->rect();
    // Without a camera frame the view is taken to start at the world origin.
    return {{0.0f, 0.0f}, tree->extension<Viewport>().view_size()};
}

Vector2 EnemySpawnZone::_next_position() {
    const std::vector<Transformable*> markers = _markers();
    const Rect2 frame = _frame();
    const auto margin = static_cast<float>(screen_margin);
    const float ground = global_position().y + static_cast<float>(ground_offset);
    // For a frame from x 0 to 640 and a margin of 20, the right side is 660 and the left side is
    // -20.
    const Vector2 right{frame.end().x + margin, ground};
    const Vector2 left{frame.position.x - margin, ground};
    switch (spawn_from) {
        case SpawnFrom::SCREEN_RIGHT:
            return right;
        case SpawnFrom::SCREEN_LEFT:
            return left;
        case SpawnFrom::SCREEN_BOTH:
            // Counting up before the test makes the first release come from the left, the second
            // from the right.
            ++_marker_index;
            return _marker_index % 2 == 0 ? right : left;
        case SpawnFrom::SCREEN_TOP: {
            const auto spread = static_cast<float>(top_spread);
            const float x = frame.center().x + _rng.randf_range(-spread, spread);
            // The first marker, if there is one, sets the height; otherwise enemies appear one
            // margin above the frame.
            const float y =
                markers.empty() ? frame.position.y - margin : markers.front()->global_position().y;
            return {x, y};
        }
        case SpawnFrom::MARKERS:
        default:
            if (markers.empty()) return global_position();
            return markers[_marker_index++ % markers.size()]->global_position();
    }
}

void EnemySpawnZone::_release_one() {
    const std::string scene = _next_scene();
    NetService* net = Services::of(this).net();
    Node* into = _spawn_parent.get() != nullptr ? _spawn_parent.get() : parent();
    if (scene.empty() || net == nullptr || into == nullptr) {
        // A bad list entry, a missing service or a missing parent ends the wave instead of failing
        // on every step. The zone then still clears once the enemies already out are gone.
        remaining = 0;
        return;
    }
    const Vector2 at = _next_position();
    Dictionary props;
    props.set("awareness_range", spawned_awareness_range);
    if (const SceneGraph* tree = graph()) {
        // With no living player start_facing is left out of the properties. A player at exactly
        // the same x counts as being on the left.
        if (const Transformable* player = Players::nearest_alive(*tree, at)) {
            props.set("start_facing",
                      static_cast<int64_t>(player->global_position().x > at.x ? 1 : -1));
        }
    }
    Node* node = net->spawn_entity(scene, into, at, props);
    if (node == nullptr) {
        remaining = 0;
        return;
    }
    _released.emplace_back(node);
    // Only a successful spawn is counted, so remaining matches what is really still to come.
    --remaining;
    enemy_spawned.emit(node);
}

}  // namespace tarvik
