#include "engine/render/draw_collector.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "engine/object/class_db.h"
#include "engine/render/drawable.h"
#include "engine/render/material.h"
#include "engine/render/parallax_layer.h"
#include "engine/render/screen_layer.h"
#include "engine/scene/node.h"

namespace tarvik {

namespace {

// (layer, z) as one unsigned key that sorts like the signed pair.
uint64_t sort_key(int layer, int z) {
    const auto biased = [](int v) { return static_cast<uint32_t>(v) ^ 0x80000000u; };
    return (uint64_t{biased(layer)} << 32) | biased(z);
}

Transform2D translation(Vector2 offset) {
    return {{1.0f, 0.0f}, {0.0f, 1.0f}, offset};
}

// A busy frame's vertices run to megabytes, written and copied every frame: on huge pages
// (where the system offers them) they cost far fewer address translations.
constexpr size_t HUGE_PAGE = size_t{2} << 20;

// Buffers below a huge page gain nothing; `advised` lists the buffers already moved.
void reserve_vertices(std::vector<DrawVertex>& vertices, size_t count,
                      std::vector<const DrawVertex*>& advised) {
    const bool moved = std::find(advised.begin(), advised.end(), vertices.data()) != advised.end();
    if (vertices.capacity() >= count && (moved || count * sizeof(DrawVertex) < HUGE_PAGE)) return;
    const size_t wanted = std::max(count + count / 4, vertices.capacity() * 2);
    std::vector<DrawVertex> fresh;
    fresh.reserve(wanted);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Before the first write, so the pages are made huge from the start; a hint only.
    const auto begin = reinterpret_cast<uintptr_t>(fresh.data());
    const uintptr_t first = (begin + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
    const uintptr_t last = (begin + wanted * sizeof(DrawVertex)) & ~(HUGE_PAGE - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
    fresh.assign(vertices.begin(), vertices.end());
    vertices.swap(fresh);
    std::erase(advised, fresh.data());
    advised.push_back(vertices.data());
}

// A drawable's state lies all over its few hundred bytes (the node, the drawable, the transform
// and what it draws); asking for all of them at once costs one wait for memory, not several.
constexpr size_t PREFETCHED_BYTES = 384;
constexpr size_t CACHE_LINE = 64;
// Siblings fetched ahead of the one being drawn: enough to cover memory's latency.
constexpr size_t PREFETCH_AHEAD = 3;
// Children of the next sibling fetched before the walk gets to it.
constexpr size_t PREFETCH_CHILDREN = 2;

void prefetch_node(const Node* node) {
    const auto* bytes = reinterpret_cast<const char*>(node);
    for (size_t offset = 0; offset < PREFETCHED_BYTES; offset += CACHE_LINE) {
        __builtin_prefetch(bytes + offset);
    }
}

}  // namespace

void DrawCollector::collect(Node* root, const Transform2D& world_transform, Vector2 view_origin,
                            DrawList& out) {
    _lay_out_buckets(out);
    _world = world_transform;
    _view_origin = view_origin;
    _next_order = 0;
    if (root != nullptr) {
        State world;
        world.view = world_transform;
        _walk(root, world);
    }
    _assemble(out);
}

void DrawCollector::Bucket::grow(uint32_t count) {
    const size_t needed = size_t{vertex_count} + count;
    if (!spilled) {
        own.assign(vertices, vertices + vertex_count);
        spilled = true;
    }
    if (own.size() < needed) own.resize(std::max(needed, own.size() * 2));
    vertices = own.data();
    vertex_room = static_cast<uint32_t>(own.size());
}

void DrawCollector::_lay_out_buckets(DrawList& out) {
    std::erase_if(_buckets, [](const Bucket& b) { return b.commands.empty(); });
    size_t total = 0;
    for (const Bucket& b : _buckets) total += b.vertex_count;
    reserve_vertices(out.vertices, total, _huge_buffers);
    // A frame like the last one fills the list exactly, so it is already this long.
    out.vertices.resize(total);
    out.commands.clear();
    uint32_t offset = 0;
    for (Bucket& b : _buckets) {
        b.commands.clear();
        b.offset = offset;
        b.vertices = out.vertices.data() + offset;
        b.vertex_room = b.vertex_count;
        offset += b.vertex_count;
        b.vertex_count = 0;
        // A buffer of its own is kept while the pair keeps outgrowing its stretch, and given
        // back once a frame fitted.
        if (!b.spilled && b.own.capacity() > 0) b.own = std::vector<DrawVertex>();
        b.spilled = false;
    }
    _have_current = false;
}

DrawCollector::Bucket& DrawCollector::_bucket_for(int layer, int z) {
    const uint64_t key = sort_key(layer, z);
    // Siblings mostly share a pair: the last bucket is the likely one.
    if (_have_current && _buckets[_current_bucket].key == key) return _buckets[_current_bucket];
    const auto found = std::lower_bound(_buckets.begin(), _buckets.end(), key,
                                        [](const Bucket& b, uint64_t k) { return b.key < k; });
    _current_bucket = static_cast<size_t>(found - _buckets.begin());
    if (found == _buckets.end() || found->key != key) {
        // A pair the last frame did not draw has no stretch: its first call gives it a buffer.
        Bucket fresh;
        fresh.key = key;
        _buckets.insert(found, std::move(fresh));
    }
    _have_current = true;
    return _buckets[_current_bucket];
}

DrawCollector::Kind DrawCollector::_kind_of(const Node* node) {
    const ClassInfo* info = &node->class_info();
    if (info == _last_class) return _last_kind;
    Kind kind = Kind::PLAIN;
    const auto known = std::find_if(_kinds.begin(), _kinds.end(),
                                    [info](const auto& entry) { return entry.first == info; });
    if (known != _kinds.end()) {
        kind = known->second;
    } else {
        if (dynamic_cast<const ParallaxLayer*>(node) != nullptr) {
            kind = Kind::PARALLAX_LAYER;
        } else if (dynamic_cast<const Drawable*>(node) != nullptr) {
            kind = Kind::DRAWABLE;
        } else if (dynamic_cast<const ScreenLayer*>(node) != nullptr) {
            kind = Kind::SCREEN_LAYER;
        }
        _kinds.emplace_back(info, kind);
    }
    _last_class = info;
    _last_kind = kind;
    return kind;
}

void DrawCollector::_walk(Node* node, const State& state) {
    const Kind kind = _kind_of(node);
    if (kind == Kind::DRAWABLE || kind == Kind::PARALLAX_LAYER) {
        auto* d = static_cast<Drawable*>(node);
        State s = state;
        s.hidden = state.hidden || !d->is_visible();
        s.modulate = state.modulate * d->modulate();
        const int z = d->z_as_relative() ? state.z + d->z_index() : d->z_index();
        s.z = std::clamp(z, Drawable::Z_MIN, Drawable::Z_MAX);
        if (d->material()) {
            s.material = d->material().get();
        } else if (!d->use_parent_material()) {
            s.material = nullptr;
        }
        if (!s.hidden) {
            Canvas canvas(_bucket_for(s.layer, s.z), s.view * d->draw_transform(),
                          s.modulate * d->self_modulate(), s.layer, s.z, _next_order++,
                          s.material ? s.material->params() : FlashMaterial{});
            canvas.set_continues_earlier_nodes(_merge);
            d->_draw(canvas);
        }
        if (kind == Kind::DRAWABLE || s.hidden) {
            _walk_children(node, s);
            return;
        }
        // Each copy of a repeating band walks the band's subtree again under its own view.
        std::vector<Transform2D> copies;
        static_cast<ParallaxLayer*>(d)->copy_transforms(_view_origin, copies);
        for (const Transform2D& view : copies) {
            s.view = view;
            _walk_children(node, s);
        }
        return;
    }
    if (kind == Kind::SCREEN_LAYER) {
        auto* layer = static_cast<ScreenLayer*>(node);
        // Nothing is inherited across a screen layer: it starts afresh in its own layer.
        State s;
        s.layer = layer->layer;
        s.view = layer->follow_viewport ? translation(layer->offset) * _world
                                        : translation(layer->offset);
        s.hidden = !layer->visible;
        _walk_children(node, s);
        return;
    }
    _walk_children(node, state);
}

void DrawCollector::_walk_children(Node* node, const State& state) {
    // By index: a `_draw` that adds a node must not invalidate the walk. Nodes lie apart on the
    // heap, and a large tree is walked from memory rather than from cache, so what the walk
    // needs is asked for ahead, in stages that each read only what a step before fetched: a
    // sibling further on, the list of children of a nearer one, and the first children of the
    // next one, which its own walk reaches at once.
    for (size_t k = 0; k < PREFETCH_AHEAD && k < node->child_count(); ++k) {
        prefetch_node(node->child(k));
    }
    for (size_t i = 0; i < node->child_count(); ++i) {
        const size_t count = node->child_count();
        if (i + PREFETCH_AHEAD < count) prefetch_node(node->child(i + PREFETCH_AHEAD));
        if (i + 2 < count) __builtin_prefetch(node->child(i + 2)->children().data());
        if (i + 1 < count) {
            const Node* next = node->child(i + 1);
            for (size_t k = 0; k < PREFETCH_CHILDREN && k < next->child_count(); ++k) {
                prefetch_node(next->child(k));
            }
        }
        _walk(node->child(i), state);
    }
}

void DrawCollector::_assemble(DrawList& out) {
    static_assert(std::is_trivially_copyable_v<DrawVertex>);
    _final_offsets.resize(_buckets.size());
    size_t total = 0;
    for (size_t i = 0; i < _buckets.size(); ++i) {
        _final_offsets[i] = static_cast<uint32_t>(total);
        total += _buckets[i].vertex_count;
    }
    if (out.vertices.size() < total) out.vertices.resize(total);
    DrawVertex* data = out.vertices.data();
    // Buckets that drew as much as the last frame stay where they were written. The others
    // close up: those moving left go first, in order, then those moving right and those in a
    // buffer of their own, from the end, so that nothing is overwritten before it has moved.
    for (size_t i = 0; i < _buckets.size(); ++i) {
        const Bucket& b = _buckets[i];
        if (!b.spilled && _final_offsets[i] < b.offset) {
            std::memmove(data + _final_offsets[i], data + b.offset,
                         b.vertex_count * sizeof(DrawVertex));
        }
    }
    for (size_t i = _buckets.size(); i-- > 0;) {
        const Bucket& b = _buckets[i];
        if (b.spilled) {
            std::memcpy(data + _final_offsets[i], b.own.data(),
                        b.vertex_count * sizeof(DrawVertex));
        } else if (_final_offsets[i] > b.offset) {
            std::memmove(data + _final_offsets[i], data + b.offset,
                         b.vertex_count * sizeof(DrawVertex));
        }
    }
    out.vertices.resize(total);
    for (size_t i = 0; i < _buckets.size(); ++i) {
        _append_commands(_buckets[i].commands, _final_offsets[i], out);
    }
}

void DrawCollector::_append_commands(const std::vector<DrawCommand>& in, uint32_t base,
                                     DrawList& out) const {
    for (const DrawCommand& c : in) {
        if (c.vertex_count == 0) continue;
        const uint32_t first = base + c.first_vertex;
        DrawCommand* last = out.commands.empty() ? nullptr : &out.commands.back();
        if (_merge && last != nullptr && last->texture == c.texture &&
            last->material == c.material && last->opaque == c.opaque &&
            last->first_vertex + last->vertex_count == first) {
            last->vertex_count += c.vertex_count;
            continue;
        }
        DrawCommand copy = c;
        copy.first_vertex = first;
        out.commands.push_back(copy);
    }
}

}  // namespace tarvik
