// MachineWreckFrames: the "death_<type>" animations that machines share, made from a picture
// of the machine and of its wreck: a white-hot flash, the body scorched, then the wreck, which
// the last frame holds.
#pragma once

#include <vector>

#include "engine/render/image.h"

namespace tarvik {

class MachineWreckFrames {
public:
    static std::vector<Image> blown_apart(const Image& whole, const Image& wreck);
    /// The body glowing and blackening under flames before it is a wreck.
    static std::vector<Image> burnt_out(const Image& whole, const Image& wreck);
};

}  // namespace tarvik
