#include "game/vehicles/tank_shell.h"

#include <utility>
#include <vector>

#include "engine/scene/scene_graph.h"
#include "game/components/hurtbox_component.h"
#include "game/explosives/vehicle_explosion.h"
#include "game/services/audio_manager.h"
#include "game/services/services.h"

namespace tarvik {

TankShell::TankShell() = default;
TankShell::~TankShell() = default;

void TankShell::bind(ClassBuilder<TankShell>& b) {
    b.property("splash_radius", &TankShell::splash_radius)
        .property("splash_damage", &TankShell::splash_damage)
        .property("splash_shake", &TankShell::splash_shake);
}

void TankShell::launch(Vector2 origin, Vector2 direction, const WeaponData* weapon,
                       Damage::Team shot_team) {
    Projectile::launch(origin, direction, weapon, shot_team);
    _direct_hit = nullptr;
}

HurtboxComponent* TankShell::direct_hit() const {
    return _direct_hit.get();
}

void TankShell::_on_hit_landed(HurtboxComponent* hurtbox) {
    _direct_hit = hurtbox;
    Projectile::_on_hit_landed(hurtbox);
}

void TankShell::despawn(bool /*with_impact*/) {
    if (!active) return;
    active = false;
    velocity = {0.0f, 0.0f};
    // Hits are being reported right now; the splash queries the world once they are settled.
    if (SceneGraph* tree = graph()) {
        tree->call_deferred([this] { _detonate(); }, this);
    } else {
        _detonate();
    }
}

void TankShell::_detonate() {
    std::vector<const HurtboxComponent*> exclude;
    if (HurtboxComponent* hit = _direct_hit.get()) exclude.push_back(hit);
    // Off the authority the splash announces itself but hurts nothing (the blast refuses hits
    // there), so a client's cosmetic shell shows the same blast.
    VehicleExplosion::detonate(this, {.at = global_position(),
                                      .radius = splash_radius,
                                      .damage = splash_damage,
                                      .team = team,
                                      .shake = splash_shake,
                                      .owner_slot = owner_slot,
                                      .exclude = std::move(exclude)});
    if (AudioManager* audio = Services::of(this).audio_manager())
        audio->play_sfx("tank_shell_explode");
    _return_to_pool();
}

}  // namespace tarvik
