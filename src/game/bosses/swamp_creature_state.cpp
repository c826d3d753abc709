/*
 * Gives the creature's states a typed boss pointer and shortcuts for sound and screen shake, which
 * do nothing when their service is absent.
 */
#include "game/bosses/swamp_creature_state.h"

#include "game/bosses/swamp_creature.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/services.h"

namespace tarvik {

SwampCreature* SwampCreatureState::creature() const {
    // Null for an actor of another type, so callers check.
    return dynamic_cast<SwampCreature*>(actor());
}

void SwampCreatureState::_sound(const std::string& key) const {
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_sfx(key);
}

void SwampCreatureState::_shake(float intensity, float duration) const {
    if (Events* events = Services::of(this).events())
        events->screen_shake.emit(intensity, duration);
}

}  // namespace tarvik
