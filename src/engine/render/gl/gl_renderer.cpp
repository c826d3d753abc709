/*
 * Draws a frame's sorted draw list into an offscreen picture of the view's size, then shows that
 * picture in the window or reads it back. After init(), render() sizes the picture, lets
 * _build_runs turn the planner's pieces into runs that share texture, material and scissor
 * rectangle, and has _draw_runs upload the vertices once and issue the draws. present_to_window()
 * needs a finished frame; it tries a framebuffer blit first and falls back to a textured quad. The
 * picture keeps the view's top row in row 0, so the window paths flip it while read_back()
 * doesn't. The GL context must be current for init(), drawing, reading and shutdown().
 */
#include "engine/render/gl/gl_renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/view_layout.h"
#include "engine/render/gl/draw_coverage.h"
#include "engine/render/image.h"

namespace tarvik {

namespace {

// GL ES 3 and extension names the ES 2 header does not have.
constexpr GLenum READ_FRAMEBUFFER = 0x8CA8;
constexpr GLenum DRAW_FRAMEBUFFER = 0x8CA9;
constexpr GLenum BGRA_EXT = 0x80E1;
// GL keeps one error flag per kind, so a handful of reads empties it.
constexpr int MAX_STALE_ERRORS = 8;

// Looks for `name` as a whole word in the space-separated extension list. A plain substring search
// would also accept a longer name that merely begins with it, so both neighbours of a hit are
// checked and the search goes on one character later after a false one.
bool has_extension(const char* name) {
    const auto* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (all == nullptr) return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(all, name); at != nullptr; at = std::strstr(at + 1, name)) {
        const bool starts = at == all || at[-1] == ' ';
        if (starts && (at[length] == ' ' || at[length] == '\0')) return true;
    }
    return false;
}

// "OpenGL ES 3.2 Mesa ...": ES 3.0 and later have framebuffer blits.
bool is_es3_or_later() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0;
    // "OpenGL ES 3.2" gives major 3 and passes. A version string of another shape, such as "OpenGL
    // ES-CM 1.1", leaves nothing for %d to read and counts as not ES 3.
    return version != nullptr && std::sscanf(version, "OpenGL ES %d", &major) == 1 && major >= 3;
}

// Colours travel as floats, not normalized bytes, so multipliers above 1 (overbright tints)
// reach the shader intact.
static_assert(sizeof(DrawVertex) == 8 * sizeof(float), "DrawVertex is uploaded as it is");

// u_projection holds the scale in xy and the offset in zw, so this one shader serves both the
// picture (y not flipped) and the window (y flipped); only the uniform differs.
constexpr const char* VERTEX_SHADER = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec4 u_projection;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, 0.0, 1.0);
}
)";

// The flash replaces colour but not alpha: at amount 1 a sprite becomes a flat silhouette in the
// flash colour, and its clear texels stay clear.
constexpr const char* FRAGMENT_SHADER = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform vec4 u_flash_color;
uniform float u_flash_amount;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    vec4 c = texture2D(u_texture, v_uv) * v_color;
    gl_FragColor = vec4(mix(c.rgb, u_flash_color.rgb, u_flash_amount), c.a);
}
)";

// Runs without a flash (nearly all of them) skip the mix: a software rasteriser runs a shader
// this plain on a much faster path, and mixing by 0 changes nothing.
constexpr const char* PLAIN_FRAGMENT_SHADER = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

// Both programs read the vertices through the same attribute slots.
constexpr GLuint POSITION_SLOT = 0;
constexpr GLuint UV_SLOT = 1;
constexpr GLuint COLOR_SLOT = 2;

