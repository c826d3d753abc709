#include "engine/physics/broadphase_grid.h"

#include <algorithm>
#include <cmath>

namespace tarvik {

namespace {

// Cell coordinates are kept well inside int range whatever the float input.
constexpr float MAX_CELL_COORD = 1.0e8f;

int cell_floor(float v) {
    return static_cast<int>(std::floor(std::clamp(v, -MAX_CELL_COORD, MAX_CELL_COORD)));
}

}  // namespace

BroadphaseGrid::BroadphaseGrid(float cell_size) : _inv_cell(1.0f / std::max(cell_size, 1.0f)) {}

bool BroadphaseGrid::_range_of(const Rect2& b, CellRange& out) const {
    const Vector2 lo = b.position, hi = b.position + b.size;
    if (!std::isfinite(lo.x) || !std::isfinite(lo.y) || !std::isfinite(hi.x) ||
        !std::isfinite(hi.y)) {
        return false;
    }
    out.x0 = cell_floor(lo.x * _inv_cell);
    out.y0 = cell_floor(lo.y * _inv_cell);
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
    if (e.present && e.oversize == oversize && (oversize || e.range == r)) return;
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
    if (e.oversize) {
        _oversize.push_back(id);
        return;
    }
    for (int y = e.range.y0; y <= e.range.y1; ++y) {
        for (int x = e.range.x0; x <= e.range.x1; ++x) _cells[_key(x, y)].push_back(id);
    }
}

void BroadphaseGrid::_unlink(uint32_t id) {
    const Entry& e = _entries[id];
    if (e.oversize) {
        std::erase(_oversize, id);
        return;
    }
    for (int y = e.range.y0; y <= e.range.y1; ++y) {
        for (int x = e.range.x0; x <= e.range.x1; ++x) {
            auto it = _cells.find(_key(x, y));
            if (it == _cells.end()) continue;
            std::vector<uint32_t>& ids = it->second;
            // Order within a cell is part of the visit order, so removal keeps it. Emptied
            // cells stay allocated: moving bodies pass through the same cells again and again.
            auto pos = std::find(ids.begin(), ids.end(), id);
            if (pos != ids.end()) ids.erase(pos);
        }
    }
}

uint32_t BroadphaseGrid::_next_stamp() {
    if (++_stamp == 0) {
        std::fill(_stamps.begin(), _stamps.end(), 0);
        _stamp = 1;
    }
    return _stamp;
}

}  // namespace tarvik
