/*
 * Holds the sniper still and polls for a visible player each physics step, turning to face the
 * player before handing over to Aim.
 */
#include "game/enemies/sniper_idle.h"

#include "game/enemies/enemy.h"

namespace tarvik {

void SniperIdle::enter(const Dictionary& /*msg*/) {
    hide_laser();
    if (Enemy* e = enemy()) e->show_telegraph(false);
}

void SniperIdle::physics_update(double delta) {
    Enemy* e = enemy();
    if (e == nullptr) return;
    _stand(delta);
    if (!e->can_see_player()) return;
    e->face_player();
    machine()->transition_to(AIM);
}

}  // namespace tarvik
