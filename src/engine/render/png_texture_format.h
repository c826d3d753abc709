// PngTextureFormat: lets the resource loader read ".png" files as Textures.
#pragma once

#include "engine/resource/resource_format_loader.h"

namespace tarvik {

class PngTextureFormat : public ResourceFormatLoader {
public:
    std::vector<std::string> extensions() const override { return {".png"}; }
    std::shared_ptr<Resource> load(const std::string& path,
                                   const std::filesystem::path& file) override;
};

}  // namespace tarvik
