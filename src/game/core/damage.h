// Damage: the vocabulary of every hit: what kind of hit it is and whose side made it. Both
// travel as plain integers in Events signals and network messages, so their values are fixed.
#pragma once

#include <string>

namespace tarvik {

class Damage {
public:
    enum class Type : int {
        BULLET = 0,
        FIRE = 1,
        EXPLOSION = 2,
        MELEE = 3,
        LASER = 4,
        FALL = 5,
        CRUSH = 6
    };
    enum class Team : int { PLAYER = 0, ENEMY = 1, NEUTRAL = 2 };

    static constexpr int TYPE_COUNT = 7;

    /// The member's name in lower case ("explosion"); empty for a value outside the enum, which
    /// can arrive as an integer from a message.
    static std::string type_name(Type type);
};

}  // namespace tarvik
