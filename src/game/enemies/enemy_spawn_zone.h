// EnemySpawnZone: a trigger area that releases a wave of enemies: a fixed number in all, at
// most so many alive at once, one every interval (sooner when the field is empty), at its
// marker children or just outside the screen frame. A player walking in or a linked go zone's
// lock starts it; while it still has enemies to release it is pending, which holds that go
// zone (is_pending() and the group PENDING_GROUP say so). Enemies are made through
// Net::spawn_entity, so they are replicated like any spawned entity. Its list names enemy
// scenes or enemy ids; an id is checked against the known kinds before it becomes a path.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/rng.h"
#include "engine/object/object.h"
#include "engine/physics/overlap_area.h"
#include "engine/signal/signal.h"
#include "game/core/ticks.h"

namespace tarvik {

class EnemySpawnZone : public OverlapArea {
    TARVIK_CLASS(EnemySpawnZone, OverlapArea)

public:
    enum class SpawnFrom { MARKERS, SCREEN_RIGHT, SCREEN_LEFT, SCREEN_BOTH, SCREEN_TOP };
    static constexpr const char* PENDING_GROUP = "enemy_spawner_pending";

    EnemySpawnZone();
    ~EnemySpawnZone() override;
    static void bind(ClassBuilder<EnemySpawnZone>& b);

    // --- Settings ---
    /// Enemy scenes ("scenes/enemies/tank/tank") or enemy ids ("tank"); empty never starts.
    std::vector<std::string> scenes;
    bool random_order = false;
    int total_count = 4;  ///< negative counts as 0
    int max_alive = 2;    ///< 0 or less: no limit
    double interval = 1.0;
    double start_delay = 0.0;
    SpawnFrom spawn_from = SpawnFrom::MARKERS;
    double screen_margin = 20.0;  ///< px outside the frame's edge
    double ground_offset = 0.0;   ///< px, the screen releases' height below the zone's y
    double top_spread = 140.0;    ///< px around the frame's centre
    double spawned_awareness_range = 360.0;
    bool trigger_on_enter = true;
    bool stop_when_player_leaves = false;
    bool one_shot = true;

    int spawn_from_index() const;
    /// Unknown values read from a scene fall back to MARKERS.
    void set_spawn_from_index(int index);
    Node* spawn_parent() const { return _spawn_parent.get(); }
    void set_spawn_parent(Node* node) { _spawn_parent = node; }
    /// The go zone whose lock starts the wave and which this zone holds while pending.
    Node* go_zone() const { return _go_zone.get(); }
    void set_go_zone(Node* node) { _go_zone = node; }

    int remaining = 0;  ///< enemies still to release
    bool is_running = false;

    Signal<> started;
    Signal<Node*> enemy_spawned;
    Signal<> cleared;

    void start();
    /// Releases nothing more; the wave ends once its enemies are gone.
    void stop();
    /// Released enemies that still exist and live.
    int alive_count() const;
    /// Still has enemies to release (it is in PENDING_GROUP).
    bool is_pending() const;
    /// Pending and linked to `zone`: the go zone must not clear yet.
    bool holds(const Node* zone) const;

protected:
    void _ready() override;
    void _physics_process(double delta) override;

private:
    void _on_body_entered(Node* body);
    void _on_body_exited(Node* body);
    void _prune();
    void _release_one();
    std::string _next_scene();
    Vector2 _next_position();
    Rect2 _frame() const;
    std::vector<Transformable*> _markers() const;

    Ref<Node> _spawn_parent;
    Ref<Node> _go_zone;
    std::vector<Ref<Node>> _released;
    Countdown _release_timer;
    size_t _scene_index = 0;
    size_t _marker_index = 0;
    bool _has_run = false;
    Rng _rng;
};

}  // namespace tarvik