// Returns 0 on failure, after logging the driver's message and deleting the shader; init() tests
// for that 0 before it links.
GLuint compile_shader(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        Log::error("GlRenderer: shader does not compile (%s)", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint link_program(GLuint vertex, GLuint fragment) {
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute slots take effect only at link time, so they must be bound before glLinkProgram.
    // With the same slots in both programs, _draw_runs can switch program without setting the
    // vertex pointers again.
    glBindAttribLocation(program, POSITION_SLOT, "a_position");
    glBindAttribLocation(program, UV_SLOT, "a_uv");
    glBindAttribLocation(program, COLOR_SLOT, "a_color");
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[512] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        Log::error("GlRenderer: shader does not link (%s)", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Keeps the flash within what the mix in the shader expects: 1.5 becomes 1, and -0.2 becomes 0,
// which sends the run to the plain program. Clamping before runs are compared also lets materials
// that differ only beyond the range share one.
FlashMaterial clamped(const FlashMaterial& m) {
    FlashMaterial out = m;
    out.flash_amount = std::clamp(m.flash_amount, 0.0f, 1.0f);
    return out;
}

}  // namespace

GlRenderer::~GlRenderer() {
    // GL objects need the context; the owner calls shutdown() while it is current. Without it
    // the context's own destruction frees them.
}

// Needs a current context. A null loader, or a context older than ES 3, leaves _blit_framebuffer
// null, and frames are then presented by the quad. If a shader, a program or the texture store
// fails, shutdown() frees what was made so far.
bool GlRenderer::init(ProcLoader loader) {
    _run_stats = {};
    // Counting starts as if the window were the target, so the first render() counts as a target
    // switch.
    _window_targeted = true;
    _bgra_target = has_extension("GL_EXT_texture_format_BGRA8888");
    _blit_framebuffer = nullptr;
    if (loader != nullptr && is_es3_or_later()) {
        _blit_framebuffer = reinterpret_cast<BlitFramebuffer>(loader("glBlitFramebuffer"));
    }
    const GLuint vertex = compile_shader(GL_VERTEX_SHADER, VERTEX_SHADER);
    const GLuint fragment = compile_shader(GL_FRAGMENT_SHADER, FRAGMENT_SHADER);
    const GLuint plain = compile_shader(GL_FRAGMENT_SHADER, PLAIN_FRAGMENT_SHADER);
    // Both programs link the same vertex shader. If any of the three shaders failed, neither
    // program is made and the check below ends init().
    if (vertex && fragment && plain) {
        _program = link_program(vertex, fragment);
        _plain_program = link_program(vertex, plain);
    }
    // A linked program no longer needs its shader objects; GL keeps an attached shader until the
    // program that uses it is deleted.
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    if (plain) glDeleteShader(plain);
    if (!_program || !_plain_program) {
        shutdown();
        return false;
    }

    _a_position = static_cast<int>(POSITION_SLOT);
    _a_uv = static_cast<int>(UV_SLOT);
    _a_color = static_cast<int>(COLOR_SLOT);
    // Uniform locations belong to one program, so the two programs' projection and texture
    // locations are looked up and kept separately.
    _u_plain_projection = glGetUniformLocation(_plain_program, "u_projection");
    _u_plain_texture = glGetUniformLocation(_plain_program, "u_texture");
    _u_projection = glGetUniformLocation(_program, "u_projection");
    _u_texture = glGetUniformLocation(_program, "u_texture");
    _u_flash_color = glGetUniformLocation(_program, "u_flash_color");
    _u_flash_amount = glGetUniformLocation(_program, "u_flash_amount");
    glGenBuffers(1, &_buffer);

    if (!_textures.init()) {
        Log::error("GlRenderer: cannot make textures (GL error)");
        shutdown();
        return false;
    }
    return glGetError() == GL_NO_ERROR;
}

std::string GlRenderer::describe_context() const {
    const auto text = [](GLenum name) {
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s ? s : "?");
    };
    return text(GL_VERSION) + " on " + text(GL_RENDERER);
}

// Skips GL names that are 0 and zeroes them after deleting, so it can clean up after an init()
// that stopped halfway.
void GlRenderer::shutdown() {
    _textures.shutdown();
    _release_target();
    if (_buffer) glDeleteBuffers(1, &_buffer);
    if (_program) glDeleteProgram(_program);
    if (_plain_program) glDeleteProgram(_plain_program);
    _buffer = 0;
    _program = 0;
    _plain_program = 0;
    _has_frame = false;
}

// Makes the picture and its framebuffer match the view's size, and keeps them while the size stays
// the same. A new size drops the old picture and its contents, so the last frame can't be
// presented any more until render() finishes another. Returns false with nothing left allocated
// when the driver refuses the framebuffer.
bool GlRenderer::_ensure_target(int width, int height) {
    if (_framebuffer && width == _target_width && height == _target_height) return true;
    _release_target();
    glGenTextures(1, &_target_texture);
    glBindTexture(GL_TEXTURE_2D, _target_texture);
    // The picture has a single mipmap level, so the default minifying filter, which wants mipmaps,
    // would make it unusable as a texture. Clamping is what ES 2 requires for sizes that aren't
    // powers of two, which a view may well have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // ES 2 wants the internal format and the pixel format to agree, so one value is used for both.
    // The null data only reserves storage; render() clears it before drawing.
    const GLenum format = _bgra_target ? BGRA_EXT : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format,
                 GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _target_texture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::error("GlRenderer: cannot draw into a %dx%d picture", width, height);
        _release_target();
        return false;
    }
    _target_width = width;
    _target_height = height;
    return true;
}

// Also clears _has_frame, so that presenting and reading back refuse to work until a new picture
// has been drawn.
void GlRenderer::_release_target() {
    if (_framebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &_framebuffer);
    }
    if (_target_texture) glDeleteTextures(1, &_target_texture);
    _framebuffer = 0;
    _target_texture = 0;
    _target_width = 0;
    _target_height = 0;
    _has_frame = false;
}

