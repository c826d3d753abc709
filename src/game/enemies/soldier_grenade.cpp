/*
 * Plays the throw in two waits on one timer: the release delay, then the attack cooldown, with
 * _thrown telling them apart. The grenade is aimed at release, so it goes to where the player
 * stands then, not where the warning began.
 */
#include "game/enemies/soldier_grenade.h"

#include "game/data/weapon_data.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_ballistics.h"
#include "game/enemies/soldier_data.h"

namespace tarvik {

void SoldierGrenade::bind(ClassBuilder<SoldierGrenade>& b) {
    b.property("release_delay", &SoldierGrenade::release_delay);
}

void SoldierGrenade::enter(const Dictionary& /*msg*/) {
    _time = release_delay;
    _thrown = false;
}

void SoldierGrenade::_throw() const {
    const SoldierData* d = soldier_data();
    Enemy* e = enemy();
    if (d == nullptr || e == nullptr || !d->grenade_weapon || e->get_player() == nullptr) return;
    const WeaponData& weapon = *d->grenade_weapon;
    // The x offset follows the facing: a soldier at (100, 200) facing left releases from (96,
    // 176).
    const Vector2 origin = e->global_position() +
                           Vector2(HAND_OFFSET.x * static_cast<float>(e->facing), HAND_OFFSET.y);
    // player_target includes the aim offset; taking it off again lowers the aim point to the feet.
    const Vector2 feet = e->player_target() - e->player_aim_offset;
    const Vector2 direction = EnemyBallistics::solve_or_lob(
        origin, feet, static_cast<float>(weapon.projectile_speed),
        static_cast<float>(weapon.projectile_gravity), d->grenade_high_arc);
    e->launch_projectile(&weapon, origin, direction);
}

void SoldierGrenade::physics_update(double delta) {
    Enemy* e = enemy();
    if (e == nullptr) return;
    _stand(delta);
    _time -= delta;
    if (!is_over(_time)) return;
    if (!_thrown) {
        _throw();
        // Set even when _throw returned without launching, so a lost target costs the cooldown and
        // the throw is not tried again.
        _thrown = true;
        _time = e->data ? e->data->attack_cooldown : 0.0;
        return;
    }
    _after_attack();
}

}  // namespace tarvik
