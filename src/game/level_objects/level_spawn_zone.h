// LevelSpawnZone: a trigger area with one position marker per enemy. The first player to enter
// it sets it off for good: it creates one enemy at each marker, a stagger apart, through Net so
// online clients see them. While enemies are still to come the zone is busy, and sits in the
// group that go zones count, so a screen lock is not lifted before its last enemy is out.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/physics/overlap_area.h"
#include "engine/render/render_fwd.h"
#include "engine/resource/resource_fwd.h"

namespace tarvik {

class LevelSpawnZone : public OverlapArea {
    TARVIK_CLASS(LevelSpawnZone, OverlapArea)

public:
    /// Spawners with enemies still to create; go zones hold their lock while one is in range.
    static constexpr const char* PENDING_GROUP = "enemy_spawner_pending";
    /// Marker metadata that take precedence over the zone's settings.
    static constexpr const char* ENEMY_META = "enemy";
    static constexpr const char* FACING_META = "facing";

    LevelSpawnZone();
    ~LevelSpawnZone() override;
    static void bind(ClassBuilder<LevelSpawnZone>& b);

    /// The id of the i-th marker is entry i modulo the length; empty spawns nothing.
    std::vector<std::string> enemy_ids{"soldier"};
    /// Seconds after each creation, the last one included.
    double stagger = 0.3;
    /// Spawns every enemy at the end of the first frame, at once, without a player.
    bool spawn_on_ready = false;
    /// -1 left, 1 right, unless a marker says otherwise.
    int start_facing = -1;

    /// Parent of the created enemies; null means the zone's own parent.
    Node* spawn_parent() const;
    void set_spawn_parent(Node* parent);

    /// Resolves `id` through the catalogue and, at the end of the frame, creates it through
    /// Net at `world_position` under `parent`, facing `facing`. Nothing without a scene or a
    /// parent.
    static void spawn_enemy(std::string_view id, Vector2 world_position, Node* parent,
                            int facing = -1);

    void trigger();
    bool has_triggered() const { return _triggered; }
    /// Triggered, with enemies still to create.
    bool is_busy() const { return _triggered && _next < _queue.size(); }

protected:
    void _ready() override;

private:
    struct Spawn {
        Ref<Transformable> marker;
        std::string id;
        int facing = -1;
    };

    static Node* _create(const std::shared_ptr<SceneAsset>& scene, Vector2 world_position,
                         Node* parent, int facing);
    void _on_body_entered(Node* body);
    void _queue_markers();
    void _spawn_next();
    void _finish();

    Ref<Node> _spawn_parent;
    Ref<Node> _parent_for_run;
    std::vector<Spawn> _queue;
    size_t _next = 0;
    bool _triggered = false;
};

}  // namespace tarvik
