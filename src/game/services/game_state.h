// GameState: the run state shared by the whole game. One PlayerRunState per slot (carried from
// level to level until a new run or a continue), the running level's checkpoint, timer, kill
// count and banked hostages, the level statistics and rank, the pause, and the translations
// with the language option. The emission order of every operation is part of its contract.
//
// Slots below 0 (a hit without a shooter) read as slot 0; a slot at or above the number of
// records is refused with a warning and changes nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "engine/input/input_fwd.h"
#include "game/data/data_fwd.h"
#include "game/services/player_run_state.h"
#include "game/services/service.h"

namespace tarvik {

class GameState : public Service {
    TARVIK_CLASS(GameState, Service)

public:
    static constexpr const char* PAUSE_ACTION = "pause";

    GameState();
    ~GameState() override;
    static void bind(ClassBuilder<GameState>& b);

    /// Runs while paused, loads the translations, applies the language, listens to kills and
    /// option changes, then starts a new run.
    void start(const CommandLine& args) override;

    // --- settings ---------------------------------------------------------------------------
    int start_lives = 3;
    int start_grenades = 10;

    // --- state (public: the online client writes it from snapshots) -------------------------
    std::vector<PlayerRunState> players;
    std::shared_ptr<LevelData> current_level;
    bool in_level = false;
    int hostages_banked = 0;
    int checkpoint_id = -1;
    Vector2 checkpoint_position;
    double level_time = 0.0;
    int enemies_killed = 0;

    /// Online: the local pause flag; alone: whether the whole game is paused.
    bool paused() const;

    // --- the run -----------------------------------------------------------------------------
    void new_game();
    void start_level(std::shared_ptr<LevelData> level);
    void end_level();
    /// The record of slot max(slot, 0); null for a slot without a record.
    PlayerRunState* run_state(int slot);
    const PlayerRunState* run_state(int slot) const;
    int team_score() const;
    bool is_team_out() const;

    void add_score(int points, Vector2 world_position, int slot);
    /// Returns whether lives are left.
    bool lose_life(int slot);
    void add_life(int amount, int slot);
    /// slot < 0 continues every slot.
    void use_continue(int slot);
    /// False (and nothing changes) without grenades.
    bool use_grenade(int slot);
    void add_grenades(int amount, int slot);
    void free_hostage(int slot);
    void bank_hostages();
    void set_checkpoint(int id, Vector2 world_position);
    void register_shot(int slot);
    void register_hit(int slot);
    /// Team accuracy over every slot, 0..1; 0 before the first shot.
    double accuracy() const;

    /// Banks the hostages, then returns the level's results (keys in a fixed order).
    Dictionary build_level_stats();
    /// "S", "A", "B", "C" by the current level's thresholds, else "D".
    std::string compute_rank(int final_score) const;

    void set_paused(bool value);
    /// The unhandled-input stage hands events here: a pause press during a level toggles the
    /// pause and is consumed.
    void unhandled_input(InputEvent& event);

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;
    void _notification(int what) override;

private:
    void _load_translations();
    void _apply_locale();
    void _on_enemy_killed();
    void _on_option_changed(const std::string& key);
    PlayerRunState* _record(int slot, const char* operation);

    bool _local_paused = false;
};

}  // namespace tarvik
