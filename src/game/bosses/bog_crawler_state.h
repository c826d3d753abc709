// BogCrawlerState: the base of the bog crawler's own states, with the boss typed.
#pragma once

#include <string>

#include "game/bosses/arena_boss_state.h"
#include "game/bosses/bosses_fwd.h"

namespace tarvik {

class BogCrawler;

class BogCrawlerState : public ArenaBossState {
    TARVIK_CLASS(BogCrawlerState, ArenaBossState)

public:
    BogCrawlerState() = default;

    BogCrawler* crawler() const;

protected:
    void _sound(const std::string& key) const;
    void _shake(float intensity, float duration) const;
    void _show_steam(bool value) const;
    /// One step of an attack by the weapon `part` (the gun, the mortar): back to Idle when the
    /// part is gone or destroyed, or once the wait after firing is over. True on the step the
    /// warning ends: `fired` is then set and the caller fires and sets the wait.
    bool _weapon_fires(ArenaBossPart* part, double delta, bool& fired);
};

}  // namespace tarvik
