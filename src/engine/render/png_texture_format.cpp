/*
 * Turns a PNG file into a Texture in three steps: read the bytes, decode them into an Image, hand
 * that over to the Texture. A failed read or decode returns null.
 */
#include "engine/render/png_texture_format.h"

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/resource/resource_loader.h"

namespace tarvik {

std::shared_ptr<Resource> PngTextureFormat::load(const std::string& path,
                                                 const std::filesystem::path& file) {
    std::string bytes;
    if (!ResourceLoader::read_file(file, bytes, "PngTextureFormat")) return nullptr;
    Image image;
    std::string error;
    // The view borrows `bytes` without copying, so the string must outlive the decode.
    const std::span<const uint8_t> view(reinterpret_cast<const uint8_t*>(bytes.data()),
                                        bytes.size());
    if (!image.load_png_from_memory(view, &error)) {
        Log::error("PngTextureFormat: cannot decode %s (%s)", path.c_str(), error.c_str());
        return nullptr;
    }
    return Texture::from_image(std::move(image));
}

}  // namespace tarvik
