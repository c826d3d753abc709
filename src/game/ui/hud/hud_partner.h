// HudPartner: the co-op HUD's compact block for another player: slot tag, connection dot,
// lives, score and an out marker. It follows that slot's notices only; a partner out of lives
// is dimmed with "NET_OUT" in place of the score until a continue, and a lost connection
// blinks the dot on real time (hit-stop and slow motion do not slow it).
#pragma once

#include <memory>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/render/render_fwd.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/ui_fwd.h"

namespace tarvik {

class HudPartner : public PanelContainer {
    TARVIK_CLASS(HudPartner, PanelContainer)

public:
    static constexpr const char* OUT_KEY = "NET_OUT";
    /// One blink: lit for the first half.
    static constexpr double BLINK_PERIOD = 0.5;

    HudPartner();
    static void bind(ClassBuilder<HudPartner>& b);

    Color tag_color{0.45f, 0.8f, 1.0f};
    Color connected_color{0.45f, 0.85f, 0.3f};
    Color disconnected_color{0.95f, 0.25f, 0.15f};
    float out_alpha = 0.45f;
    int score_digits = 7;

    /// Called once before the block joins the HUD: names it, styles it and builds its row.
    void setup(int slot, std::shared_ptr<Texture> life_icon, std::shared_ptr<StyleBox> box_style);

    int slot() const { return _slot; }
    bool is_connected() const { return _connected; }
    bool is_out() const { return _out; }
    Label* tag_label() const { return _tag.get(); }
    Panel* dot() const { return _dot.get(); }
    Label* lives_label() const { return _lives.get(); }
    Label* score_label() const { return _score.get(); }
    Label* out_label() const { return _out_label.get(); }

protected:
    void _ready() override;
    void _process(double delta) override;

private:
    void _set_lives(int lives);
    void _set_score(int score);
    void _set_out(bool out);
    void _set_connected(bool connected);

    int _slot = 1;
    std::shared_ptr<Texture> _life_icon;
    bool _connected = true;
    bool _out = false;
    double _blink_clock = 0.0;
    Ref<Label> _tag;
    Ref<Panel> _dot;
    Ref<Label> _lives;
    Ref<Label> _score;
    Ref<Label> _out_label;
};

}  // namespace tarvik
