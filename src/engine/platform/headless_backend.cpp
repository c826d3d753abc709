#include "engine/platform/headless_backend.h"

#include "engine/input/input.h"
#include "engine/platform/platform.h"

namespace tarvik {

bool HeadlessBackend::open(const DisplayOptions& /*options*/, Input& input) {
    _input = &input;
    input.set_touchscreen_available(false);
    input.set_vibration_handler(nullptr);
    return true;
}

void HeadlessBackend::close() {
    _input = nullptr;
}

std::string HeadlessBackend::system_locale() const {
    return Platform::system_locale();
}

}  // namespace tarvik
