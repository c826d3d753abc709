/*
 * Owns an image in memory together with a backend handle, and works out on demand which parts of
 * the image are transparent. set_image raises _revision; the opacity getters compare it with
 * _opacity_revision and rescan the pixels only when the two differ. One release hook serves all
 * textures.
 */
#include "engine/render/texture.h"

#include <algorithm>

#include "engine/resource/resource_loader.h"

namespace tarvik {

namespace {
Texture::ReleaseHook g_release_hook = nullptr;
}

Texture::Texture(Image image) : _image(std::move(image)) {}

Texture::~Texture() {
    // A handle of 0 means there is nothing to release. The hook is read at destruction, so the one
    // installed at that moment is called.
    if (_backend_handle != 0 && g_release_hook != nullptr) g_release_hook(_backend_handle);
}

void Texture::bind(ClassBuilder<Texture>& b) {
    b.read_only("width", &Texture::width).read_only("height", &Texture::height);
}

std::shared_ptr<Texture> Texture::from_image(Image image) {
    return std::make_shared<Texture>(std::move(image));
}

std::shared_ptr<Texture> Texture::load(std::string_view path) {
    if (path.empty()) return nullptr;
    return ResourceLoader::load_as<Texture>(path);
}

void Texture::set_image(Image image) {
    _image = std::move(image);
    ++_revision;
}

bool Texture::is_opaque() const {
    if (_opacity_revision != _revision) _find_opacity();
    return _opaque;
}

const std::vector<Texture::RowAlpha>& Texture::row_alpha() const {
    if (_opacity_revision != _revision) _find_opacity();
    return _row_alpha;
}

const std::vector<uint8_t>& Texture::column_ink() const {
    if (_opacity_revision != _revision) _find_opacity();
    return _column_ink;
}

// Fills all three opacity results in one pass over the pixels. _column_ink holds one row of `w`
// flags per band of INK_BAND_ROWS rows, and a flag is 1 if any pixel of that column within the
// band has nonzero alpha. The band count rounds up so that a shorter last band has its own flags.
void Texture::_find_opacity() const {
    const int w = _image.width(), h = _image.height();
    _row_alpha.assign(static_cast<size_t>(h), RowAlpha::MIXED);
    const size_t bands = static_cast<size_t>((h + INK_BAND_ROWS - 1) / INK_BAND_ROWS);
    _column_ink.assign(bands * static_cast<size_t>(w), 0);
    const uint8_t* p = _image.data().data();
    for (int y = 0; y < h; ++y) {
        bool any = false, all = true;
        uint8_t* ink = _column_ink.data() + static_cast<size_t>(y / INK_BAND_ROWS) * w;
        for (int x = 0; x < w; ++x, p += Image::CHANNELS) {
            any = any || p[3] != 0;
            all = all && p[3] == 255;
            ink[x] |= p[3] != 0 ? 1 : 0;
        }
        _row_alpha[static_cast<size_t>(y)] =
            all ? RowAlpha::OPAQUE : (any ? RowAlpha::MIXED : RowAlpha::EMPTY);
    }
    // The size tests are needed because all_of is true for an empty range, and a row of width 0 is
    // marked OPAQUE; without them an empty image would count as opaque.
    _opaque = w > 0 && h > 0 && std::all_of(_row_alpha.begin(), _row_alpha.end(), [](RowAlpha r) {
                  return r == RowAlpha::OPAQUE;
              });
    _opacity_revision = _revision;
}

void Texture::set_release_hook(ReleaseHook hook) {
    g_release_hook = hook;
}

}  // namespace tarvik
