// HeadlessBackend: a display that is not there. It has the default view size, no events, no
// vibration and no touchscreen, and drops every draw list; the room server and the tests run on
// it, and so does any run with --headless.
#pragma once

#include "engine/platform/display_backend.h"
#include "engine/platform/view_layout.h"

namespace tarvik {

class HeadlessBackend : public DisplayBackend {
public:
    const char* name() const override { return "headless"; }
    bool open(const DisplayOptions& options, Input& input) override;
    void close() override;
    bool is_open() const override { return _open; }
    void poll_events(Input& /*input*/) override {}
    bool close_requested() const override { return false; }
    Vector2 view_size() const override {
        return {static_cast<float>(ViewLayout::MIN_VIEW_WIDTH),
                static_cast<float>(ViewLayout::VIEW_HEIGHT)};
    }
    bool draws() const override { return false; }
    bool paces_frames() const override { return false; }
    void present(const DrawList& /*list*/) override { ++_frames_presented; }
    bool read_back(Image& /*out*/) override { return false; }
    void vibrate(int /*duration_ms*/, float /*amplitude*/) override {}
    bool has_touchscreen() const override { return false; }
    std::string system_locale() const override;

    /// Frames handed to present() since the start.
    long long frames_presented() const { return _frames_presented; }

private:
    bool _open = false;
    long long _frames_presented = 0;
};

}  // namespace tarvik
