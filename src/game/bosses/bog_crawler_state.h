// BogCrawlerState: the base of the bog crawler's own states, with the boss typed.
#pragma once

#include <string>

#include "game/bosses/arena_boss_state.h"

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
};

}  // namespace tarvik
