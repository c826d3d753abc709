/*
 * Gives the crawler's states their shared helpers: sound, shake and steam calls that do nothing
 * when their service or the boss is missing, and the common timing of a weapon attack.
 */
#include "game/bosses/bog_crawler_state.h"

#include "game/bosses/arena_boss_part.h"
#include "game/bosses/bog_crawler.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/services.h"

namespace tarvik {

BogCrawler* BogCrawlerState::crawler() const {
    return dynamic_cast<BogCrawler*>(actor());
}

void BogCrawlerState::_sound(const std::string& key) const {
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_sfx(key);
}

void BogCrawlerState::_shake(float intensity, float duration) const {
    if (Events* events = Services::of(this).events())
        events->screen_shake.emit(intensity, duration);
}

void BogCrawlerState::_show_steam(bool value) const {
    if (BogCrawler* c = crawler()) c->show_node(BogCrawler::STEAM_PATH, value);
}

// The one timer runs twice: its first end sets `fired` and returns true, its second, after the
// wait the caller has set, leads to Idle. `fired` must be false when an attack begins, or the
// first end skips the shot.
bool BogCrawlerState::_weapon_fires(ArenaBossPart* part, double delta, bool& fired) {
    if (!part || part->is_destroyed()) {
        machine()->transition_to("Idle");
        return false;
    }
    if (!tick(delta)) return false;
    if (fired) {
        machine()->transition_to("Idle");
        return false;
    }
    fired = true;
    return true;
}

}  // namespace tarvik
