// Placeholder: the armour, death and respawn helper replaces this file.
#include "game/player/player.h"

namespace tarvik {

bool Player::is_alive() const { return true; }
void Player::kill(Damage::Type /*type*/) {}
void Player::respawn(Vector2 /*at*/) {}
void Player::start_invincibility(double /*duration*/) {}
bool Player::add_armor(int /*amount*/) { return false; }
void Player::set_armor(int value) { armor = value; }
void Player::refresh_shield() {}
void Player::update_invincibility(double /*delta*/) {}
void Player::finish_death(bool /*fell*/, bool /*has_lives*/) {}

}  // namespace tarvik
