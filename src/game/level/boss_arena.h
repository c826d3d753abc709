// BossArena: stops the screen for a boss fight. When a player reaches it, it locks the right
// edge at its x plus lock_offset, announces the boss, plays the fight music and wakes its boss
// activation_delay later. At that boss's defeat a mini-boss arena lifts the lock with "GO" and
// the level music; a final arena makes every player invincible for complete_delay + 1 s and
// completes the enclosing level complete_delay later, leaving the screen locked.
#pragma once

#include <string>

#include "engine/object/object.h"
#include "engine/signal/signal.h"
#include "game/level/player_trigger.h"

namespace tarvik {

class BossArena : public PlayerTrigger {
    TARVIK_CLASS(BossArena, PlayerTrigger)

public:
    /// Added to complete_delay for the players' invincibility after a final defeat.
    static constexpr double EXTRA_INVINCIBILITY = 1.0;

    BossArena() = default;
    static void bind(ClassBuilder<BossArena>& b);

    Node* boss() const { return _boss.get(); }
    void set_boss(Node* boss) { _boss = boss; }
    double lock_offset = 480.0;
    double activation_delay = 1.0;
    /// Fight music; empty: the level record's boss music.
    std::string music_key;
    /// Banner at the lock; none when empty.
    std::string announce_key = "BOSS_WARNING";
    bool complete_level_on_defeat = false;
    double complete_delay = 3.0;

    bool is_locked = false;
    bool is_cleared = false;

    Signal<> fight_started;
    Signal<> fight_finished;

    double lock_x() const;

protected:
    void _ready() override;
    void _on_player_entered(Node* player) override;

private:
    void _wake_boss();
    void _on_boss_defeated(Node* defeated);
    void _play_music(const std::string& key);

    Ref<Node> _boss;
};

}  // namespace tarvik
