// ArmorPickup: armour plates; refused while the player's armour is full.
#pragma once

#include "game/pickups/arms_pickup.h"

namespace tarvik {

class ArmorPickup : public ArmsPickup {
    TARVIK_CLASS(ArmorPickup, ArmsPickup)

public:
    static constexpr const char* KIND = "armor";
    static constexpr const char* ANNOUNCEMENT = "PICKUP_ARMOR";

    static void bind(ClassBuilder<ArmorPickup>& b);

    int amount = 3;

protected:
    bool _apply(Player& player) override;
    std::string _kind() const override { return KIND; }
    /// The pickup's amount, not what the player actually gained.
    Variant _value() const override { return static_cast<int64_t>(amount); }
};

}  // namespace tarvik
