// ScreenRectEnabler: its target runs while the enabler's rectangle overlaps the camera frame
// (grown by the margin; touching edges do not count) in the chosen mode, and stops off it.
#include "game/level/screen_rect_enabler.h"

#include <gtest/gtest.h>

#include "engine/scene/scene_graph.h"
#include "game/core/camera_frame.h"

namespace tarvik {
namespace {

TEST(ScreenRectEnabler, SwitchesItsTargetByWhetherItsRectangleOverlapsTheFrame) {
    struct Case {
        const char* what;
        float x;  ///< the enabler's x; its rectangle spans x - 10 .. x + 10
        double margin;
        ScreenRectEnabler::EnableMode mode;
        ProcessMode expected;
    };
    using Mode = ScreenRectEnabler::EnableMode;
    const Case cases[] = {
        {"inside", 240.0f, 0.0, Mode::INHERIT, ProcessMode::INHERIT},
        {"inside, always", 240.0f, 0.0, Mode::ALWAYS, ProcessMode::ALWAYS},
        {"inside, when paused", 240.0f, 0.0, Mode::WHEN_PAUSED, ProcessMode::WHEN_PAUSED},
        {"touching the right edge", 490.0f, 0.0, Mode::INHERIT, ProcessMode::DISABLED},
        {"within the margin", 495.0f, 8.0, Mode::INHERIT, ProcessMode::INHERIT},
        {"far right", 900.0f, 0.0, Mode::INHERIT, ProcessMode::DISABLED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneGraph graph;
        graph.root()->add_new_child<CameraFrame>()->set_rect({0.0f, 0.0f, 480.0f, 270.0f});
        auto* target = graph.root()->add_new_child<Transformable>();
        target->set_position({c.x, 100.0f});
        auto enabler = std::make_unique<ScreenRectEnabler>();
        enabler->margin = c.margin;
        enabler->enable_mode = c.mode;
        auto* added = target->add_child(std::move(enabler));
        EXPECT_EQ(target->process_mode(), c.expected);
        // The frame moves onto it: the target comes back on in the next step.
        CameraFrame::find(graph)->set_rect({c.x - 100.0f, 0.0f, 480.0f, 270.0f});
        graph.step_physics();
        EXPECT_TRUE(added->is_on_frame());
        EXPECT_NE(target->process_mode(), ProcessMode::DISABLED);
    }
}

TEST(ScreenRectEnabler, WithoutAFrameEverythingCountsAsOnIt) {
    SceneGraph graph;
    auto* target = graph.root()->add_new_child<Transformable>();
    target->set_position({5000.0f, 0.0f});
    auto* enabler = target->add_new_child<ScreenRectEnabler>();
    EXPECT_TRUE(enabler->is_on_frame());
    EXPECT_EQ(target->process_mode(), ProcessMode::INHERIT);
}

}  // namespace
}  // namespace tarvik
