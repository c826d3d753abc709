// GrenadePickup: a bundle of hand grenades for the player's slot; always taken, with no cap.
#pragma once

#include "game/pickups/arms_pickup.h"

namespace tarvik {

class GrenadePickup : public ArmsPickup {
    TARVIK_CLASS(GrenadePickup, ArmsPickup)

public:
    static constexpr const char* KIND = "grenades";

    static void bind(ClassBuilder<GrenadePickup>& b);

    int amount = 5;

protected:
    bool _apply(Player& player) override;
    std::string _kind() const override { return KIND; }
    Variant _value() const override { return static_cast<int64_t>(amount); }
};

}  // namespace tarvik