// Draws one frame into the picture without touching the window. The statistics are reset before
// the early returns, so a render that is refused reports zeros instead of the previous frame's
// figures.
void GlRenderer::render(const DrawList& list, int view_width, int view_height) {
    _stats = {};
    if (!is_ready() || view_width <= 0 || view_height <= 0) return;
    _textures.collect_released();
    // From here on _target_width and _target_height equal the view's size, which _build_runs and
    // _draw_runs rely on for their rows and columns.
    if (!_ensure_target(view_width, view_height)) return;

    _note_target(false);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, view_width, view_height);
    glClearColor(_clear_color.r, _clear_color.g, _clear_color.b, _clear_color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Colour blends over what is below; the picture's alpha stays opaque where it was. With a
    // source alpha of 1 that leaves the source as it is, so opaque runs switch blending off.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    // View pixels (y down) into the picture with the view's top row in the picture's row 0, so
    // read_back gets rows top to bottom as they are.
    const float scale_x = 2.0f / static_cast<float>(view_width);
    const float scale_y = 2.0f / static_cast<float>(view_height);
    // glUniform calls act on the program in use, so each program has to be made current to get its
    // projection. _program comes last because _draw_runs starts from the assumption that it is
    // bound.
    glUseProgram(_plain_program);
    glUniform1i(_u_plain_texture, 0);
    glUniform4f(_u_plain_projection, scale_x, scale_y, -1.0f, -1.0f);
    glUseProgram(_program);
    glUniform1i(_u_texture, 0);
    _set_projection(scale_x, scale_y, -1.0f, -1.0f);

    uint32_t vertex_count = 0;
    const DrawVertex* vertices = _build_runs(list, &vertex_count);
    _draw_runs(vertices, vertex_count);
    _stats.commands = static_cast<int>(list.commands.size());
    _stats.vertices = vertex_count;
    _stats.view_pixels = view_width * view_height;
    // Areas are added up run by run, each limited to its scissor rectangle, so pixels painted by
    // several runs count several times and the sum can exceed view_pixels.
    if (_counting_coverage) {
        const Vector2 view{static_cast<float>(view_width), static_cast<float>(view_height)};
        for (const Run& run : _runs) {
            const Rect2 rows{static_cast<float>(run.col_begin), static_cast<float>(run.row_begin),
                             static_cast<float>(run.col_end - run.col_begin),
                             static_cast<float>(run.row_end - run.row_begin)};
            const double area = DrawCoverage::area_in({vertices + run.first, run.count}, rows);
            _stats.covered_pixels += area;
            if (!run.opaque) _stats.blended_pixels += area;
        }
    }
    // _run_stats adds up frames since init(), and only those that got this far.
    ++_run_stats.frames;
    _run_stats.draw_calls += static_cast<uint64_t>(_stats.draw_calls);
    _run_stats.blended_draw_calls += static_cast<uint64_t>(_stats.blended_draw_calls);
    _run_stats.commands += static_cast<uint64_t>(_stats.commands);
    _run_stats.covered_pixels += _stats.covered_pixels;
    _run_stats.blended_pixels += _stats.blended_pixels;
    _run_stats.view_pixels += _stats.view_pixels;
    _has_frame = true;
}

// Counts a switch only when the target really changes: render then present gives two per frame,
// while a second render with no present between adds none. The switch to the window comes after
// render(), so it is added to the statistics of the frame just drawn.
void GlRenderer::_note_target(bool window) {
    if (window == _window_targeted) return;
    _window_targeted = window;
    ++_stats.target_switches;
    ++_run_stats.target_switches;
}

