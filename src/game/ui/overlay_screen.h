// OverlayScreen: the base of the modal in-level overlays (pause, game over, level complete). It
// runs while the game is paused, dims the whole screen, stops the mouse so nothing beneath can
// be clicked, and holds its widgets in a column inside a centred panel. Built once when
// attached, hidden until present(). It opens in the middle of play, so what the player still
// holds from the level (a direction key repeating, a stick pushed over) is kept off its
// controls: only a press begun after it shows moves the focus or confirms.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/render/render_fwd.h"
#include "engine/ui/control.h"
#include "engine/ui/input_listener.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/ui_fwd.h"
#include "engine/ui/v_box_container.h"
#include "game/ui/fresh_press_gate.h"
#include "game/ui/menu_ui.h"

namespace tarvik {

class OverlayScreen : public Control, public InputListener {
    TARVIK_CLASS(OverlayScreen, Control)

public:
    OverlayScreen();
    static void bind(ClassBuilder<OverlayScreen>& b);

    /// The veil over the whole screen.
    Color dim_color{0.05f, 0.03f, 0.01f, 0.65f};
    Vector2 panel_min_size{220.0f, 0.0f};

    PanelContainer* panel() const { return _panel.get(); }
    VBoxContainer* column() const { return _column.get(); }

    /// Shows the overlay and focuses quietly the first focusable control of the column.
    virtual void present();
    virtual void dismiss();
    /// A button of the column, centred at its own width.
    Button* add_button(const std::string& key, MenuUi::Callback on_press,
                       std::shared_ptr<Texture> icon = nullptr, bool primary = false);

    /// Holds back what began before present(); every event passes here, shown or not.
    void _input(InputEvent& event) override;

protected:
    virtual void _build() {}
    void _ready() override;

private:
    FreshPressGate _fresh;
    Ref<PanelContainer> _panel;
    Ref<VBoxContainer> _column;
};

}  // namespace tarvik
