// EnemySpriteAnimator: picks the animation of the enemy's "Visual/Sprite" each physics step:
// the current state's animation when one is mapped, else walk or idle by speed; a fire
// animation plays through after each shot of the weapon handler. It stops for good at death,
// where the death state takes the sprite over.
#pragma once

#include <string>

#include "engine/core/variant.h"
#include "engine/render/render_fwd.h"
#include "engine/scene/node.h"
#include "game/enemies/enemies_fwd.h"

namespace tarvik {

class EnemySpriteAnimator : public Node {
    TARVIK_CLASS(EnemySpriteAnimator, Node)

public:
    EnemySpriteAnimator();
    static void bind(ClassBuilder<EnemySpriteAnimator>& b);

    /// State name -> animation name.
    const Dictionary& state_animations() const { return _state_animations; }
    void set_state_animations(Dictionary animations);
    std::string idle_animation = "idle";
    std::string move_animation = "walk";
    double move_threshold = 4.0;  ///< px/s
    std::string fire_animation;   ///< empty: none

    bool is_following() const { return _following; }

protected:
    void _ready() override;
    void _physics_process(double delta) override;

private:
    const std::string& _pick(const Enemy& e) const;
    static const std::string& _no_state();

    Dictionary _state_animations;
    /// The table's answer for the state last asked about, so that a step compares one name
    /// instead of searching the table; a new table forgets it.
    mutable std::string _picked_for;
    mutable std::string _picked;  ///< empty: the state is not mapped
    mutable bool _has_picked = false;

    Ref<Enemy> _enemy;
    Ref<AnimatedSprite> _sprite;
    bool _following = false;
    bool _firing = false;
};

}  // namespace tarvik
