// The audio module's part of the engine's start-up: its node and stream classes become
// creatable by name, and the resource loader learns to read ".ogg" and ".wav" files.
#pragma once

namespace tarvik {

/// Safe to call more than once.
void register_audio_classes();

}  // namespace tarvik
