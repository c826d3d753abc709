/*
 * Keeps an enemy child dormant until activate() wakes it, then listens for that body's death and
 * announces the defeat after a timer. The two flags move one way: activate() sets _active, the
 * kill handler adds _defeated, and no code here clears either. activate() has no effect until
 * _ready() has found the body.
 */
#include "game/level/sandbox_boss.h"

#include "engine/core/log.h"
#include "engine/scene/scene_graph.h"
#include "game/components/health_component.h"
#include "game/enemies/enemy.h"
#include "game/services/events.h"
#include "game/services/services.h"

namespace tarvik {

void SandboxBoss::bind(ClassBuilder<SandboxBoss>& b) {
    b.property("display_name", &SandboxBoss::display_name)
        .property("defeat_delay", &SandboxBoss::defeat_delay);
}

Enemy* SandboxBoss::body() const {
    return _body.get();
}

void SandboxBoss::_ready() {
    _body = get_node_as<Enemy>("Body");
    Enemy* enemy = _body.get();
    if (!enemy) {
        Log::error("SandboxBoss: %s has no enemy \"Body\"", path().c_str());
        return;
    }
    // Asleep: nothing to shoot and nothing that holds a go zone until the arena wakes it.
    enemy->remove_from_group(Enemy::GROUP);
    enemy->set_visible(false);
    enemy->set_process_mode(ProcessMode::DISABLED);
    if (Events* events = Services::of(this).events()) {
        events->enemy_killed.connect(
            [this](Node* killed, const std::string&, int, int) { _on_enemy_killed(killed); }, this);
    }
}

void SandboxBoss::activate() {
    Enemy* enemy = _body.get();
    // Repeated calls stop here, so boss_started is emitted at most once for this node.
    if (_active || _defeated || !enemy) return;
    _active = true;
    enemy->set_process_mode(ProcessMode::INHERIT);
    enemy->set_visible(true);
    enemy->add_to_group(Enemy::GROUP);
    add_to_group(BOSS_GROUP);
    if (Events* events = Services::of(this).events()) {
        // A body without a health component is announced with a maximum of 0.
        const int max_health = enemy->health ? enemy->health->max_health : 0;
        events->boss_started.emit(this, display_name, max_health, false);
        events->boss_health_changed.emit(this, max_health, max_health);
    }
}

void SandboxBoss::_on_enemy_killed(Node* enemy) {
    // enemy_killed reports other enemies too, so the pointer comparison picks out this boss's own
    // body. Its death before activate() is ignored.
    if (!_active || _defeated || enemy != _body.get()) return;
    // Set before the timer starts, so is_defeated() turns true defeat_delay seconds ahead of
    // boss_defeated, and a second kill event is dropped.
    _defeated = true;
    remove_from_group(BOSS_GROUP);
    SceneGraph* tree = graph();
    Events* events = Services::of(this).events();
    if (!tree || !events) return;
    TimerOptions options;
    options.process_in_physics = true;
    tree->create_timer(defeat_delay, options, this)
        ->timeout.connect(
            [this] {
                // The event service is looked up again when the timer fires, so no pointer to it
                // is held across the delay.
                if (Events* e = Services::of(this).events()) e->boss_defeated.emit(this);
            },
            this);
}

}  // namespace tarvik
