// GlRenderer: draws a frame's sorted draw list with OpenGL ES 2 and one sprite shader (texture
// times the vertex colour, then mixed toward the flash colour by the flash amount, alpha kept
// from texture times colour; runs without a flash use it without the mix). Runs of commands with
// the same texture, material and opacity become one draw call; opaque runs are drawn without
// blending, which a software rasteriser pays for on every pixel. The frame is drawn into an
// offscreen picture at the logical view's size, then scaled into the window (copied by the
// GPU's framebuffer blit where the context has one, which a software rasteriser does at memory
// speed), and can be read back for screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/render/canvas.h"
#include "engine/render/gl/draw_planner.h"
#include "engine/render/gl/gl_texture_cache.h"
#include "engine/render/render_fwd.h"

namespace tarvik {

struct ViewLayout;

class GlRenderer {
public:
    /// What the last frame cost.
    struct FrameStats {
        int draw_calls = 0;
        int blended_draw_calls = 0;
        int commands = 0;
        uint32_t vertices = 0;
        /// Pixels painted, each as often as it is painted (counted only when asked for).
        double covered_pixels = 0.0;
        double blended_pixels = 0.0;  ///< of those, the ones painted with blending
        int view_pixels = 0;
        /// Switches between the picture and the window as the frame's target, its present
        /// included: a software rasteriser finishes a whole scene at each, waking every one of
        /// its threads (read-backs for screenshots aside).
        int target_switches = 0;
    };
    /// The sums of every frame drawn since init().
    struct RunStats {
        uint64_t frames = 0;
        uint64_t draw_calls = 0;
        uint64_t blended_draw_calls = 0;
        uint64_t commands = 0;
        double covered_pixels = 0.0;
        double blended_pixels = 0.0;
        double view_pixels = 0.0;
        uint64_t target_switches = 0;
    };

    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Finds a GL entry point by name, as the context's platform layer does (null: none).
    using ProcLoader = void* (*)(const char* name);

    /// With a GL ES 2 context current: compiles the shader and makes the buffers. False, with
    /// an error line, when the context cannot. With `loader`, a GL ES 3 context presents by
    /// framebuffer blit.
    bool init(ProcLoader loader = nullptr);
    /// Frees every GL object (the context must still be current); safe to call twice.
    void shutdown();
    bool is_ready() const { return _program != 0; }
    /// The current context's GL version and renderer, for the log.
    std::string describe_context() const;

    void set_clear_color(Color color) { _clear_color = color; }

    /// Draws `list` into the offscreen picture of `view_width` x `view_height`.
    void render(const DrawList& list, int view_width, int view_height);
    /// Scales the offscreen picture into the window's back buffer as `layout` says, with
    /// black bars around it.
    void present_to_window(const ViewLayout& layout, int window_width, int window_height);
    /// The offscreen picture, rows top to bottom. False before the first frame.
    bool read_back(Image& out) const;
    /// What the window's back buffer holds after present_to_window, rows top to bottom.
    bool read_window_back(int window_width, int window_height, Image& out) const;
    /// Whether frames reach the window by framebuffer blit rather than by a textured quad.
    bool presents_by_blit() const { return _blit_framebuffer != nullptr; }

    const FrameStats& last_frame_stats() const { return _stats; }
    const RunStats& run_stats() const { return _run_stats; }
    /// Whether frames count the pixels they paint (off by default: it costs a pass over every
    /// triangle).
    void set_counting_coverage(bool counting) { _counting_coverage = counting; }
    /// Whether the draw list goes through DrawPlanner (on by default). Off, every command is
    /// drawn whole and blended, the plain reference the planned pictures must equal.
    void set_planning(bool planning) { _planning = planning; }
    bool counting_coverage() const { return _counting_coverage; }
    const GlTextureCache& textures() const { return _textures; }

private:
    struct Run {
        uint32_t texture = 0;
        FlashMaterial material;
        bool opaque = false;
        int row_begin = 0;  ///< the view rows it may paint (scissor)
        int row_end = 0;
        int col_begin = 0;  ///< and the columns
        int col_end = 0;
        uint32_t first = 0;
        uint32_t count = 0;
    };

    /// Counts a switch when the frame's drawing moves to the window or back to the picture.
    void _note_target(bool window);
    bool _ensure_target(int width, int height);
    void _release_target();
    /// Groups the commands into runs and, when their vertices are not already in draw order,
    /// copies them into `_staging`; returns the vertices to upload.
    const DrawVertex* _build_runs(const DrawList& list, uint32_t* vertex_count);
    void _draw_runs(const DrawVertex* vertices, uint32_t vertex_count);
    void _set_projection(float scale_x, float scale_y, float offset_x, float offset_y);
    void _bind_attributes();
    void _present_by_quad(const ViewLayout& layout, int window_width, int window_height);
    /// False when the driver refused the blit (it is not tried again).
    bool _present_by_blit(const ViewLayout& layout, int window_height);

    using BlitFramebuffer = void (*)(int, int, int, int, int, int, int, int, unsigned, unsigned);

    uint32_t _program = 0;        ///< texture times colour, mixed toward the flash colour
    uint32_t _plain_program = 0;  ///< texture times colour, for runs without a flash
    uint32_t _buffer = 0;
    int _a_position = -1;
    int _a_uv = -1;
    int _a_color = -1;
    int _u_projection = -1;
    int _u_texture = -1;
    int _u_flash_color = -1;
    int _u_flash_amount = -1;
    int _u_plain_projection = -1;
    int _u_plain_texture = -1;

    uint32_t _framebuffer = 0;
    uint32_t _target_texture = 0;
    int _target_width = 0;
    int _target_height = 0;
    bool _has_frame = false;
    bool _window_targeted = true;  ///< what render() and present_to_window() last drew into
    /// The picture is stored as BGRA where the context can, the order a software rasteriser's
    /// window uses, so copying it into the window needs no swizzle.
    bool _bgra_target = false;
    BlitFramebuffer _blit_framebuffer = nullptr;

    GlTextureCache _textures;
    std::vector<Run> _runs;
    std::vector<DrawVertex> _staging;
    Color _clear_color{0.0f, 0.0f, 0.0f, 1.0f};
    FrameStats _stats;
    RunStats _run_stats;
    bool _counting_coverage = false;
    bool _planning = true;
    DrawPlanner _planner;
    std::vector<DrawPlanner::Piece> _unplanned;
};

}  // namespace tarvik
