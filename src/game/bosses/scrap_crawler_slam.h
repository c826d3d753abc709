// ScrapCrawlerSlam: the crane lifts the wrecking ball over the player, holds it, drops it and
// sends a ground wave along the floor to each side of the impact. The ball hurts only while it
// falls; outside the slam it rests on the crane, and it is put back whenever the slam ends.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/render/render_fwd.h"
#include "engine/resource/resource_fwd.h"
#include "game/bosses/machine_boss_attack.h"
#include "game/components/components_fwd.h"

namespace tarvik {

class ScrapCrawlerSlam : public MachineBossAttack {
    TARVIK_CLASS(ScrapCrawlerSlam, MachineBossAttack)

public:
    /// px: the ball's centre stops this far above the floor.
    static constexpr float BALL_FLOOR_GAP = 8.0f;
    /// px kept between the target and the crawler, and the arena's left edge.
    static constexpr double BOSS_CLEARANCE = 90.0;
    static constexpr double EDGE_MARGIN = 16.0;
    static constexpr double MARKER_WIDTH = 30.0;
    static constexpr double MARKER_EXTRA = 0.4;
    /// Share of the telegraph the swing up takes; the ball hangs for the rest.
    static constexpr double SWING_SHARE = 0.7;

    ScrapCrawlerSlam() = default;
    static void bind(ClassBuilder<ScrapCrawlerSlam>& b);

    /// Paths from the boss.
    std::string ball;
    std::string chain;
    std::string crane_tip;
    std::shared_ptr<SceneAsset> wave_scene;
    double rise_height = 170.0;
    double drop_acceleration = 1400.0;
    double impact_radius = 22.0;
    double wave_speed = 150.0;
    double wave_travel = 240.0;
    double return_speed = 220.0;

    void on_boss_ready() override;

    HitboxComponent* ball_node() const;
    bool has_landed() const { return _landed; }
    Vector2 hang_point() const { return _hang; }
    /// The ball's place at rest, in the world.
    Vector2 rest_position() const;

protected:
    void _on_telegraph(double duration) override;
    void _telegraph_tick(double delta) override;
    void _on_act() override;
    bool _act_tick(double delta) override;
    void _recover_tick(double delta) override;
    void _on_end() override;

private:
    void _redraw_chain() const;
    void _land(HitboxComponent& hitbox);

    Ref<HitboxComponent> _ball;
    Ref<Line> _chain;
    Ref<Transformable> _tip;
    Vector2 _rest{0.0f, 0.0f};
    Vector2 _start{0.0f, 0.0f};
    Vector2 _hang{0.0f, 0.0f};
    double _fall_speed = 0.0;
    bool _landed = false;
    double _telegraph_length = 1.0;
};

}  // namespace tarvik
