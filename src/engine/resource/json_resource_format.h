// JsonResourceFormat: the built-in format for ".json" files. A file with a "type" is a data
// record; one with "nodes" is a scene.
#pragma once

#include "engine/resource/resource_format_loader.h"

namespace tarvik {

class JsonResourceFormat : public ResourceFormatLoader {
public:
    std::vector<std::string> extensions() const override { return {".json"}; }
    std::shared_ptr<Resource> load(const std::string& path,
                                   const std::filesystem::path& file) override;
};

}  // namespace tarvik
