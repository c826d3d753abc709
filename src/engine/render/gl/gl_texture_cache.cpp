/*
 * Hands out GL texture names for drawing, and uploads pixels when a texture has no current copy.
 * The name travels on the Texture as a 64-bit handle tagged with a generation, beside the revision
 * that was uploaded, so a lookup needs no map. Destroyed textures reach a shared list through the
 * release hook, and collect_released() deletes their names later. init() must come before lookups,
 * and shutdown() needs the context still current.
 */
#include "engine/render/gl/gl_texture_cache.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace tarvik {

namespace {

// Texture destruction calls a plain hook without context, so the names wait here until the
// cache's next frame, when the GL context is current. Only one GL context draws at a time.
std::vector<uint64_t>& released_handles() {
    static std::vector<uint64_t> handles;
    return handles;
}

void remember_released(uint64_t handle) {
    released_handles().push_back(handle);
}

uint32_t next_generation() {
    static uint32_t generation = 0;
    return ++generation;
}

// Generation 2 and name 5 pack into 0x0000000200000005. Generations start at 1, so a handle with
// name 0 (a refused texture) still differs from 0, which means no handle.
uint64_t make_handle(uint32_t generation, uint32_t name) {
    return (uint64_t{generation} << 32) | name;
}
uint32_t handle_generation(uint64_t handle) {
    return static_cast<uint32_t>(handle >> 32);
}
uint32_t handle_name(uint64_t handle) {
    return static_cast<uint32_t>(handle & 0xffffffffu);
}

// The default minifying filter expects mipmaps, which are not made here, and GL ES 2 samples sides
// that are not powers of two only with clamped edges; otherwise the texture reads as black.
void set_pixel_art_parameters() {
    // Pixel art: no smoothing, and no bleeding across the edge of a region.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

// Makes no GL calls, so it needs no context; the GL names are freed by shutdown().
GlTextureCache::~GlTextureCache() {
    if (_active) Texture::set_release_hook(nullptr);
}

bool GlTextureCache::init() {
    _generation = next_generation();
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &_max_size);
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    set_pixel_art_parameters();
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    released_handles().clear();
    Texture::set_release_hook(&remember_released);
    // Set even when GL reports an error below, so shutdown() still frees the white texel.
    _active = true;
    return glGetError() == GL_NO_ERROR;
}

void GlTextureCache::shutdown() {
    if (!_active) return;
    Texture::set_release_hook(nullptr);
    released_handles().clear();
    if (!_owned.empty()) glDeleteTextures(static_cast<GLsizei>(_owned.size()), _owned.data());
    _owned.clear();
    if (_white) glDeleteTextures(1, &_white);
    _white = 0;
    _active = false;
}

void GlTextureCache::collect_released() {
    std::vector<uint64_t>& handles = released_handles();
    for (const uint64_t handle : handles) {
        // A number from another generation may by now name a live texture of this context, so it
        // must not be deleted.
        if (handle_generation(handle) != _generation) continue;
        const uint32_t name = handle_name(handle);
        auto it = std::find(_owned.begin(), _owned.end(), name);
        if (it == _owned.end()) continue;
        glDeleteTextures(1, &name);
        _owned.erase(it);
    }
    handles.clear();
}

uint32_t GlTextureCache::gl_name(const Texture* texture) {
    if (!texture) return _white;
    if (texture->width() == 0 || texture->height() == 0) return 0;
    const uint64_t handle = texture->backend_handle();
    // A handle from another generation counts as no handle: the texture gets a fresh name instead
    // of overwriting whatever that number names here.
    const bool ours = handle != 0 && handle_generation(handle) == _generation;
    if (ours && texture->backend_revision() == texture->revision()) return handle_name(handle);
    return _upload(*texture, ours ? handle_name(handle) : 0);
}

uint32_t GlTextureCache::_upload(const Texture& texture, uint32_t existing_name) {
    if (texture.width() > _max_size || texture.height() > _max_size) {
        Log::error("GlTextureCache: texture of %dx%d is larger than the GPU's %d", texture.width(),
                   texture.height(), _max_size);
        // Remember the refusal so the error is not logged every frame.
        texture.set_backend_handle(make_handle(_generation, 0), texture.revision());
        return 0;
    }
    uint32_t name = existing_name;
    // A changed texture keeps its name; glTexImage2D replaces the storage, so its size may change
    // too.
    if (name == 0) {
        glGenTextures(1, &name);
        _owned.push_back(name);
    }
    glBindTexture(GL_TEXTURE_2D, name);
    set_pixel_art_parameters();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const Image& image = texture.image();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width(), image.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.data().data());
    texture.set_backend_handle(make_handle(_generation, name), texture.revision());
    ++_uploads;
    return name;
}

}  // namespace tarvik