// Turns the list into _runs and returns the vertices they index, with their number in
// `vertex_count`. The pointer leads into the list or into _staging, so it holds only while neither
// changes. Pieces are taken in draw order and joined only to the run just before, because blended
// drawing depends on that order.
const DrawVertex* GlRenderer::_build_runs(const DrawList& list, uint32_t* vertex_count) {
    _runs.clear();
    _staging.clear();
    // Straight from the list when every command is valid and they follow each other in it.
    bool direct = !list.commands.empty() && list.commands.front().first_vertex == 0;
    uint32_t cursor = 0;
    for (const DrawCommand& c : list.commands) {
        // Direct use needs commands without gaps or overlaps: 6 vertices from 0 followed by 12
        // from 6 qualifies, and 18 vertices are uploaded from the list as they stand. The sum is
        // taken in 64 bits so that a huge first_vertex can't wrap round and pass the check.
        if (c.first_vertex != cursor ||
            uint64_t{c.first_vertex} + c.vertex_count > list.vertices.size()) {
            direct = false;
            break;
        }
        cursor += c.vertex_count;
    }
    if (_planning) {
        _planner.plan(list, _target_width, _target_height);
    } else {
        // Without planning, each command becomes one blended piece over the whole view, so the
        // loop below handles both cases alike.
        _unplanned.clear();
        for (uint32_t i = 0; i < list.commands.size(); ++i) {
            _unplanned.push_back({i, 0, _target_height, false, 0, _target_width});
        }
    }

    uint32_t total = 0;
    for (const DrawPlanner::Piece& piece : _planning ? _planner.pieces() : _unplanned) {
        const DrawCommand& c = list.commands[piece.command];
        // Drops vertices that don't complete a triangle: 7 become 6. In a direct list the next
        // command then no longer starts where this run ends, so the two aren't joined.
        const uint32_t count = c.vertex_count - c.vertex_count % 3;
        if (count == 0 || uint64_t{c.first_vertex} + c.vertex_count > list.vertices.size()) {
            continue;
        }
        const uint32_t texture = _textures.gl_name(c.texture);
        if (texture == 0) continue;
        const FlashMaterial material = clamped(c.material);
        // A command cut into several pieces is drawn once per piece: directly, the runs share the
        // same vertices in the list; otherwise each piece gets its own copy in _staging.
        const uint32_t first = direct ? c.first_vertex : total;
        if (!direct) {
            _staging.insert(_staging.end(), list.vertices.begin() + c.first_vertex,
                            list.vertices.begin() + c.first_vertex + count);
            total += count;
        }
        const int col_begin = std::clamp(piece.col_begin, 0, _target_width);
        // Brings ALL_COLUMNS down to the picture's width, so that a full-width piece compares
        // equal to the whole picture in _draw_runs and needs no scissor on account of its columns.
        const int col_end = std::clamp(piece.col_end, col_begin, _target_width);
        Run* last = _runs.empty() ? nullptr : &_runs.back();
        // Joining requires the same texture, material, blending and rectangle, since one draw call
        // can have only one of each, and vertices that follow on directly. Two 6-vertex commands
        // that meet all this become one call of 12.
        if (last && last->texture == texture && last->material == material &&
            last->opaque == piece.opaque && last->row_begin == piece.row_begin &&
            last->row_end == piece.row_end && last->col_begin == col_begin &&
            last->col_end == col_end && last->first + last->count == first) {
            last->count += count;
        } else {
            _runs.push_back({texture, material, piece.opaque, piece.row_begin, piece.row_end,
                             col_begin, col_end, first, count});
        }
    }
    if (direct) {
        *vertex_count = cursor;
        // Vertices after the last command belong to none, so `cursor` leaves them out of the
        // upload.
        return list.vertices.data();
    }
    *vertex_count = total;
    return _staging.data();
}

