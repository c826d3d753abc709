// GlTextureCache: the GPU copies of textures. A texture is uploaded the first time it is drawn
// and again after its pixels change; its GL name is kept on the Texture itself (with this
// cache's generation, so a handle left over from an earlier context is never trusted), and
// the GL copy is deleted at the next frame after the Texture goes away.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/render_fwd.h"

namespace tarvik {

class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    /// With the GL context current: makes the white texel and starts a new generation.
    bool init();
    /// Deletes every GL texture made here (the context must still be current).
    void shutdown();

    /// The GL name to draw `texture` with (the white texel for null), uploading it when its
    /// pixels are new; 0 when it cannot be drawn (empty, or larger than the GPU allows).
    uint32_t gl_name(const Texture* texture);
    /// Deletes the GL copies of textures destroyed since the last call.
    void collect_released();

    /// Uploads since the start (for tests and statistics).
    uint64_t upload_count() const { return _uploads; }
    size_t resident_count() const { return _owned.size(); }

private:
    uint32_t _upload(const Texture& texture, uint32_t existing_name);

    uint32_t _generation = 0;
    uint32_t _white = 0;
    int _max_size = 0;
    std::vector<uint32_t> _owned;
    uint64_t _uploads = 0;
    bool _active = false;
};

}  // namespace tarvik
