/*
 * Gives the dog's states their shared access to the record and the bite hitbox. The tuning
 * accessors go through dog_data() and use a constant when it returns null, so the states need no
 * check of their own.
 */
#include "game/enemies/dog_state.h"

#include "engine/object/cached_cast.h"
#include "game/components/hitbox_component.h"
#include "game/enemies/dog_data.h"
#include "game/enemies/enemy.h"

namespace tarvik {

DogData* DogState::dog_data() const {
    Enemy* e = enemy();
    return e != nullptr ? cached_cast<DogData>(e->data.get()) : nullptr;
}

void DogState::set_bite(bool value) const {
    Enemy* e = enemy();
    if (e == nullptr) return;
    // The node is looked up on each call, and a dog without one simply has no bite.
    if (auto* bite = e->get_node_as<HitboxComponent>(BITE_PATH)) bite->active = value;
}

double DogState::_charge_distance() const {
    const DogData* d = dog_data();
    // The fallback is 200 px while an untouched DogData says 220, so the two kinds of record
    // charge differently.
    return d != nullptr ? d->charge_distance : DEFAULT_CHARGE_DISTANCE;
}

double DogState::_charge_max_time() const {
    const DogData* d = dog_data();
    return d != nullptr ? d->charge_max_time : DEFAULT_CHARGE_MAX_TIME;
}

double DogState::_growl_squash() const {
    const DogData* d = dog_data();
    return d != nullptr ? d->growl_squash : DEFAULT_GROWL_SQUASH;
}

double DogState::_brake() const {
    const DogData* d = dog_data();
    return d != nullptr ? d->brake : DEFAULT_BRAKE;
}

}  // namespace tarvik
