// WeaponPickup: a crate holding one weapon record, handed to the player's weapon handler. The
// record may be named by a path from outside (a prop's drop, a network spawn): such a path is
// taken only when it names a packaged weapon record.
#pragma once

#include <memory>

#include "game/data/data_fwd.h"
#include "game/pickups/arms_pickup.h"

namespace tarvik {

class WeaponPickup : public ArmsPickup {
    TARVIK_CLASS(WeaponPickup, ArmsPickup)

public:
    static constexpr const char* KIND = "weapon";

    WeaponPickup();
    ~WeaponPickup() override;
    static void bind(ClassBuilder<WeaponPickup>& b);

    /// -1: the weapon's full ammunition.
    int ammo_override = -1;

    const std::shared_ptr<WeaponData>& weapon() const { return _weapon; }
    void set_weapon(std::shared_ptr<WeaponData> weapon);
    /// The "weapon" property: a record object, a record path (known records only), or nil.
    void set_weapon_value(const Variant& value);

protected:
    bool _apply(Player& player) override;
    std::string _kind() const override { return KIND; }
    Variant _value() const override;
    void _refresh_visual() override;

private:
    std::shared_ptr<WeaponData> _weapon;
};

}  // namespace tarvik
