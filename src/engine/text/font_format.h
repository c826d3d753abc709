// FontFormat: lets the resource loader read ".ttf" files as Fonts ("assets/fonts/dejavu_sans").
#pragma once

#include "engine/resource/resource_format_loader.h"

namespace tarvik {

class FontFormat : public ResourceFormatLoader {
public:
    std::vector<std::string> extensions() const override { return {".ttf"}; }
    std::shared_ptr<Resource> load(const std::string& path,
                                   const std::filesystem::path& file) override;

    /// Adds the format to the resource loader the first time it is called.
    static void install();
};

}  // namespace tarvik
