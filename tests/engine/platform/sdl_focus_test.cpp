// The SDL window's focus going and coming back is reported to the frame loop in order, once.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "../render/gl/offscreen_display.h"

namespace tarvik {
namespace {

void push_window_event(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

TEST(SdlBackend, ReportsTheWindowsFocusChangesOnce) {
    OffscreenDisplay display;
    if (!display.open()) GTEST_SKIP() << OffscreenDisplay::NO_GL;
    display.backend.poll_events(display.input);
    display.backend.take_focus_changes();  // whatever opening the window gave
    push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    display.backend.poll_events(display.input);
    EXPECT_EQ(display.backend.take_focus_changes(), (std::vector<bool>{false, true}));
    EXPECT_TRUE(display.backend.take_focus_changes().empty());
}

}  // namespace
}  // namespace tarvik
