#include "engine/render/texture.h"

#include "engine/resource/resource_loader.h"

namespace tarvik {

namespace {
Texture::ReleaseHook g_release_hook = nullptr;
}

Texture::Texture(Image image) : _image(std::move(image)) {}

Texture::~Texture() {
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
    if (_opacity_revision != _revision) {
        _opaque = _image.is_opaque({0, 0, _image.width(), _image.height()});
        _opacity_revision = _revision;
    }
    return _opaque;
}

void Texture::set_release_hook(ReleaseHook hook) {
    g_release_hook = hook;
}

}  // namespace tarvik
