// PlayerTorsoDrawer: the soldier's upper body, "player/torso": one pose per 7.5 degrees of aim
// from straight up ("aim_u900") through level ("aim_0") to straight down ("aim_d900"), each
// also as "<pose>_fire", which kicks the gun back with a glowing barrel for one frame.
#pragma once

#include <string>

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class PlayerTorsoDrawer : public SpriteDrawer {
public:
    /// Pose angles in tenths of a degree: every step from -MAX_TENTHS up to MAX_TENTHS.
    static constexpr int POSE_STEP_TENTHS = 75;
    static constexpr int MAX_TENTHS = 900;

    /// "aim_0" for level, else "aim_u<tenths>" upward or "aim_d<tenths>" downward.
    static std::string pose_name(int tenths);

    std::string name() const override { return "player/torso"; }
    void draw(SpriteSheetBuilder& sheet) const override;
};

}  // namespace tarvik
