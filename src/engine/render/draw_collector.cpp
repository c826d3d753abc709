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
uint64_t sort_key(const DrawCommand& c) {
    const auto biased = [](int v) { return static_cast<uint32_t>(v) ^ 0x80000000u; };
    return (uint64_t{biased(c.layer)} << 32) | biased(c.z_index);
}

// Up to this many distinct (layer, z) pairs are gathered by a linear scan; beyond, by sorting.
constexpr size_t MAX_SCANNED_KEYS = 64;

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

}  // namespace

void DrawCollector::collect(Node* root, const Transform2D& world_transform, Vector2 view_origin,
                            DrawList& out) {
    // Room for as many vertices as the last frame had, so they are written in place.
    const size_t last_count = _unsorted.vertices.size();
    _unsorted.clear();
    reserve_vertices(_unsorted.vertices, last_count, _huge_buffers);
    _world = world_transform;
    _view_origin = view_origin;
    _next_order = 0;
    if (root != nullptr) {
        State world;
        world.view = world_transform;
        _walk(root, world);
    }
    _sort(_unsorted);
    _assemble(_unsorted, out);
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
            Canvas canvas(_unsorted, s.view * d->draw_transform(), s.modulate * d->self_modulate(),
                          s.layer, s.z, _next_order++,
                          s.material ? s.material->params() : FlashMaterial{});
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
    // By index: a `_draw` that adds a node must not invalidate the walk.
    for (size_t i = 0; i < node->child_count(); ++i) _walk(node->child(i), state);
}

void DrawCollector::_sort(const DrawList& in) {
    const size_t n = in.commands.size();
    _sorted.resize(n);
    _command_keys.resize(n);
    bool in_order = true;
    for (size_t i = 0; i < n; ++i) {
        _command_keys[i] = sort_key(in.commands[i]);
        in_order = in_order && (i == 0 || _command_keys[i - 1] <= _command_keys[i]);
    }
    if (in_order) {
        for (size_t i = 0; i < n; ++i) _sorted[i] = static_cast<uint32_t>(i);
        return;
    }
    // A bucket sort over the few distinct (layer, z) pairs; commands arrive in tree order, and
    // filling each bucket in arrival order keeps that order within a pair.
    _keys.clear();
    uint64_t previous = ~_command_keys[0];
    for (const uint64_t key : _command_keys) {
        if (key == previous) continue;
        previous = key;
        if (_keys.size() > MAX_SCANNED_KEYS) {
            _keys.push_back(key);  // many distinct keys: sort them all out below
        } else if (std::find(_keys.begin(), _keys.end(), key) == _keys.end()) {
            _keys.push_back(key);
        }
    }
    std::sort(_keys.begin(), _keys.end());
    _keys.erase(std::unique(_keys.begin(), _keys.end()), _keys.end());
    _bucket_start.assign(_keys.size() + 1, 0);
    const auto bucket_of = [this](uint64_t key) {
        return static_cast<size_t>(std::lower_bound(_keys.begin(), _keys.end(), key) -
                                   _keys.begin());
    };
    // Runs of one key are common (siblings share a z): look the bucket up once per run.
    size_t bucket = 0;
    previous = ~_command_keys[0];
    for (const uint64_t key : _command_keys) {
        if (key != previous) bucket = bucket_of(key);
        previous = key;
        ++_bucket_start[bucket + 1];
    }
    for (size_t b = 1; b < _bucket_start.size(); ++b) _bucket_start[b] += _bucket_start[b - 1];
    previous = ~_command_keys[0];
    for (size_t i = 0; i < n; ++i) {
        if (_command_keys[i] != previous) bucket = bucket_of(_command_keys[i]);
        previous = _command_keys[i];
        _sorted[_bucket_start[bucket]++] = static_cast<uint32_t>(i);
    }
}

void DrawCollector::_assemble(DrawList& in, DrawList& out) {
    out.commands.clear();
    out.vertices.clear();
    const bool identity = std::is_sorted(_sorted.begin(), _sorted.end());
    if (identity) {
        // Commands already lie in draw order over consecutive vertices: keep the vertices.
        out.vertices.swap(in.vertices);
    } else {
        reserve_vertices(out.vertices, in.vertices.size(), _huge_buffers);
    }
    for (const uint32_t index : _sorted) {
        const DrawCommand& c = in.commands[index];
        if (c.vertex_count == 0) continue;
        const auto first = identity ? c.first_vertex : static_cast<uint32_t>(out.vertices.size());
        if (!identity) {
            const auto begin = in.vertices.begin() + c.first_vertex;
            out.vertices.insert(out.vertices.end(), begin, begin + c.vertex_count);
        }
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
