// Texture: a picture that drawables draw, shared through the resource cache ("assets/x" loads
// "assets/x.png"). It keeps its pixels on the CPU, so sizes and frames work headless; the GPU
// backend uploads them on first use and keeps its handle here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/render/image.h"
#include "engine/resource/resource.h"

namespace tarvik {

class Texture : public Resource {
    TARVIK_CLASS(Texture, Resource)

public:
    /// Called with a backend handle when a texture that has one is destroyed, so the backend
    /// can free the GPU copy. The GPU backend installs it; headless there is none.
    using ReleaseHook = void (*)(uint64_t backend_handle);

    Texture() = default;
    explicit Texture(Image image);
    ~Texture() override;
    static void bind(ClassBuilder<Texture>& b);

    /// A texture made in code (a gradient, a generated atlas); it has no resource path.
    static std::shared_ptr<Texture> from_image(Image image);
    /// The texture at a resource path through the cache; null for "" (no texture) and, with
    /// an error line, for a path that does not hold one.
    static std::shared_ptr<Texture> load(std::string_view path);

    int width() const { return _image.width(); }
    int height() const { return _image.height(); }
    Vector2 size() const { return _image.size(); }
    const Image& image() const { return _image; }
    /// Replaces the pixels; the backend uploads them again before the next draw.
    void set_image(Image image);
    /// Grows each time the pixels change (starts at 1).
    uint64_t revision() const { return _revision; }
    /// What a row of pixels holds, across the whole width.
    enum class RowAlpha : uint8_t { EMPTY, MIXED, OPAQUE };

    /// Whether every pixel has full alpha, so that whatever draws the texture (or any part of
    /// it) hides what lies below. Found once per revision of the pixels, when first asked.
    bool is_opaque() const;
    /// Each row, top to bottom: no pixel with any alpha (EMPTY), all at full alpha (OPAQUE), or
    /// some of each. Found with is_opaque().
    const std::vector<RowAlpha>& row_alpha() const;
    /// Texel rows in bands of INK_BAND_ROWS, top to bottom: for band b and column x,
    /// `column_ink()[b * width() + x]` is 1 when some texel of that column in the band has any
    /// alpha, else 0. Found with is_opaque().
    static constexpr int INK_BAND_ROWS = 16;
    const std::vector<uint8_t>& column_ink() const;

    /// The GPU backend's handle for this texture (0: not uploaded yet) and the revision it
    /// uploaded. Drawing code never looks at them.
    uint64_t backend_handle() const { return _backend_handle; }
    uint64_t backend_revision() const { return _backend_revision; }
    void set_backend_handle(uint64_t handle, uint64_t revision) const {
        _backend_handle = handle;
        _backend_revision = revision;
    }
    static void set_release_hook(ReleaseHook hook);

private:
    Image _image;
    uint64_t _revision = 1;
    void _find_opacity() const;

    mutable uint64_t _opacity_revision = 0;  ///< the revision `_opaque` was found for
    mutable bool _opaque = false;
    mutable std::vector<RowAlpha> _row_alpha;
    mutable std::vector<uint8_t> _column_ink;
    mutable uint64_t _backend_handle = 0;
    mutable uint64_t _backend_revision = 0;
};

}  // namespace tarvik
