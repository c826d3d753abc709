// SceneLoader: changes the current scene behind a fade. A full-screen layer above everything,
// with the game's tagline on it, fades in; the game is unpaused, time runs at normal speed
// again, the level ends and the pools are emptied; the new scene is loaded; two frames later
// the layer fades out. Every scene change of the game goes through here, except the start-up
// switch to the room-server and test-client scenes.
//
// The fade runs while the game is paused. A change ignores every other request until its
// fade-in ends; a scene that cannot be loaded is reported and the old scene stays, usable.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/render/render_fwd.h"
#include "engine/scene/scene_fwd.h"
#include "engine/ui/ui_fwd.h"
#include "game/services/service.h"

namespace tarvik {

class Panel;

class SceneLoader : public Service {
    TARVIK_CLASS(SceneLoader, Service)

public:
    /// Draw order of the fade layer: the game's own screen layers lie between 40 and 90.
    static constexpr int LAYER = 128;
    static constexpr const char* TAGLINE_KEY = "UI_TITLE_TAGLINE";
    /// Frames waited after the change before the fade-in, so the new scene has settled.
    static constexpr int SETTLE_FRAMES = 2;

    SceneLoader();
    ~SceneLoader() override;
    static void bind(ClassBuilder<SceneLoader>& b);

    Color fade_color{0.0f, 0.0f, 0.0f, 1.0f};
    /// Seconds of each half of a change when the caller gives none.
    double default_fade = 0.25;
    Color tagline_color{1.0f, 0.72f, 0.18f, 1.0f};

    /// Changes to the scene at `path`; a `fade` below 0 means default_fade. Ignored while a
    /// change runs. Completes after the fade-in.
    void change_scene(const std::string& path, double fade = -1.0);
    /// change_scene with the current scene's own path, only where Net is the authority.
    void reload_current_scene(double fade = -1.0);
    bool is_busy() const { return _busy; }

    /// Whether the fade catches the mouse, so nothing below can be clicked (while a change runs).
    bool blocks_mouse() const;
    /// Opacity of the fade layer, 0 .. 1.
    float fade_alpha() const;
    ScreenLayer* fade_layer() const;
    /// The full-screen rectangle of fade_color.
    Panel* fade_rect() const;
    Label* tagline() const;

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _ready() override;

private:
    template <class Then>
    void _fade_to(float alpha, Then then);
    void _swap_scene();
    void _wait_frames_then_fade_in();
    void _finish();

    void _set_blocks_mouse(bool blocks);

    Ref<ScreenLayer> _layer;
    Ref<Panel> _rect;
    Ref<Label> _tagline;
    std::shared_ptr<StyleBox> _fill;
    Ref<Tween> _fade;
    std::string _path;
    double _duration = 0.0;
    bool _busy = false;
};

}  // namespace tarvik
