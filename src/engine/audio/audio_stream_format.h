// AudioStreamFormat: lets the resource loader read ".ogg" files as AudioStreamOgg and ".wav"
// files as AudioStreamWav ("assets/audio/sfx/explosion"). Where both exist the ogg file wins.
// mp3 is not read.
#pragma once

#include "engine/resource/resource_format_loader.h"

namespace tarvik {

class AudioStreamFormat : public ResourceFormatLoader {
public:
    std::vector<std::string> extensions() const override { return {".ogg", ".wav"}; }
    std::shared_ptr<Resource> load(const std::string& path,
                                   const std::filesystem::path& file) override;

    /// Adds the format to the resource loader the first time it is called.
    static void install();
};

}  // namespace tarvik
