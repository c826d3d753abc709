// DestructibleProp: a breakable object (a crate, a barrel) with hit points, that players stand
// on while it is solid. Each hit flashes and jolts it; when destroyed it bursts into debris,
// scores for the destroying slot, may drop a pickup and may blow up a moment later with a
// pooled blast, credited to that same slot, so a row of barrels goes off link by link.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/physics/static_body.h"
#include "engine/render/render_fwd.h"
#include "engine/resource/resource_fwd.h"
#include "engine/scene/scene_fwd.h"
#include "game/components/components_fwd.h"
#include "game/core/hit_data.h"

namespace tarvik {

class Rng;

class DestructibleProp : public StaticBody {
    TARVIK_CLASS(DestructibleProp, StaticBody)

public:
    /// Where debris, score and the blast come from, above the prop's feet.
    static constexpr float CENTRE_RISE = 8.0f;
    /// A drop appears this far above the prop's feet.
    static constexpr float DROP_RISE = 2.0f;
    static constexpr const char* DEFAULT_DEBRIS_SCENE = "scenes/props/prop_debris";

    DestructibleProp();
    ~DestructibleProp() override;
    static void bind(ClassBuilder<DestructibleProp>& b);

    // --- Settings ---
    int max_health = 3;
    /// Score for destroying it, to the slot of the destroying hit.
    int score_value = 50;
    /// Whether players can stand on it.
    bool solid = true;
    /// Pooled blast set off when destroyed; none for a plain crate.
    std::shared_ptr<SceneAsset> explosion_scene;
    double explosion_delay = 0.12;
    /// Candidates of which one is dropped; paths without a scene are never chosen.
    std::vector<std::string> drop_scene_paths;
    /// 0 never drops, 1 always does.
    double drop_chance = 1.0;
    /// Weapon record handed to the dropped scene as its "weapon" (packaged records only).
    std::string drop_weapon_path;
    std::shared_ptr<SceneAsset> debris_scene;
    int debris_count = 6;
    Color debris_color{0.55f, 0.38f, 0.2f, 1.0f};
    /// px/s, the chunks' base speed.
    double debris_speed = 120.0;
    std::string hit_sound_key = "prop_hit";
    std::string destroy_sound_key = "crate_break";
    /// Length of the hit flash and of the jolt.
    double hit_flash_time = 0.06;

    bool is_destroyed() const { return _destroyed; }
    /// The draws of every prop: the jolt, the debris and the drop.
    static Rng& rng();

protected:
    void _ready() override;

private:
    void _on_damaged(const HitRef& hit);
    void _on_died(const HitRef& hit);
    void _burst(Vector2 centre);
    void _drop();
    void _blow_up(Vector2 centre, int owner_slot);

    Transformable* _visual = nullptr;
    HealthComponent* _health = nullptr;
    HurtboxComponent* _hurtbox = nullptr;
    Ref<Tween> _jolt;
    Vector2 _visual_rest;
    bool _destroyed = false;
};

}  // namespace tarvik
