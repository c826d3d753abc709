// ArmsPickup: the base of the arms lying in a level (armour, grenades, weapons). An overlap area
// that settles for two steps, falls onto the ground, bobs its "Visual" child, may expire with a
// blink, and hands itself to the first living player who touches it if its kind accepts them.
#pragma once

#include <string>

#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "engine/physics/overlap_area.h"
#include "engine/render/render_fwd.h"
#include "game/core/ticks.h"
#include "game/player/player_fwd.h"

namespace tarvik {

class ArmsPickup : public OverlapArea {
    TARVIK_CLASS(ArmsPickup, OverlapArea)

public:
    static constexpr int SETTLE_FRAMES = 2;
    /// The fall ray starts this far above the origin (the pickup's bottom).
    static constexpr float FALL_RAY_LIFT = 2.0f;
    /// ...and reaches this far below the step's fall.
    static constexpr float FALL_RAY_REACH = 1.0f;
    /// The blink shows and hides in halves of this many seconds.
    static constexpr double BLINK_HALF = 0.08;

    ArmsPickup();
    ~ArmsPickup() override;
    static void bind(ClassBuilder<ArmsPickup>& b);

    // Settings.
    bool falls = true;
    double fall_speed = 160.0;  ///< px/s
    double bob_height = 2.0;
    double bob_speed = 4.0;     ///< radians of the sine per second
    double expire_time = -1.0;  ///< negative: never
    double blink_time = 2.0;
    std::string sound_key = "pickup_weapon";

    bool is_grounded() const { return _grounded; }
    bool is_collected() const { return _collected; }
    double age() const { return _age.seconds(); }

protected:
    void _ready() override;
    void _physics_process(double delta) override;

    /// Gives the pickup to `player`; false refuses it (the base refuses everything).
    virtual bool _apply(Player& player);
    /// The kind name reported with the collection.
    virtual std::string _kind() const { return {}; }
    /// The value reported with the collection.
    virtual Variant _value() const { return {}; }
    /// Shows what the pickup holds; called once at start-up.
    virtual void _refresh_visual() {}

private:
    void _fall(double delta);
    void _bob();
    void _expire();
    void _on_body_entered(Node* body);

    Transformable* _visual = nullptr;
    Vector2 _visual_rest;
    bool _grounded = false;
    Stopwatch _age;
    bool _collected = false;
    int _settle_frames = SETTLE_FRAMES;
};

}  // namespace tarvik
