/*
 * Spawns minions one at a time through the net service, paced by a countdown. The act sets how
 * many are still to come, and each time the countdown is done _act_tick drops one, restarts it, or
 * ends the act. Spawned minions join a group in the scene graph, and the size of that group
 * decides whether the attack is available again.
 */
#include "game/bosses/storm_gunship_drop.h"

#include "engine/core/log.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/scene_graph.h"
#include "game/bosses/machine_boss.h"
#include "game/bosses/machine_boss_part.h"
#include "game/bosses/storm_gunship.h"
#include "game/level_objects/enemy_scene_catalog.h"
#include "game/services/events.h"
#include "game/services/net_service.h"
#include "game/services/services.h"

namespace tarvik {

StormGunshipDrop::StormGunshipDrop() = default;
StormGunshipDrop::~StormGunshipDrop() = default;

void StormGunshipDrop::bind(ClassBuilder<StormGunshipDrop>& b) {
    b.property("minion_id", &StormGunshipDrop::minion_id)
        .property("count", &StormGunshipDrop::count)
        .property("max_alive", &StormGunshipDrop::max_alive)
        .property("drop_interval", &StormGunshipDrop::drop_interval)
        .property("spread", &StormGunshipDrop::spread);
}

bool StormGunshipDrop::is_available() const {
    if (minion_id.empty() || !MachineBossAttack::is_available()) return false;
    // The limit is checked here and not between drops: with 2 minions about and a maximum of 3, a
    // count of 2 still brings them to 4.
    return _minions_alive() < max_alive;
}

// Counts the whole group in the scene graph, not just the minions of this attack object. Without a
// graph the count is 0.
int StormGunshipDrop::_minions_alive() const {
    const SceneGraph* tree = graph();
    return tree != nullptr
               ? static_cast<int>(tree->nodes_in_group(StormGunship::MINION_GROUP).size())
               : 0;
}

void StormGunshipDrop::_on_telegraph(double duration) {
    MachineBoss* gunship = boss();
    if (gunship == nullptr) return;
    // Without a part there is no blinking, but the sound and the announcement still go out.
    if (MachineBossPart* part = _part()) part->warn(duration, WARN_COLOR);
    gunship->play_sfx("boss_bay_open");
    if (Events* events = Services::of(this).events()) events->announce.emit(ANNOUNCE_KEY);
}

void StormGunshipDrop::_on_act() {
    _to_drop = count;
    // Clears whatever an earlier act left running, so the first drop does not wait out an old
    // interval.
    _timer.stop();
}

bool StormGunshipDrop::_act_tick(double delta) {
    if (!_timer_done(_timer, delta)) return false;
    // Tested after the countdown, so the act lasts one more drop_interval after the last minion
    // has left.
    if (_to_drop <= 0) return true;
    if (!_drop_one()) {
        // A failed drop gives up the remaining ones instead of trying again each step, and
        // left_to_drop() then reads 0.
        _to_drop = 0;
        return true;
    }
    --_to_drop;
    _timer.start(drop_interval);
    return false;
}

bool StormGunshipDrop::_drop_one() {
    MachineBoss* gunship = boss();
    if (gunship == nullptr) return false;
    Node* parent = gunship->parent();
    NetService* net = Services::of(this).net();
    const std::shared_ptr<SceneAsset> scene = EnemySceneCatalog::resolve(minion_id);
    // One message covers the three failures and names the first that applies: scene, then parent,
    // then net.
    if (!scene || parent == nullptr || net == nullptr) {
        Log::error("StormGunshipDrop: cannot drop \"%s\" (%s); no minion dropped",
                   minion_id.c_str(),
                   !scene ? "no enemy scene" : (parent == nullptr ? "no parent" : "no Net"));
        return false;
    }
    Vector2 at = _origin();
    // With a spread of 30 the minion appears up to 30 px to either side of the origin; its height
    // is not varied.
    at.x += gunship->rng.randf_range(static_cast<float>(-spread), static_cast<float>(spread));
    Node* minion = net->spawn_entity(scene, parent, at);
    if (minion == nullptr) return false;
    // This membership is what _minions_alive counts; without it max_alive would have no effect.
    minion->add_to_group(StormGunship::MINION_GROUP);
    return true;
}

}  // namespace tarvik