// Uploads all vertices once, then draws the runs in order, changing GL state only where a run
// differs from the one before. The locals mirror GL's state and start from what render()
// guarantees or from "unknown", which forces the first setting.
void GlRenderer::_draw_runs(const DrawVertex* vertices, uint32_t vertex_count) {
    if (_runs.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertex_count * sizeof(DrawVertex)),
                 vertices, GL_STREAM_DRAW);
    _bind_attributes();
    // Runs with texture name 0 were left out by _build_runs, so 0 matches no run and the first one
    // binds its texture.
    uint32_t bound_texture = 0;
    uint32_t bound_program = _program;  // as render() left it
    bool have_material = false;
    FlashMaterial material;
    bool have_blending = false;
    bool blending = false;
    // Starts as the whole picture with the scissor test off, so full-view runs at the beginning
    // need no scissor calls.
    int rows_begin = 0, rows_end = _target_height, cols_begin = 0, cols_end = _target_width;
    for (const Run& run : _runs) {
        if (run.row_begin != rows_begin || run.row_end != rows_end || run.col_begin != cols_begin ||
            run.col_end != cols_end) {
            // The picture's row r is the view's row r (see render()).
            if (run.row_begin == 0 && run.row_end == _target_height && run.col_begin == 0 &&
                run.col_end == _target_width) {
                glDisable(GL_SCISSOR_TEST);
            } else {
                glEnable(GL_SCISSOR_TEST);
                glScissor(run.col_begin, run.row_begin, run.col_end - run.col_begin,
                          run.row_end - run.row_begin);
            }
            rows_begin = run.row_begin;
            rows_end = run.row_end;
            cols_begin = run.col_begin;
            cols_end = run.col_end;
        }
        // `blending == run.opaque` is true exactly when the current state is the wrong one for
        // this run. The first run sets it regardless, because the blend switch may be left either
        // way by an earlier frame or by presenting.
        if (!have_blending || blending == run.opaque) {
            blending = !run.opaque;
            if (blending) {
                glEnable(GL_BLEND);
            } else {
                glDisable(GL_BLEND);
            }
            have_blending = true;
        }
        if (run.texture != bound_texture) {
            glBindTexture(GL_TEXTURE_2D, run.texture);
            bound_texture = run.texture;
        }
        const bool flash = run.material.flash_amount > 0.0f;
        const uint32_t program = flash ? _program : _plain_program;
        if (program != bound_program) {
            glUseProgram(program);
            bound_program = program;
        }
        // Must follow glUseProgram, as the uniforms go to the program in use. They stay with
        // _program while plain runs are drawn in between, so a later flash run with the same
        // material needn't send them again.
        if (flash && (!have_material || !(run.material == material))) {
            const Color& f = run.material.flash_color;
            glUniform4f(_u_flash_color, f.r, f.g, f.b, f.a);
            glUniform1f(_u_flash_amount, run.material.flash_amount);
            material = run.material;
            have_material = true;
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++_stats.draw_calls;
        if (blending) ++_stats.blended_draw_calls;
    }
    // The scissor test also limits clears and blits, so left on it would cut the next frame's
    // clear, the window's bars and the presented picture.
    glDisable(GL_SCISSOR_TEST);
}

// Describes DrawVertex to GL. The pointers are byte offsets into the buffer bound at the time, so
// _buffer must be bound to GL_ARRAY_BUFFER before this is called.
void GlRenderer::_bind_attributes() {
    const auto stride = static_cast<GLsizei>(sizeof(DrawVertex));
    glEnableVertexAttribArray(static_cast<GLuint>(_a_position));
    glVertexAttribPointer(static_cast<GLuint>(_a_position), 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(DrawVertex, position)));
    glEnableVertexAttribArray(static_cast<GLuint>(_a_uv));
    glVertexAttribPointer(static_cast<GLuint>(_a_uv), 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(DrawVertex, uv)));
    glEnableVertexAttribArray(static_cast<GLuint>(_a_color));
    glVertexAttribPointer(static_cast<GLuint>(_a_color), 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(DrawVertex, color)));
}

void GlRenderer::_set_projection(float scale_x, float scale_y, float offset_x, float offset_y) {
    glUniform4f(_u_projection, scale_x, scale_y, offset_x, offset_y);
}

// Shows the last rendered picture in the layout's rectangle. It does nothing until a frame exists,
// and can be called again for the same frame, since the picture is only read.
void GlRenderer::present_to_window(const ViewLayout& layout, int window_width, int window_height) {
    if (!is_ready() || !_has_frame || window_width <= 0 || window_height <= 0) return;
    _note_target(true);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window_width, window_height);
    // The picture is opaque: only the bars beside it need clearing, and a window it fills
    // needs none (a software rasteriser pays for a clear on every pixel).
    const bool bars = layout.dest_x > 0 || layout.dest_y > 0 ||
                      layout.dest_x + layout.dest_width < window_width ||
                      layout.dest_y + layout.dest_height < window_height;
    if (bars) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (_blit_framebuffer != nullptr && _present_by_blit(layout, window_height)) return;
    _present_by_quad(layout, window_width, window_height);
}

