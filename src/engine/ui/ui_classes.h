// The UI module's part of the engine's start-up: its controls become creatable by name, and
// the resource loader learns to read ".theme" files.
#pragma once

namespace tarvik {

/// Safe to call more than once.
void register_ui_classes();

}  // namespace tarvik
