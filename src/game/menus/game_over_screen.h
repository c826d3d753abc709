// GameOverScreen: the overlay after the team's last life: the score and the best, a countdown to
// the main menu, and Continue for the player who chooses for the team. The countdown follows
// game time in whole steps and stops while the game is paused or a scene change runs.
#pragma once

#include <memory>
#include <string>

#include "engine/object/object.h"
#include "engine/render/render_fwd.h"
#include "engine/signal/signal.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/core/ticks.h"
#include "game/ui/overlay_screen.h"

namespace tarvik {

class GameOverScreen : public OverlayScreen {
    TARVIK_CLASS(GameOverScreen, OverlayScreen)

public:
    GameOverScreen();
    static void bind(ClassBuilder<GameOverScreen>& b);

    /// Seconds to the main menu; 0 or less switches the countdown off.
    double countdown = 10.0;
    std::string music_key = "game_over";
    int score_digits = 5;
    Color title_color{0.93f, 0.88f, 0.76f};
    std::shared_ptr<Texture> fallen_texture;

    /// The screen was closed by a continue, pressed here or arriving from elsewhere.
    Signal<> continued;

    void present() override;
    /// Whole seconds left, rounded up.
    int seconds_left() const;
    Button* continue_button() const { return _continue.get(); }
    Button* menu_button() const { return _menu.get(); }
    Label* countdown_label() const { return _countdown_label.get(); }
    Label* hint_label() const { return _hint.get(); }
    Label* score_label() const { return _score.get(); }
    Label* best_label() const { return _best.get(); }

protected:
    void _build() override;
    void _physics_process(double delta) override;
    void _translation_changed() override;

private:
    void _refresh();
    void _continue_pressed();
    void _continue_used(int slot);
    void _quit();
    std::unique_ptr<Control> _stat_box(const char* caption_key, Ref<Label>& value);
    std::string _digits(int value) const;

    Countdown _left;
    Ref<Label> _score;
    Ref<Label> _best;
    Ref<Label> _countdown_label;
    Ref<Label> _hint;
    Ref<Button> _continue;
    Ref<Button> _menu;
};

}  // namespace tarvik
