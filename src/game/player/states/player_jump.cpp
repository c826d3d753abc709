/*
 * Carries the rise until the vertical speed reaches zero, then hands over to Fall.
 */
#include "game/player/states/player_jump.h"

#include "game/player/player.h"

namespace tarvik {

void PlayerJump::bind(ClassBuilder<PlayerJump>& b) {
    b.property("cut_done", &PlayerJump::cut_done, PROPERTY_NONE);
}

void PlayerJump::enter(const Dictionary& /*msg*/) {
    cut_done = false;
    if (Player* p = player()) {
        p->set_stance(Player::Stance::STANDING);
        p->sprites.play_legs("jump");
    }
}

void PlayerJump::physics_update(double delta) {
    Player* p = player();
    if (p == nullptr) return;
    Vector2 v = p->velocity();
    // Up is negative y: at -300 with a multiplier of 0.5 the rise drops to -150. Cutting before
    // air_step() spares an air jump begun in this same step.
    if (!cut_done && !p->movement.is_jump_held() && v.y < 0.0f) {
        v.y = static_cast<float>(v.y * p->movement.jump_cut_multiplier);
        p->set_velocity(v);
        cut_done = true;
    }
    if (air_step(delta)) return;
    if (p->velocity().y >= 0.0f) go("Fall");
}

}  // namespace tarvik
