/*
 * Turns one announcement into separate bus signals and a sound, leaving out each part whose value
 * is zero or empty.
 */
#include "game/fx/blast_announcement.h"

#include <string>

#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/services.h"

namespace tarvik {

void announce_blast(const Node& from, const BlastAnnouncement& blast) {
    const Services& services = Services::of(from);
    if (Events* events = services.events()) {
        events->explosion.emit(blast.at, static_cast<float>(blast.radius),
                               static_cast<int>(blast.team));
        // The explosion signal above has no such condition, so a blast without shake still
        // announces itself.
        if (blast.shake_intensity > 0.0) {
            events->screen_shake.emit(static_cast<float>(blast.shake_intensity),
                                      static_cast<float>(blast.shake_duration));
        }
        if (blast.hit_stop_duration > 0.0) {
            events->hit_stop.emit(static_cast<float>(blast.hit_stop_duration));
        }
    }
    // Sound does not depend on the bus: without Events the key is still played.
    if (AudioManager* audio = services.audio_manager();
        audio != nullptr && !blast.sound_key.empty()) {
        audio->play_sfx(std::string(blast.sound_key));
    }
}

}  // namespace tarvik
