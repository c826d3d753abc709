// The classes of engine/audio that other headers name only by pointer or reference, declared
// once here instead of in each of them.
#pragma once

namespace tarvik {

class AudioStream;

}  // namespace tarvik
