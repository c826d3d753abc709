/*
 * Holds announced shots in a first-in, first-out queue and turns due ones into a ShotDef for
 * WeaponHandler::spawn_shot().
 */
#include "game/net/net_shot_queue.h"

#include <memory>
#include <utility>

#include "game/core/damage.h"
#include "game/data/weapon_data.h"
#include "game/data/weapon_records.h"
#include "game/weapons/shot_def.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {

void NetShotQueue::push(NetEventList::Shot shot) {
    _shots.push_back(std::move(shot));
}

void NetShotQueue::replay_due(double at, int own_slot, const Node& context) {
    // Looks only at the front, so a shot queued behind a later tick waits for it. A shot of tick
    // 120 stays at 119.6 and is taken at 120.0.
    while (!_shots.empty() && static_cast<double>(_shots.front().tick) <= at) {
        const NetEventList::Shot shot = std::move(_shots.front());
        _shots.pop_front();
        // The client has shown its own shot already, as its soldier fired it.
        if (shot.owner_slot >= 0 && shot.owner_slot == own_slot) continue;
        // Held until the shot is spawned, because def.weapon is a raw pointer to the same object.
        const std::shared_ptr<WeaponData> weapon = WeaponRecords::find(shot.weapon);
        if (weapon == nullptr || weapon->projectile_scene == nullptr) continue;
        ShotDef def;
        def.context = &context;
        def.weapon = weapon.get();
        def.origin = shot.origin;
        def.direction = shot.direction;
        def.team = static_cast<Damage::Team>(shot.team);
        def.slot = shot.owner_slot;
        def.shot_index = shot.shot_index;
        def.pass_world_until_x = shot.pass_x;
        WeaponHandler::spawn_shot(def);
    }
}

void NetShotQueue::clear() {
    _shots.clear();
}

}  // namespace tarvik
