// BenchRig: the game's services over a fresh user folder with the bench scene opened as the
// current scene, as `tarvik --scene=scenes/bench/bench` does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "../../engine/ui/widget_test_events.h"
#include "../support/event_log.h"
#include "../support/temp_user_dir.h"
#include "engine/input/default_input_map.h"
#include "engine/input/input.h"
#include "engine/platform/command_line.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/install_scene_loader.h"
#include "engine/resource/translation_server.h"
#include "engine/scene/scene_graph.h"
#include "engine/ui/control.h"
#include "engine/ui/gui_router.h"
#include "game/bench/bench.h"
#include "game/bench/bench_panel.h"
#include "game/game_services.h"
#include "game/register_game_classes.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/services.h"

namespace tarvik::testing {

class BenchRig {
public:
    static constexpr const char* SCENE = "scenes/bench/bench";
    static constexpr uint64_t USEC_PER_TICK = 1000000 / 60;

    explicit BenchRig(const char* locale = "en") {
        register_engine_classes();
        register_game_classes();
        graph.set_clock([this] { return graph.physics_tick_count() * USEC_PER_TICK; });
        DefaultInputMap::install(Input::of(graph));
        install_scene_loader(graph);
        install_game_services(graph, CommandLine());
        if (AudioManager* audio = Services::of(graph).audio_manager()) audio->set_silent(true);
        log.emplace(*Services::of(graph).events());
        // The system's language would otherwise choose the texts the tests read.
        TranslationServer::instance().set_locale(locale);
        EXPECT_TRUE(graph.change_scene_to_file(SCENE));
        graph.step_physics();
        bench = dynamic_cast<Bench*>(graph.current_scene());
    }

    Node* entities() const { return bench->get_node("Entities"); }
    int count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& line : log->lines) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    TempUserDir user;
    std::optional<EventLog> log;  // before the graph, so it outlives every emitter
    SceneGraph graph;
    Bench* bench = nullptr;
};

/// The bench with its input going through the GUI router, as the frame loop sends it, and
/// helpers that drive the panel the way a player does.
class BenchPanelRig : public BenchRig {
public:
    explicit BenchPanelRig(const char* locale = "en") : BenchRig(locale) {
        GuiRouter::of(graph).attach(Input::of(graph));
        panel = bench ? bench->get_node_as<BenchPanel>("Panel") : nullptr;
        graph.step_physics();
    }

    void send(InputEvent event) {
        Input::of(graph).parse_event(event);
        graph.step_physics();
    }
    /// The event through the router's stages, then a step; whether a stage consumed it.
    bool route(InputEvent event) {
        GuiRouter::of(graph).route(event);
        graph.step_physics();
        return event.is_handled();
    }
    /// A press and a release; whether the press was consumed.
    bool key(Key k) {
        const bool handled = route(ui_test::key(k, true));
        route(ui_test::key(k, false));
        return handled;
    }
    /// A finger down and up on the middle of the control.
    void tap(Control* control) {
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->is_visible_in_tree());
        const Rect2 r = control->screen_rect();
        const Vector2 at = r.position + r.size * 0.5f;
        send(ui_test::touch(at, true));
        send(ui_test::touch(at, false));
    }
    Control* focused() { return GuiRouter::of(graph).focus_owner(); }

    BenchPanel* panel = nullptr;
};

}  // namespace tarvik::testing
