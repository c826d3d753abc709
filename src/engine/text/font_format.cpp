#include "engine/text/font_format.h"

#include "engine/core/log.h"
#include "engine/core/string_hash.h"
#include "engine/resource/resource_loader.h"
#include "engine/text/font.h"

namespace tarvik {

std::shared_ptr<Resource> FontFormat::load(const std::string& path,
                                           const std::filesystem::path& file) {
    std::string bytes;
    if (!ResourceLoader::read_file(file, bytes, "FontFormat")) return nullptr;
    auto font = std::make_shared<Font>();
    std::string reason;
    // Copied as one block (the text stays for the refusal's hash): an element-wise copy from
    // the string's iterators took longer than checking the whole font.
    const auto* start = reinterpret_cast<const uint8_t*>(bytes.data());
    if (font->load_from_memory(std::vector<uint8_t>(start, start + bytes.size()), path, &reason)) {
        _refused.erase(file.string());
        return font;
    }
    const Refusal refusal{fnv1a_64(bytes), reason};
    const auto [told, first] = _refused.try_emplace(file.string(), refusal);
    if (first || told->second != refusal) {
        told->second = refusal;
        Log::error("Font: %s is not a usable font (%s)", path.c_str(), reason.c_str());
    }
    return nullptr;
}

void FontFormat::install() {
    static const bool installed = [] {
        ResourceLoader::add_format(std::make_unique<FontFormat>());
        return true;
    }();
    (void)installed;
}

}  // namespace tarvik
