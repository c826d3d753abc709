// FontFormat: lets the resource loader read ".ttf" files as Fonts ("assets/fonts/dejavu_sans").
// A damaged file is reported once, however many owners (the default theme, a theme file) ask
// for it; the loader does not keep failures, so each asks anew.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/resource/resource_format_loader.h"

namespace tarvik {

class FontFormat : public ResourceFormatLoader {
public:
    std::vector<std::string> extensions() const override { return {".ttf"}; }
    std::shared_ptr<Resource> load(const std::string& path,
                                   const std::filesystem::path& file) override;

    /// Adds the format to the resource loader the first time it is called.
    static void install();

private:
    struct Refusal {
        uint64_t bytes_hash = 0;
        std::string reason;
        bool operator==(const Refusal&) const = default;
    };
    /// The last refusal told for each file; changed bytes are told again.
    std::map<std::string, Refusal> _refused;
};

}  // namespace tarvik
