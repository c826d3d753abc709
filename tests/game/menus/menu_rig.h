// MenuRig: the game as `tarvik` starts it (every service, the scene loader, the GUI router on an
// input of the rig's own with the default map) with one menu scene opened, and helpers that
// drive it the way a player does: events through the router, frames by hand.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../../engine/ui/widget_test_events.h"
#include "../support/event_log.h"
#include "engine/input/default_input_map.h"
#include "engine/input/input.h"
#include "engine/input/input_graph_link.h"
#include "engine/platform/command_line.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/install_scene_loader.h"
#include "engine/resource/translation_server.h"
#include "engine/scene/scene_graph.h"
#include "engine/ui/button.h"
#include "engine/ui/gui_router.h"
#include "game/game_services.h"
#include "game/register_game_classes.h"
#include "game/services/scene_loader.h"
#include "game/services/services.h"

namespace tarvik::testing {

class MenuRig {
public:
    /// The user data folder is the caller's (a TempUserDir that outlives the rig), so a second
    /// rig over the same folder is the game started again.
    explicit MenuRig(const std::string& scene, const std::string& locale = "en",
                     const CommandLine& args = CommandLine()) {
        register_engine_classes();
        register_game_classes();
        DefaultInputMap::install(input);
        input.follow(graph);
        GuiRouter::of(graph).attach(input);
        install_scene_loader(graph);
        install_game_services(graph, args);
        log.emplace(*Services::of(graph).events());
        // The system's language would otherwise choose the texts the tests read.
        TranslationServer::instance().set_locale(locale);
        EXPECT_TRUE(graph.change_scene_to_file(scene)) << scene;
        graph.step_physics(1);
    }

    template <class T>
    T* scene() {
        return dynamic_cast<T*>(graph.current_scene());
    }
    SceneLoader* loader() { return Services::of(graph).scene_loader(); }
    Control* focused() { return GuiRouter::of(graph).focus_owner(); }

    void send(InputEvent event) {
        input.parse_event(event);
        graph.step_physics(1);
    }
    void key(Key k) {
        send(ui_test::key(k, true));
        send(ui_test::key(k, false));
    }
    void pad(GamepadButton b) {
        GamepadButtonEvent e;
        e.button = b;
        e.pressed = true;
        send(e);
        e.pressed = false;
        send(e);
    }
    /// A finger down and up on the middle of the control.
    void tap(Control* control) {
        ASSERT_NE(control, nullptr);
        const Rect2 r = control->screen_rect();
        const Vector2 at = r.position + r.size * 0.5f;
        send(ui_test::touch(at, true));
        send(ui_test::touch(at, false));
    }
    void frames(int n) { graph.step_physics(n); }
    /// Runs a scene change to its end; false when it does not end in time.
    bool finish_change(int limit = 300) {
        for (int i = 0; i < limit && loader()->is_busy(); ++i) graph.step_physics(1);
        return !loader()->is_busy();
    }

    Input input;
    std::optional<EventLog> log;  // before the graph, so it outlives every emitter
    SceneGraph graph;
};

}  // namespace tarvik::testing
