/*
 * Runs a scene change as a chain of callbacks: change_scene sets _busy and fades a full-screen
 * panel in, _swap_scene replaces the scene behind it, _wait_frames_then_fade_in lets some frames
 * pass, and _finish clears _busy. Each step starts the next, so a step that does not hand on would
 * leave _busy set and later requests ignored. The panel, its layer and the tagline are built in
 * _ready; until then the accessors give null or zero and a fade skips the tween.
 */
#include "game/services/scene_loader.h"

#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/screen_layer.h"
#include "engine/scene/scene_graph.h"
#include "engine/scene/tween.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/style_box.h"
#include "game/core/role.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/pools.h"
#include "game/services/services.h"

namespace tarvik {

SceneLoader::SceneLoader() {
    // The fades must run while the game is paused.
    set_process_mode(ProcessMode::ALWAYS);
}

SceneLoader::~SceneLoader() = default;

// fade_color and default_fade are read again at each change, while tagline_color is copied to the
// label in _ready, so setting it later does not recolour the tagline.
void SceneLoader::bind(ClassBuilder<SceneLoader>& b) {
    b.property("fade_color", &SceneLoader::fade_color)
        .property("default_fade", &SceneLoader::default_fade)
        .property("tagline_color", &SceneLoader::tagline_color);
}

void SceneLoader::_enter_tree() {
    Services::of(*graph()).attach(this);
}

void SceneLoader::_exit_tree() {
    Services::of(*graph()).detach(this);
}

void SceneLoader::_ready() {
    auto layer = std::make_unique<ScreenLayer>();
    layer->set_name("FadeLayer");
    layer->layer = LAYER;
    _layer = add_child(std::move(layer));

    auto rect = std::make_unique<Panel>();
    rect->set_name("Fade");
    rect->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    // The style box is kept in _fill so that change_scene can recolour the panel. Opacity is
    // driven separately, through the panel's modulate, which starts at 0.
    _fill = std::make_shared<StyleBox>();
    _fill->bg_color = fade_color;
    rect->add_theme_stylebox_override("panel", _fill);
    rect->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
    rect->set_modulate(Color(1.0f, 1.0f, 1.0f, 0.0f));
    _rect = _layer->add_child(std::move(rect));

    // A child of the rectangle, so it fades together with it. It draws in the engine's default
    // theme (with the bundled font); the game has no theme of its own to give it yet.
    auto tagline = std::make_unique<Label>(TAGLINE_KEY);
    tagline->set_name("Tagline");
    tagline->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    tagline->set_horizontal_alignment(HALIGN_CENTER);
    tagline->set_vertical_alignment(VALIGN_CENTER);
    tagline->add_theme_color_override("font_color", tagline_color);
    tagline->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
    _tagline = _rect->add_child(std::move(tagline));
}

ScreenLayer* SceneLoader::fade_layer() const {
    return _layer.get();
}

Panel* SceneLoader::fade_rect() const {
    return _rect.get();
}

Label* SceneLoader::tagline() const {
    return _tagline.get();
}

bool SceneLoader::blocks_mouse() const {
    return _rect && _rect->mouse_filter() == Control::MOUSE_FILTER_STOP;
}

void SceneLoader::_set_blocks_mouse(bool blocks) {
    if (_rect) {
        _rect->set_mouse_filter(blocks ? Control::MOUSE_FILTER_STOP : Control::MOUSE_FILTER_IGNORE);
    }
}

float SceneLoader::fade_alpha() const {
    return _rect ? _rect->modulate().a : 0.0f;
}

void SceneLoader::change_scene(const std::string& path, double fade) {
    if (_busy || !is_inside_tree()) return;
    _busy = true;
    _path = path;
    _duration = fade < 0.0 ? default_fade : fade;
    if (Events* events = Services::of(this).events()) events->scene_change_started.emit(path);
    if (_fill) _fill->bg_color = fade_color;
    _set_blocks_mouse(true);
    // With a duration of 0 the swap runs inside this very call; the settle frames still follow, so
    // the change is not over when change_scene returns.
    _fade_to(1.0f, [this] { _swap_scene(); });
}

void SceneLoader::reload_current_scene(double fade) {
    if (!Role::of(this).is_authority()) return;
    const Node* current = is_inside_tree() ? graph()->current_scene() : nullptr;
    if (current == nullptr || current->scene_file_path().empty()) {
        Log::warning("SceneLoader: the current scene has no path to reload");
        return;
    }
    change_scene(current->scene_file_path(), fade);
}

template <class Then>
void SceneLoader::_fade_to(float alpha, Then then) {
    // A fade still running would go on writing the same modulate and later call its own follow-up,
    // so it is killed before the new one starts.
    if (Tween* running = _fade.get()) running->kill();
    _fade.reset();
    if (!_rect || _duration <= 0.0) {
        if (_rect) _rect->set_modulate(Color(1.0f, 1.0f, 1.0f, alpha));
        then();
        return;
    }
    Tween* tween = graph()->create_tween(_rect.get());
    tween->tween_property(_rect.get(), "modulate", Color(1.0f, 1.0f, 1.0f, alpha), _duration)
        .set_trans(TransitionType::LINEAR);
    // Queued after the property step, so the follow-up runs once the panel has reached its target
    // opacity.
    tween->tween_callback(std::move(then));
    _fade = tween;
}

void SceneLoader::_swap_scene() {
    SceneGraph& graph = *this->graph();
    // Pause and time scale belong to the graph, not to the scene, so without this reset they would
    // carry over into the new one.
    graph.set_paused(false);
    graph.set_time_scale(1.0);
    if (GameState* state = Services::of(this).game_state()) state->end_level();
    if (Pools* pools = Services::of(this).pools()) pools->release_all();
    std::string error;
    if (!graph.change_scene_to_file(_path, &error)) {
        // The old scene stays and the change runs to its end, so the game stays usable.
        Log::error("SceneLoader: cannot load %s (%s)", _path.c_str(), error.c_str());
    }
    _wait_frames_then_fade_in();
}

// Counted on the graph's frame signal rather than in _process, so the wait is the same
// wherever the change was asked from (a physics step, a callback, between frames).
void SceneLoader::_wait_frames_then_fade_in() {
    // The counter and the connection id are shared boxes because the handler changes the one and
    // needs the other, which is known only once connect has returned. With SETTLE_FRAMES at 2, the
    // first signal takes the count to 1 and returns; the second takes it to 0, disconnects and
    // starts the fade.
    auto frames_left = std::make_shared<int>(SETTLE_FRAMES);
    auto connection = std::make_shared<ConnectionId>(0);
    SceneGraph* graph = this->graph();
    *connection = graph->process_frame.connect(
        [this, graph, frames_left, connection] {
            if (--*frames_left > 0) return;
            graph->process_frame.disconnect(*connection);
            _fade_to(0.0f, [this] { _finish(); });
        },
        this);
}

void SceneLoader::_finish() {
    _set_blocks_mouse(false);
    // Cleared before the signal goes out, so a listener that asks for another change from it is
    // not turned away.
    _busy = false;
    if (Events* events = Services::of(this).events()) events->scene_change_finished.emit(_path);
}

}  // namespace tarvik
