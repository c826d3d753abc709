#include "engine/render/render_role.h"

#include <array>
#include <cstddef>
#include <typeinfo>

#include "engine/render/screen_layer.h"
#include "engine/render/transformable.h"

namespace tarvik::render_role {

namespace {

// Direct-mapped by the class's type_info: a program has a few dozen node classes, so entries
// rarely evict each other, and an evicted class is simply worked out again.
constexpr size_t SLOTS = 256;

struct Entry {
    const std::type_info* type = nullptr;
    uint8_t bits = 0;
};

uint8_t bits_by_cast(const Node* node) {
    uint8_t bits = 0;
    if (dynamic_cast<const Drawable*>(node)) bits |= DRAWABLE;
    if (dynamic_cast<const Transformable*>(node)) bits |= TRANSFORMABLE;
    if (dynamic_cast<const ScreenLayer*>(node)) bits |= SCREEN_LAYER;
    return bits;
}

}  // namespace

uint8_t of(const Node* node) {
    static std::array<Entry, SLOTS> entries{};
    const std::type_info* type = &typeid(*node);
    Entry& entry = entries[(reinterpret_cast<uintptr_t>(type) >> 4) % SLOTS];
    if (entry.type != type) entry = {type, bits_by_cast(node)};
    return entry.bits;
}

}  // namespace tarvik::render_role
