// SwampCreatureState: the base of the swamp creature's own states, with the boss typed.
#pragma once

#include <string>

#include "game/bosses/arena_boss_state.h"

namespace tarvik {

class SwampCreature;

class SwampCreatureState : public ArenaBossState {
    TARVIK_CLASS(SwampCreatureState, ArenaBossState)

public:
    SwampCreatureState() = default;

    SwampCreature* creature() const;

protected:
    void _sound(const std::string& key) const;
    void _shake(float intensity, float duration) const;
};

}  // namespace tarvik
