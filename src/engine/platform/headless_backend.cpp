#include "engine/platform/headless_backend.h"

#include "engine/platform/platform.h"

namespace tarvik {

// Offering nothing, it leaves the input as a fresh one is (no touchscreen, no vibration), so
// the platform layer needs nothing of the input module.
bool HeadlessBackend::open(const DisplayOptions& /*options*/, Input& /*input*/) {
    _open = true;
    return true;
}

void HeadlessBackend::close() {
    _open = false;
}

std::string HeadlessBackend::system_locale() const {
    return Platform::system_locale();
}

}  // namespace tarvik
