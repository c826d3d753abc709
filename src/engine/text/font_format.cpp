#include "engine/text/font_format.h"

#include "engine/resource/resource_loader.h"
#include "engine/text/font.h"

namespace tarvik {

std::shared_ptr<Resource> FontFormat::load(const std::string& path,
                                           const std::filesystem::path& file) {
    std::string bytes;
    if (!ResourceLoader::read_file(file, bytes, "FontFormat")) return nullptr;
    auto font = std::make_shared<Font>();
    if (!font->load_from_memory(std::vector<uint8_t>(bytes.begin(), bytes.end()), path)) {
        return nullptr;
    }
    return font;
}

void FontFormat::install() {
    static const bool installed = [] {
        ResourceLoader::add_format(std::make_unique<FontFormat>());
        return true;
    }();
    (void)installed;
}

}  // namespace tarvik
