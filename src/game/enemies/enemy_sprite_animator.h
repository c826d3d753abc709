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
    Dictionary state_animations;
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

    Ref<Enemy> _enemy;
    Ref<AnimatedSprite> _sprite;
    bool _following = false;
    bool _firing = false;
};

}  // namespace tarvik