// Copies the picture to the window, scaled to the layout's rectangle. Returns false when GL
// reports an error, and the caller then draws the quad in the same frame.
bool GlRenderer::_present_by_blit(const ViewLayout& layout, int window_height) {
    // Errors left from earlier calls must not be taken for the blit's.
    for (int i = 0; i < MAX_STALE_ERRORS && glGetError() != GL_NO_ERROR; ++i) {
    }
    glBindFramebuffer(READ_FRAMEBUFFER, _framebuffer);
    glBindFramebuffer(DRAW_FRAMEBUFFER, 0);
    // The picture's row 0 is the view's top row; the window's top row is its highest.
    const int top = window_height - layout.dest_y;
    // The destination's first y is larger than its second, which makes the blit flip the rows. In
    // a window 720 high with dest_y 60 and dest_height 600, row 0 goes to y = 660 and the last row
    // ends at y = 60.
    _blit_framebuffer(0, 0, _target_width, _target_height, layout.dest_x, top,
                      layout.dest_x + layout.dest_width, top - layout.dest_height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (glGetError() == GL_NO_ERROR) return true;
    Log::warning("GlRenderer: the driver cannot blit the frame to the window; drawing it instead");
    // Forgetting the function sends later frames straight to the quad, without another failed try
    // or another warning.
    _blit_framebuffer = nullptr;
    return false;
}

void GlRenderer::_present_by_quad(const ViewLayout& layout, int window_width, int window_height) {
    // The picture must replace what is in the window, and the last run may have left blending on.
    glDisable(GL_BLEND);
    glUseProgram(_plain_program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _target_texture);
    // Window pixels, y down: the window's top is at +1.
    glUniform4f(_u_plain_projection, 2.0f / static_cast<float>(window_width),
                -2.0f / static_cast<float>(window_height), -1.0f, 1.0f);
    const float x0 = static_cast<float>(layout.dest_x);
    const float y0 = static_cast<float>(layout.dest_y);
    const float x1 = x0 + static_cast<float>(layout.dest_width);
    const float y1 = y0 + static_cast<float>(layout.dest_height);
    const Color white;
    // Two triangles in window pixels. Texture v = 0 is the picture's row 0, the view's top, and
    // goes to the upper edge y0. The plain shader multiplies by the vertex colour, so that has to
    // be 1 in all channels for the picture to come through unchanged.
    const DrawVertex quad[6] = {{{x0, y0}, {0, 0}, white}, {{x1, y0}, {1, 0}, white},
                                {{x1, y1}, {1, 1}, white}, {{x0, y0}, {0, 0}, white},
                                {{x1, y1}, {1, 1}, white}, {{x0, y1}, {0, 1}, white}};
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STREAM_DRAW);
    _bind_attributes();
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

// Reads the offscreen picture at the view's size, whatever the window shows. `out` is written only
// on success.
bool GlRenderer::read_back(Image& out) const {
    if (!_has_frame) return false;
    Image picture(_target_width, _target_height);
    if (picture.is_empty()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL_RGBA with unsigned bytes is the combination ES accepts for such a framebuffer in any
    // case, so the result is in RGBA order even when the picture is stored as BGRA.
    glReadPixels(0, 0, _target_width, _target_height, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.pixel_data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (glGetError() != GL_NO_ERROR) {
        Log::error("GlRenderer: cannot read the frame back");
        return false;
    }
    out = std::move(picture);
    return true;
}

// Reads the window itself, bars and scaling included, so it has to run after presenting and before
// the buffers are swapped; a swap may leave the back buffer's contents undefined. `out` is written
// only on success.
bool GlRenderer::read_window_back(int window_width, int window_height, Image& out) const {
    if (!is_ready() || window_width <= 0 || window_height <= 0) return false;
    Image picture(window_width, window_height);
    if (picture.is_empty()) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, window_width, window_height, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.pixel_data());
    if (glGetError() != GL_NO_ERROR) {
        Log::error("GlRenderer: cannot read the window back");
        return false;
    }
    picture.flip_y();  // GL's rows run bottom to top
    out = std::move(picture);
    return true;
}

}  // namespace tarvik
