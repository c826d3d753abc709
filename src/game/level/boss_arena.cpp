/*
 * Runs a boss fight on two flags, is_locked and is_cleared. A player's entry locks the screen,
 * changes the music and wakes the boss, at once or by timer; boss_defeated, listened to from
 * _ready on, ends the fight. complete_level_on_defeat then picks between completing the level and
 * releasing the screen.
 */
#include "game/level/boss_arena.h"

#include "engine/scene/scene_graph.h"
#include "game/core/activatable.h"
#include "game/core/player_body.h"
#include "game/core/players.h"
#include "game/core/role.h"
#include "game/data/level_data.h"
#include "game/level/level.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/services.h"

namespace tarvik {

void BossArena::bind(ClassBuilder<BossArena>& b) {
    b.property("boss", &BossArena::boss, &BossArena::set_boss, PROPERTY_STORED | PROPERTY_NODE_PATH)
        .property("lock_offset", &BossArena::lock_offset)
        .property("activation_delay", &BossArena::activation_delay)
        .property("music_key", &BossArena::music_key)
        .property("announce_key", &BossArena::announce_key)
        .property("complete_level_on_defeat", &BossArena::complete_level_on_defeat)
        .property("complete_delay", &BossArena::complete_delay);
}

double BossArena::lock_x() const {
    return global_position().x + lock_offset;
}

void BossArena::_ready() {
    // This override hides the base's _ready, so the trigger's own set-up has to be called here.
    PlayerTrigger::_ready();
    if (Events* events = Services::of(this).events()) {
        events->boss_defeated.connect([this](Node* boss) { _on_boss_defeated(boss); }, this);
    }
}

void BossArena::_play_music(const std::string& key) {
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_music(key);
}

void BossArena::_on_player_entered(Node* /*player*/) {
    if (is_locked || is_cleared) return;
    is_locked = true;
    Events* events = Services::of(this).events();
    if (events) events->go_zone_locked.emit(this, static_cast<float>(lock_x()));
    if (events && !announce_key.empty()) events->announce.emit(announce_key);
    std::string key = music_key;
    // The arena's own key wins, then the level record's; with neither, an empty key goes to
    // play_music.
    if (key.empty()) {
        const Level* level = Level::of(this);
        if (level && level->level_data) key = level->level_data->boss_music_key;
    }
    _play_music(key);
    fight_started.emit();
    SceneGraph* tree = graph();
    // Without a graph there is nothing to make a timer with, so the boss wakes at once.
    if (activation_delay <= 0.0 || !tree) {
        _wake_boss();
        return;
    }
    TimerOptions options;
    options.process_in_physics = true;  // stops while the game is paused
    tree->create_timer(activation_delay, options, this)
        ->timeout.connect([this] { _wake_boss(); }, this);
}

void BossArena::_wake_boss() {
    // The boss may be gone after the delay; an empty _boss, or one that is not Activatable, fails
    // the cast and nothing is woken.
    if (auto* boss = dynamic_cast<Activatable*>(_boss.get())) boss->activate();
}

void BossArena::_on_boss_defeated(Node* defeated) {
    // The signal reports any boss, so others are filtered out, and just the authority goes on.
    // is_locked is not asked for: a boss beaten before a player arrives still clears the arena,
    // which then never locks.
    if (!defeated || defeated != _boss.get() || is_cleared || !Role::of(this).is_authority()) {
        return;
    }
    is_cleared = true;
    is_locked = false;
    fight_finished.emit();
    SceneGraph* tree = graph();
    if (complete_level_on_defeat) {
        if (tree) {
            for (Transformable* player : Players::all(*tree)) {
                if (auto* body = dynamic_cast<PlayerBody*>(player)) {
                    // With the default delay of 3 s this gives 4 s, so the protection outlasts the
                    // wait for completion.
                    body->start_invincibility(complete_delay + EXTRA_INVINCIBILITY);
                }
            }
        }
        // The lock stays: the screen is held until the results screen takes over.
        Ref<Level> level = Level::of(this);
        if (complete_delay <= 0.0 || !tree) {
            if (level) level->complete();
            return;
        }
        TimerOptions options;
        options.process_in_physics = true;
        tree->create_timer(complete_delay, options, this)
            ->timeout.connect(
                [level] {
                    // The level is held by Ref, as it may be gone when the timer fires.
                    if (Level* l = level.get()) l->complete();
                },
                this);
        return;
    }
    const Services& services = Services::of(this);
    if (Events* events = services.events()) {
        events->go_zone_cleared.emit(this);
        events->announce.emit("GO");
    }
    if (AudioManager* audio = services.audio_manager()) audio->play_voice("go");
    const Level* level = Level::of(this);
    if (level && level->level_data) _play_music(level->level_data->music_key);
}

}  // namespace tarvik
