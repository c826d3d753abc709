// Level: the root of every level scene. Entering the scene it makes the shared camera frame
// (unless the scene holds one) and ties it to the level's locks and respawns; when ready it
// starts the level in the run state, sets checkpoint 0 at "PlayerSpawn", makes one soldier per
// slot, adds the interface scenes where the world draws, prewarms the pools, starts the music
// and tells level_started. complete() ends it with the statistics; it continues a player who ran
// out of lives while a partner still plays, continues the whole team a while after game over
// unless the overlays decide, and records the results where the world draws.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "engine/render/transformable.h"
#include "engine/resource/resource_fwd.h"
#include "game/core/core_fwd.h"
#include "game/data/data_fwd.h"
#include "game/player/player_fwd.h"

namespace tarvik {

class Level : public Transformable {
    TARVIK_CLASS(Level, Transformable)

public:
    static constexpr const char* DEFAULT_PLAYER_SCENE = "scenes/player/player";

    Level();
    ~Level() override;
    static void bind(ClassBuilder<Level>& b);

    // --- Settings -----------------------------------------------------------------------------
    std::shared_ptr<LevelData> level_data;
    std::shared_ptr<SceneAsset> player_scene;
    /// Interface scenes made in this order where the world draws (touch controls, HUD, effects
    /// director, overlays); a missing one is reported once and left out.
    std::vector<std::string> ui_scenes;
    /// Seconds after game over before the whole team continues; negative: never (the game-over
    /// screen decides). Runs on while the game is paused.
    double auto_continue_delay = 2.5;
    std::vector<std::string> prewarm_scenes;
    int prewarm_count = 6;
    /// Slot n starts this far right of the spawn point per slot (pixels).
    double player_spawn_spacing = -24.0;

    // --- State --------------------------------------------------------------------------------
    /// The soldiers made at start, index = slot.
    std::vector<Ref<Player>> players;

    /// Ends the level: every slot alive for the next one, statistics, end of the level in the
    /// run state, then level_completed. Nothing where the world does not decide.
    void complete();
    /// The level's camera frame (its own child, or the one the scene held).
    CameraFrame* camera_frame() const;
    /// The nearest Level at or above `node`, or null.
    static Level* of(Node* node);

protected:
    void _enter_tree() override;
    void _ready() override;
    /// Called before the start sequence: a subclass lays out what the scene builds at run time.
    virtual void _prepare() {}

private:
    void _make_frame();
    void _spawn_players();
    void _add_ui_scenes();
    void _prewarm();
    void _on_level_completed(const Dictionary& stats);
    void _on_player_out(int slot);
    void _on_game_over();

    Ref<CameraFrame> _frame;
    bool _frame_linked = false;
    /// Interface scenes already reported missing by this level.
    std::set<std::string> _missing_reported;
};

}  // namespace tarvik
