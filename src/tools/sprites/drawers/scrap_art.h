// The scrap crawler's colours, shared by the drawers of its hull, its parts, its wrecking ball
// and its rubble.
#pragma once

#include "engine/core/math_types.h"

namespace tarvik::scrap_art {

inline constexpr Color RUST{0.6f, 0.36f, 0.2f};
inline constexpr Color RUST_SHADE{0.41f, 0.24f, 0.14f};
inline constexpr Color RUST_LIGHT{0.78f, 0.52f, 0.3f};
inline constexpr Color STEEL{0.5f, 0.52f, 0.55f};
inline constexpr Color STEEL_DARK{0.26f, 0.27f, 0.3f};
inline constexpr Color HAZARD{0.95f, 0.76f, 0.14f};
inline constexpr Color GLASS{0.55f, 0.8f, 0.9f};
inline constexpr Color CORE{0.35f, 0.95f, 0.85f};
inline constexpr Color PART{0.3f, 0.5f, 0.62f};
inline constexpr Color PART_LIGHT{0.5f, 0.72f, 0.82f};

}  // namespace tarvik::scrap_art
