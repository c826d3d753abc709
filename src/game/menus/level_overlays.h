// LevelOverlays: the screen layer of a playing level that owns its three overlays (pause, game
// over, results) and decides from the Events notices which one shows; at most one does. It runs
// while the game is paused, above the HUD and the touch controls. The game-over screen stands
// over a running game: a pause that lands under it (the window losing the focus, a pause flag
// left by the menu it replaced) is lifted as soon as the player is there to see the countdown.
#pragma once

#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "engine/render/screen_layer.h"
#include "engine/ui/input_listener.h"
#include "game/ui/ui_fwd.h"

namespace tarvik {

class GameOverScreen;
class LevelCompleteScreen;
class OverlayScreen;
class PauseMenu;

class LevelOverlays : public ScreenLayer, public InputListener {
    TARVIK_CLASS(LevelOverlays, ScreenLayer)

public:
    static constexpr int DRAW_ORDER = 60;

    LevelOverlays();

    PauseMenu* pause_menu() const;
    GameOverScreen* game_over_screen() const;
    LevelCompleteScreen* level_complete_screen() const;
    /// The overlay shown, or null.
    OverlayScreen* active() const { return _active.get(); }

    /// On the game-over and results screens the pause key is swallowed here, so the game is
    /// never paused under them.
    void _unhandled_input(InputEvent& event) override;

protected:
    void _ready() override;
    void _notification(int what) override;

private:
    void _on_paused(bool paused);
    /// Unpauses the game under the game-over screen while the window has the focus: its
    /// countdown stops while the game is paused, and nothing there could unpause it.
    void _lift_pause_under_game_over();
    void _on_game_over();
    void _on_level_completed(const Dictionary& stats);
    void _on_continued();
    void _show(OverlayScreen* screen);
    void _close();
    /// Takes every touch layer of the scene off the screen, letting go of what it held.
    void _hide_touch();
    void _restore_touch();

    Ref<OverlayScreen> _active;
    std::string _music_before_game_over;
    std::vector<Ref<TouchControls>> _hidden_touch;
    /// False from a focus loss (or a move to the background) until the player is back.
    bool _window_focused = true;
};

}  // namespace tarvik
