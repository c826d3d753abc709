// Placeholder: the body and movement helper replaces this file.
#include "game/player/player.h"

#include <cmath>

namespace tarvik {

Player::Player() = default;
Player::~Player() = default;
void Player::bind(ClassBuilder<Player>& /*b*/) {}
void Player::_ready() {}
void Player::_physics_process(double delta) { step(delta); }
void Player::step(double /*delta*/, bool /*replay*/) {}
double Player::get_move_axis() const { return 0.0; }
bool Player::is_jump_held() const { return false; }
bool Player::wants_low_stance() const { return false; }
bool Player::wants_ground_down_aim() const { return false; }
void Player::apply_gravity(double /*delta*/) {}
void Player::move_horizontally(double /*speed*/, double /*delta*/, double /*acceleration*/) {}
void Player::set_facing(int /*direction*/) {}
bool Player::try_start_jump() { return false; }
bool Player::try_air_jump() { return false; }
void Player::drop_through() {}
bool Player::set_stance(Stance /*value*/) { return false; }
bool Player::can_take_stance(Stance /*value*/) { return false; }
bool Player::has_world_ground() { return false; }
bool Player::is_on_safe_ground() { return false; }
void Player::apply_stance(Stance /*value*/) {}
Vector2 Player::body_size(Stance /*value*/) const { return {}; }

}  // namespace tarvik
