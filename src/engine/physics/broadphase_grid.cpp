/*
 * Files shape ids under each grid cell their bounds cover, so a query or a version check looks
 * only at the cells of its own region. set compares the new cell range with the stored one and
 * either re-stamps the same cells or unlinks the shape and links it again. Each of these steps
 * advances one clock and writes it into the cells it touches, and version reads the newest of
 * those stamps. A cell lives in the dense array if its coordinates fall in the array's range,
 * otherwise in the map, never in both.
 */
#include "engine/physics/broadphase_grid.h"

#include <algorithm>
#include <cmath>

namespace tarvik {

namespace {

// Cell coordinates are kept well inside int range whatever the float input.
constexpr float MAX_CELL_COORD = 1.0e8f;

// Truncation corrected for negative fractions: the floor of a clamped finite value, without
// the library call that std::floor is on the baseline instruction set.
int cell_floor(float v) {
    // Clamping first keeps the cast to int defined. For -0.5 the cast gives 0, which is above
    // -0.5, so the result is -1; -2.0 casts to -2 exactly and stays.
    const float c = std::clamp(v, -MAX_CELL_COORD, MAX_CELL_COORD);
    const int t = static_cast<int>(c);
    return static_cast<float>(t) > c ? t - 1 : t;
}

}  // namespace

// A cell size below 1 counts as 1, so a zero size cannot divide by zero and scaling cannot push a
// finite coordinate to infinity.
BroadphaseGrid::BroadphaseGrid(float cell_size) : _inv_cell(1.0f / std::max(cell_size, 1.0f)) {}

bool BroadphaseGrid::_range_of(const Rect2& b, CellRange& out) const {
    const Vector2 lo = b.position, hi = b.position + b.size;
    // Checking the far corner as well catches finite inputs whose sum overflows.
    if (!std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(hi.x) ||
        !std::isfinite(hi.y)) {
        return false;
    }
    out.x0 = cell_floor(lo.x * _inv_cell);
    out.y0 = cell_floor(lo.y * _inv_cell);
    // The far cell is inclusive: with cells of 64, bounds from 10 to 64 cover cells 0 and 1, so
    // shapes that only touch at a border still share a cell.
    out.x1 = cell_floor(hi.x * _inv_cell);
    out.y1 = cell_floor(hi.y * _inv_cell);
    return true;
}

void BroadphaseGrid::set(uint32_t id, const Rect2& bounds) {
    if (id >= _entries.size()) {
        _entries.resize(id + 1);
        _stamps.resize(id + 1, 0);
    }
    Entry& e = _entries[id];
    CellRange r;
    const bool oversize = !_range_of(bounds, r) || r.cell_count() > MAX_CELLS_PER_SHAPE;
    // Oversize shapes sit in one list whatever their range, so only the flag has to match for
    // them. With cells of 64, a move from 10..20 to 30..40 stays in cell 0 and needs new stamps
    // only.
    if (e.present && e.oversize == oversize && (oversize || e.range == r)) {
        _touch(e);
        return;
    }
    // Must run before the entry is overwritten, because _unlink walks the old range stored there.
    if (e.present) _unlink(id);
    e.present = true;
    e.oversize = oversize;
    e.range = r;
    _link(id);
}

void BroadphaseGrid::remove(uint32_t id) {
    if (!contains(id)) return;
    _unlink(id);
    _entries[id].present = false;
}

void BroadphaseGrid::_link(uint32_t id) {
    const Entry& e = _entries[id];
    // Advancing the clock before stamping makes this change newer than any version handed out
    // earlier.
    ++_clock;
    if (e.oversize) {
        _oversize.push_back(id);
        _oversize_changed = _clock;
        return;
    }
    // Growing moves the cells to a new array, so it has to finish before the loop takes references
    // into it.
    _grow_dense(e.range);
    for (int y = e.range.y0; y <= e.range.y1; ++y) {
        for (int x = e.range.x0; x <= e.range.x1; ++x) {
            Cell& cell = _cell(x, y);
            cell.ids.push_back(id);
            cell.changed = _clock;
        }
    }
}

void BroadphaseGrid::_touch(const Entry& e) {
    ++_clock;
    if (e.oversize) {
        _oversize_changed = _clock;
        return;
    }
    for (int y = e.range.y0; y <= e.range.y1; ++y) {
        for (int x = e.range.x0; x <= e.range.x1; ++x) {
            if (Cell* cell = _find_cell(x, y)) cell->changed = _clock;
        }
    }
}

uint64_t BroadphaseGrid::version(const Rect2& region) {
    uint64_t newest = _oversize.empty() ? 0 : _oversize_changed;
    CellRange r;
    // Such a region gets the clock itself, which moves on a change anywhere: the caller may rescan
    // for nothing, but does not miss a change.
    if (!_range_of(region, r) || r.cell_count() > MAX_CELLS_PER_SHAPE) return _clock;
    for (int y = r.y0; y <= r.y1; ++y) {
        for (int x = r.x0; x <= r.x1; ++x) {
            if (const Cell* cell = _find_cell(x, y)) newest = std::max(newest, cell->changed);
        }
    }
    return newest;
}

void BroadphaseGrid::_unlink(uint32_t id) {
    const Entry& e = _entries[id];
    ++_clock;
    if (e.oversize) {
        std::erase(_oversize, id);
        _oversize_changed = _clock;
        return;
    }
    for (int y = e.range.y0; y <= e.range.y1; ++y) {
        for (int x = e.range.x0; x <= e.range.x1; ++x) {
            Cell* cell = _find_cell(x, y);
            if (cell == nullptr) continue;
            // The stamp outlives the shape, so version still shows the departure even when the
            // cell is left empty.
            cell->changed = _clock;
            // Order within a cell is part of the visit order, so removal keeps it. Emptied
            // cells stay allocated: moving bodies pass through the same cells again and again.
            cell->ids.erase(id);
        }
    }
}

void BroadphaseGrid::CellIds::push_back(uint32_t id) {
    if (_count < INLINE) {
        _inline[_count++] = id;
        return;
    }
    // The seventh id moves the six inline ones to the heap first, since begin() reads only the
    // heap once the count passes INLINE.
    if (_count == INLINE) _heap.assign(_inline, _inline + INLINE);
    _heap.push_back(id);
    ++_count;
}

void BroadphaseGrid::CellIds::erase(uint32_t id) {
    if (_count <= INLINE) {
        uint32_t* last = _inline + _count;
        uint32_t* pos = std::find(_inline, last, id);
        if (pos == last) return;
        std::copy(pos + 1, last, pos);
        --_count;
        return;
    }
    auto pos = std::find(_heap.begin(), _heap.end(), id);
    if (pos == _heap.end()) return;
    _heap.erase(pos);
    // Going from seven ids back to six copies them inline again, because begin() switches back at
    // that count.
    if (--_count == INLINE) {
        std::copy(_heap.begin(), _heap.end(), _inline);
        _heap.clear();  // the capacity stays for the next crowd
    }
}

BroadphaseGrid::Cell* BroadphaseGrid::_find_cell(int x, int y) {
    const CellRange at{x, y, x, y};
    // Before the first shape the dense range is 0 to -1, which holds no cell, so this test also
    // covers an empty array.
    if (_in_dense(at)) return &_dense[_dense_index(x, y)];
    if (_sparse.empty()) return nullptr;
    auto it = _sparse.find(_key(x, y));
    return it == _sparse.end() ? nullptr : &it->second;
}

BroadphaseGrid::Cell& BroadphaseGrid::_cell(int x, int y) {
    const CellRange at{x, y, x, y};
    if (_in_dense(at)) return _dense[_dense_index(x, y)];
    // Creates the cell if it is absent, unlike _find_cell, so only linking makes new map entries.
    return _sparse[_key(x, y)];
}

void BroadphaseGrid::_grow_dense(const CellRange& r) {
    if (_in_dense(r)) return;
    const bool empty = _dense.empty();
    CellRange exact = r;
    if (!empty) {
        exact.x0 = std::min(exact.x0, _dense_range.x0);
        exact.y0 = std::min(exact.y0, _dense_range.y0);
        exact.x1 = std::max(exact.x1, _dense_range.x1);
        exact.y1 = std::max(exact.y1, _dense_range.y1);
    }
    // Grown by half again on the sides that needed it, so a level's tiles arriving one by one
    // move the cells a few times only.
    CellRange wide = exact;
    // If columns 0 to 9 are covered and a shape needs column 10, the exact range ends at 10 and
    // the wide one at 15.
    if (!empty) {
        const int w = _dense_range.x1 - _dense_range.x0 + 1;
        const int h = _dense_range.y1 - _dense_range.y0 + 1;
        if (r.x0 < _dense_range.x0) wide.x0 -= w / 2;
        if (r.x1 > _dense_range.x1) wide.x1 += w / 2;
        if (r.y0 < _dense_range.y0) wide.y0 -= h / 2;
        if (r.y1 > _dense_range.y1) wide.y1 += h / 2;
    }
    CellRange next;
    if (wide.cell_count() <= MAX_DENSE_CELLS) {
        next = wide;
    } else if (exact.cell_count() <= MAX_DENSE_CELLS) {
        next = exact;
    } else {
        // The array stays as it was, and _cell puts those cells of the shape that fall outside it
        // in the map.
        return;
    }
    std::vector<Cell> cells(static_cast<size_t>(next.cell_count()));
    const auto index_in = [&](int x, int y) {
        return static_cast<size_t>(y - next.y0) * static_cast<size_t>(next.x1 - next.x0 + 1) +
               static_cast<size_t>(x - next.x0);
    };
    if (!empty) {
        for (int y = _dense_range.y0; y <= _dense_range.y1; ++y) {
            for (int x = _dense_range.x0; x <= _dense_range.x1; ++x)
                cells[index_in(x, y)] = std::move(_dense[_dense_index(x, y)]);
        }
    }
    // Map cells inside the new range must move over, since lookups there no longer consult the
    // map. Whole cells move, so visit order and change stamps survive.
    for (auto it = _sparse.begin(); it != _sparse.end();) {
        // Undoes _key: the low half is x and the high half y, and the cast through 32 bits brings
        // negative coordinates back.
        const int x = static_cast<int>(static_cast<uint32_t>(it->first));
        const int y = static_cast<int>(static_cast<uint32_t>(it->first >> 32));
        if (x >= next.x0 && x <= next.x1 && y >= next.y0 && y <= next.y1) {
            cells[index_in(x, y)] = std::move(it->second);
            it = _sparse.erase(it);
        } else {
            ++it;
        }
    }
    _dense.swap(cells);
    // Set last, because _dense_index needs the old range while the cells are being moved.
    _dense_range = next;
}

uint32_t BroadphaseGrid::_next_stamp() {
    // When the counter wraps, old stamps could equal new ones and hide shapes from a query, so all
    // are cleared. Zero is skipped because it marks a shape not yet visited.
    if (++_stamp == 0) {
        std::fill(_stamps.begin(), _stamps.end(), 0);
        _stamp = 1;
    }
    return _stamp;
}

}  // namespace tarvik
