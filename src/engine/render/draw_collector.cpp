#include "engine/render/draw_collector.h"

#include <algorithm>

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
constexpr size_t PREFETCH_AHEAD = 2;

void prefetch_node(const Node* node) {
    const auto* bytes = reinterpret_cast<const char*>(node);
    for (size_t offset = 0; offset < PREFETCHED_BYTES; offset += CACHE_LINE) {
        __builtin_prefetch(bytes + offset);
    }
}

}  // namespace

void DrawCollector::collect(Node* root, const Transform2D& world_transform, Vector2 view_origin,
                            DrawList& out) {
    _reuse_buckets();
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

void DrawCollector::_reuse_buckets() {
    std::erase_if(_buckets, [this](const Bucket& b) {
        if (!b.list.commands.empty()) return false;
        std::erase(_huge_buffers, b.list.vertices.data());
        return true;
    });
    for (Bucket& b : _buckets) {
        // Room for as many vertices as the last frame had, so they are written in place.
        b.list.clear();
        reserve_vertices(b.list.vertices, b.last_vertex_count, _huge_buffers);
    }
    _have_current = false;
}

DrawList& DrawCollector::_list_for(int layer, int z) {
    const uint64_t key = sort_key(layer, z);
    // Siblings mostly share a pair: the last bucket is the likely one.
    if (_have_current && _buckets[_current_bucket].key == key) {
        return _buckets[_current_bucket].list;
    }
    const auto found = std::find_if(_buckets.begin(), _buckets.end(),
                                    [key](const Bucket& b) { return b.key == key; });
    if (found != _buckets.end()) {
        _current_bucket = static_cast<size_t>(found - _buckets.begin());
    } else {
        _current_bucket = _buckets.size();
        _buckets.push_back({key, {}, 0});
    }
    _have_current = true;
    return _buckets[_current_bucket].list;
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
            Canvas canvas(_list_for(s.layer, s.z), s.view * d->draw_transform(),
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
    // By index: a `_draw` that adds a node must not invalidate the walk. The next sibling is
    // fetched while this one is drawn: nodes lie apart on the heap, and a large tree is walked
    // from memory rather than from cache.
    for (size_t i = 0; i < node->child_count(); ++i) {
        if (i == 0) {
            for (size_t k = 0; k < PREFETCH_AHEAD && k < node->child_count(); ++k) {
                prefetch_node(node->child(k));
            }
        }
        if (i + PREFETCH_AHEAD < node->child_count())
            prefetch_node(node->child(i + PREFETCH_AHEAD));
        _walk(node->child(i), state);
    }
}

void DrawCollector::_assemble(DrawList& out) {
    out.commands.clear();
    out.vertices.clear();
    _bucket_order.clear();
    size_t total = 0;
    for (uint32_t i = 0; i < _buckets.size(); ++i) {
        Bucket& b = _buckets[i];
        b.last_vertex_count = b.list.vertices.size();
        if (b.list.commands.empty()) continue;
        _bucket_order.push_back(i);
        total += b.list.vertices.size();
    }
    if (_bucket_order.empty()) return;
    std::sort(_bucket_order.begin(), _bucket_order.end(),
              [this](uint32_t a, uint32_t b) { return _buckets[a].key < _buckets[b].key; });
    // The first pair's vertices are taken over rather than copied. The two buffers trade places
    // every frame, so both grow to the frame's size and then stop reallocating.
    DrawList& first = _buckets[_bucket_order.front()].list;
    out.vertices.swap(first.vertices);
    reserve_vertices(out.vertices, total, _huge_buffers);
    _append_commands(first, 0, out);
    for (size_t i = 1; i < _bucket_order.size(); ++i) {
        const DrawList& in = _buckets[_bucket_order[i]].list;
        const auto base = static_cast<uint32_t>(out.vertices.size());
        out.vertices.insert(out.vertices.end(), in.vertices.begin(), in.vertices.end());
        _append_commands(in, base, out);
    }
}

void DrawCollector::_append_commands(const DrawList& in, uint32_t base, DrawList& out) const {
    for (const DrawCommand& c : in.commands) {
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
