/*
 * Holds a shared weapon record, shows its tag and icon, and passes it to the weapon handler of the
 * player who touches it. Property values of different forms all end in set_weapon, which keeps the
 * picture in step with the record.
 */
#include "game/pickups/weapon_pickup.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/ui/label.h"
#include "game/data/weapon_data.h"
#include "game/data/weapon_records.h"
#include "game/player/player.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {

WeaponPickup::WeaponPickup() = default;
WeaponPickup::~WeaponPickup() = default;

void WeaponPickup::bind(ClassBuilder<WeaponPickup>& b) {
    b.property("weapon", &WeaponPickup::weapon, &WeaponPickup::set_weapon_value)
        .property("ammo_override", &WeaponPickup::ammo_override);
}

void WeaponPickup::set_weapon(std::shared_ptr<WeaponData> weapon) {
    _weapon = std::move(weapon);
    // Before the node is ready the refresh is left to the base's _ready, which calls it once the
    // children can be looked up.
    if (is_ready()) _refresh_visual();
}

void WeaponPickup::set_weapon_value(const Variant& value) {
    if (value.is(VariantType::NIL)) {
        set_weapon(nullptr);
        return;
    }
    // A path arrives from a prop's table or a room server's spawn message: never load an
    // arbitrary file, only a packaged weapon record.
    if (value.is(VariantType::STRING)) {
        set_weapon(WeaponRecords::find(value.as_string()));
        return;
    }
    auto record = from_variant<std::shared_ptr<WeaponData>>(value);
    // A value of the wrong type still reaches set_weapon as null, so it clears any earlier weapon.
    if (!record) {
        Log::warning("WeaponPickup: weapon %s is not a weapon record", value.to_string().c_str());
    }
    set_weapon(std::move(record));
}

bool WeaponPickup::_apply(Player& player) {
    // Without a record or a handler the pickup is refused and stays in the level.
    if (!_weapon || player.weapon_handler == nullptr) return false;
    player.weapon_handler->pick_up(_weapon, ammo_override);
    return true;
}

Variant WeaponPickup::_value() const {
    return to_variant(_weapon);
}

// An empty crate gets blank text and no texture, which wipes what an earlier record showed.
void WeaponPickup::_refresh_visual() {
    if (auto* tag = get_node_as<Label>("Visual/Tag")) {
        tag->set_auto_translate(false);
        tag->set_text(_weapon ? _weapon->hud_tag : std::string());
    }
    if (auto* icon = get_node_as<Sprite>("Visual/Icon")) {
        icon->set_texture(_weapon ? _weapon->icon : nullptr);
    }
}

}  // namespace tarvik
