// ResourceFormatLoader: turns one kind of packaged file into a Resource. The loader asks each
// registered format in turn whether a file with one of its extensions exists for a path, so
// textures, sounds and fonts plug in beside the built-in JSON scenes and records.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/resource/resource_fwd.h"

namespace tarvik {

class ResourceFormatLoader {
public:
    virtual ~ResourceFormatLoader() = default;

    /// File extensions this format reads, with the dot (".png"), in order of preference.
    virtual std::vector<std::string> extensions() const = 0;
    /// Reads `file`, the file found for the resource path `path`. Returns null after logging
    /// one error line when the file is unusable. The loader sets the resource's path.
    virtual std::shared_ptr<Resource> load(const std::string& path,
                                           const std::filesystem::path& file) = 0;
};

}  // namespace tarvik
