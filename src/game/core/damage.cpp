#include "game/core/damage.h"

#include <array>

namespace tarvik {

std::string Damage::type_name(Type type) {
    // Death animations are named after these, so they are part of the content's contract.
    static constexpr std::array<const char*, TYPE_COUNT> NAMES = {
        "bullet", "fire", "explosion", "melee", "laser", "fall", "crush"};
    const int index = static_cast<int>(type);
    if (index < 0 || index >= TYPE_COUNT) return {};
    return NAMES[static_cast<size_t>(index)];
}

}  // namespace tarvik
