/*
 * Supplies the soldier states with their record, the panic roll and the choice made after an
 * attack. The roll's flag sits on the Flee state object, which every state reaches through the
 * machine, so Patrol and the attack states share one roll per sighting.
 */
#include "game/enemies/soldier_state.h"

#include "engine/object/cached_cast.h"
#include "engine/render/transformable.h"
#include "game/enemies/enemy.h"
#include "game/enemies/soldier_data.h"
#include "game/enemies/soldier_flee.h"

namespace tarvik {

SoldierData* SoldierState::soldier_data() const {
    Enemy* e = enemy();
    return e != nullptr ? cached_cast<SoldierData>(e->data.get()) : nullptr;
}

bool SoldierState::_has_state(const char* name) const {
    return machine() != nullptr && machine()->state(name) != nullptr;
}

bool SoldierState::try_panic() const {
    const SoldierData* d = soldier_data();
    Enemy* e = enemy();
    if (d == nullptr || e == nullptr || d->flee_chance <= 0.0) return false;
    auto* flee = machine() != nullptr ? cached_cast<SoldierFlee>(machine()->state(FLEE)) : nullptr;
    if (flee == nullptr || flee->panic_rolled) return false;
    if (e->get_player() == nullptr) return false;
    // Too far away returns before the flag is set: at 80 px with the default 64 the roll is kept
    // for when the player comes closer.
    if (e->to_player().length() > static_cast<float>(d->panic_distance)) return false;
    // Set before the draw, so a failed roll also uses up the sighting's chance.
    flee->panic_rolled = true;
    return e->rng.randf() < static_cast<float>(d->flee_chance);
}

void SoldierState::reset_panic() const {
    if (machine() == nullptr) return;
    if (auto* flee = cached_cast<SoldierFlee>(machine()->state(FLEE))) flee->panic_rolled = false;
}

void SoldierState::_stand(double delta) const {
    Enemy* e = enemy();
    if (e == nullptr) return;
    e->apply_gravity(delta);
    _move_horizontally(0.0f);
}

// Panic comes first, otherwise a player still in range would send the soldier back to Alert
// without the roll being made.
void SoldierState::_after_attack() const {
    Enemy* e = enemy();
    if (e == nullptr || machine() == nullptr) return;
    if (try_panic()) {
        machine()->transition_to(FLEE);
    } else if (e->can_see_player() && e->player_in_attack_range()) {
        machine()->transition_to(ALERT);
    } else {
        machine()->transition_to(PATROL);
    }
}

}  // namespace tarvik
