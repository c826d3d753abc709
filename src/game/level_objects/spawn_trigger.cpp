/*
 * Spawns a scene at each marker child when a player enters, and can do so again on later entries
 * unless one_shot is set. Each accepted entry builds its own Series, which _spawn_next() works
 * through one marker at a time, by timer or by direct recursion. Progress lives in the Series and
 * not in the trigger, so overlapping runs do not disturb each other.
 */
#include "game/level_objects/spawn_trigger.h"

#include "engine/render/transformable.h"
#include "engine/scene/scene_graph.h"
#include "engine/scene/scene_timer.h"
#include "game/core/layers.h"
#include "game/core/players.h"
#include "game/services/net_service.h"
#include "game/services/services.h"

namespace tarvik {

/// One run over the markers; several may run at once.
struct SpawnTrigger::Series {
    std::vector<Ref<Transformable>> markers;
    // A copy taken at the start, so changing the trigger's list does not affect a run under way.
    std::vector<std::string> scenes;
    Ref<Node> parent;
    size_t next = 0;
};

SpawnTrigger::SpawnTrigger() = default;
SpawnTrigger::~SpawnTrigger() = default;

void SpawnTrigger::bind(ClassBuilder<SpawnTrigger>& b) {
    b.property("scenes", &SpawnTrigger::scenes)
        .property("spawn_parent", &SpawnTrigger::spawn_parent, &SpawnTrigger::set_spawn_parent,
                  PROPERTY_STORED | PROPERTY_NODE_PATH)
        .property("stagger", &SpawnTrigger::stagger)
        .property("one_shot", &SpawnTrigger::one_shot);
}

Node* SpawnTrigger::spawn_parent() const {
    return _spawn_parent.get();
}

void SpawnTrigger::set_spawn_parent(Node* parent) {
    _spawn_parent = parent;
}

void SpawnTrigger::_ready() {
    set_collision_layer(Layers::TRIGGER);
    set_collision_mask(Layers::PLAYER);
    set_monitoring(true);
    set_monitorable(false);
    body_entered.connect([this](Node* body) { _on_body_entered(body); }, this);
}

void SpawnTrigger::_on_body_entered(Node* body) {
    if (body == nullptr || !body->is_in_group(Players::GROUP)) return;
    // The list must not be empty, because _spawn_next() takes an index modulo its length.
    if (scenes.empty() || (_triggered && one_shot)) return;
    _triggered = true;
    _start_series();
}

void SpawnTrigger::_start_series() {
    auto series = std::make_shared<Series>();
    series->scenes = scenes;
    series->parent = _spawn_parent ? _spawn_parent.get() : parent();
    for (const auto& child : children()) {
        // A marker is a plain position node; shapes and art under the trigger are not.
        if (child->class_name() == Transformable::static_class_name()) {
            series->markers.emplace_back(static_cast<Transformable*>(child.get()));
        }
    }
    _spawn_next(series);
}

void SpawnTrigger::_spawn_next(const std::shared_ptr<Series>& series) {
    if (!is_inside_tree() || series->next >= series->markers.size()) return;
    const size_t i = series->next++;
    // Scenes repeat in order over the markers: two scenes and five markers give entries 0, 1, 0,
    // 1, 0.
    const std::string scene = series->scenes[i % series->scenes.size()];
    // A marker that has gone is passed over, yet its index is used up, so the scenes of the later
    // markers do not shift.
    if (Transformable* marker = series->markers[i].get()) {
        const Vector2 at = marker->global_position();
        // The position is read now, while the parent and the net service are looked up when the
        // deferred call runs and may be missing by then.
        graph()->call_deferred(
            [this, series, scene, at] {
                Node* parent_node = series->parent.get();
                NetService* net = Services::of(this).net();
                if (parent_node != nullptr && net != nullptr) {
                    net->spawn_entity(scene, parent_node, at);
                }
            },
            this);
    }
    if (stagger > 0.0) {
        SceneTimer* wait =
            graph()->create_timer(stagger, TimerOptions{.process_in_physics = true}, this);
        // The captured shared pointer keeps the Series alive between steps; no member of the
        // trigger holds it.
        wait->timeout.connect([this, series] { _spawn_next(series); }, this);
    } else {
        // Without a stagger the whole series is queued within this call, one level of recursion
        // per marker.
        _spawn_next(series);
    }
}

}  // namespace tarvik
