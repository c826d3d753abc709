// Placeholder: the aim, fire and sprites helper replaces this file.
#include <limits>

#include "game/player/player.h"

namespace tarvik {

double Player::aim_angle_of(Aim /*value*/) { return 0.0; }
std::string Player::torso_pose_of(double /*radians*/) { return TORSO_FORWARD; }
double Player::snap_angle(double value, double /*step*/) { return value; }
Vector2 Player::get_aim_direction() const { return {static_cast<float>(facing), 0.0f}; }
void Player::play_legs(const std::string& name) { legs_anim = name; }
void Player::play_torso(const std::string& name) { torso_anim = name; }
double Player::low_cover_far_edge(Vector2 /*direction*/) {
    return std::numeric_limits<double>::quiet_NaN();
}
void Player::update_aim(double /*delta*/) {}
void Player::handle_fire() {}
void Player::update_sprites() {}

}  // namespace tarvik
