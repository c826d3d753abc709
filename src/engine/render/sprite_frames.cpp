/*
 * Keeps named animations in a map and answers questions about their frames, speeds and pictures.
 * File data enters through set_animations_data, which passes each entry to _read_animation and
 * each frame to _read_frame, and ends in the same add_animation and add_frame that code can call
 * directly, so the limits hold on both routes. Lookups by name resolve to a SpriteAnimation
 * pointer and then use the pointer overloads. Textures are loaded on demand into a cache that
 * const methods may fill.
 */
#include "engine/render/sprite_frames.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/resource_path.h"

namespace tarvik {

namespace {

// The length is tested as well as the values, so after a true result the caller may index up to
// `count` without further checks.
bool finite_numbers(const Array& values, size_t count) {
    if (values.size() != count) return false;
    return std::all_of(values.begin(), values.end(), [](const Variant& v) {
        return v.is_number() && std::isfinite(v.to_float());
    });
}

// Gives the shortest form _read_frame accepts: a bare cell number when the frame uses the sheet's
// grid, otherwise an object. Only one of "region" and "index" is written, so the index of a region
// frame is not kept.
Variant frame_data(const SpriteFrame& f) {
    if (!f.use_region && f.texture.empty()) return f.index;
    Dictionary d;
    if (f.use_region) {
        d.set("region",
              Array{f.region.position.x, f.region.position.y, f.region.size.x, f.region.size.y});
    } else {
        d.set("index", f.index);
    }
    if (!f.texture.empty()) d.set("texture", f.texture);
    return d;
}

}  // namespace

SpriteFrames::SpriteFrames() = default;
SpriteFrames::~SpriteFrames() = default;

void SpriteFrames::bind(ClassBuilder<SpriteFrames>& b) {
    b.property("texture", &SpriteFrames::texture_path, &SpriteFrames::set_texture_path)
        .property("frame_size", &SpriteFrames::frame_size, &SpriteFrames::set_frame_size)
        .property("columns", &SpriteFrames::columns, &SpriteFrames::set_columns)
        .property("animations", &SpriteFrames::animations_data, &SpriteFrames::set_animations_data);
}

bool SpriteFrames::has_animation(std::string_view name) const {
    return _animations.find(name) != _animations.end();
}

std::vector<std::string> SpriteFrames::animation_names() const {
    std::vector<std::string> names;
    names.reserve(_animations.size());
    for (const auto& [name, anim] : _animations) names.push_back(name);
    return names;
}

// The pointer leads into a std::map node, so adding or erasing other animations does not move it.
// It dangles once this animation is erased or set_animations_data clears the map.
const SpriteAnimation* SpriteFrames::animation(std::string_view name) const {
    const auto it = _animations.find(name);
    return it == _animations.end() ? nullptr : &it->second;
}

int SpriteFrames::frame_count(std::string_view name) const {
    const SpriteAnimation* anim = animation(name);
    return anim ? static_cast<int>(anim->frames.size()) : 0;
}

float SpriteFrames::fps(std::string_view name) const {
    const SpriteAnimation* anim = animation(name);
    return anim ? anim->fps : 0.0f;
}

bool SpriteFrames::loops(std::string_view name) const {
    const SpriteAnimation* anim = animation(name);
    return anim && anim->loop;
}

bool SpriteFrames::add_animation(std::string_view name, float fps, bool loop) {
    if (name.empty()) {
        Log::error("SpriteFrames: an animation needs a name");
        return false;
    }
    auto it = _animations.find(name);
    if (it == _animations.end()) {
        // The limit concerns new names only; a full set still lets an existing animation be
        // replaced.
        if (_animations.size() >= MAX_ANIMATIONS) {
            Log::error("SpriteFrames: more than %zu animations", MAX_ANIMATIONS);
            return false;
        }
        it = _animations.emplace(std::string(name), SpriteAnimation{}).first;
        ++_revision;
    }
    // Replacing resets the value inside its existing map node, which drops the old frames.
    // Pointers from animation() stay valid and see the new contents, which is why _revision grows
    // only for a new name.
    it->second = SpriteAnimation{};
    // Infinity and NaN become 0 instead of reaching the clamp, since NaN compares false with both
    // bounds and could pass through it.
    it->second.fps = std::isfinite(fps) ? math::clamp(fps, 0.0f, MAX_FPS) : 0.0f;
    it->second.loop = loop;
    return true;
}

bool SpriteFrames::add_frame(std::string_view name, const SpriteFrame& frame) {
    const auto it = _animations.find(name);
    if (it == _animations.end()) return false;
    if (it->second.frames.size() >= MAX_FRAMES) {
        Log::error("SpriteFrames: animation '%s' has more than %zu frames",
                   ResourcePath::printable(name).c_str(), MAX_FRAMES);
        return false;
    }
    // Growing the vector may move its elements, so a SpriteFrame pointer obtained earlier must not
    // be used after this.
    it->second.frames.push_back(frame);
    return true;
}

void SpriteFrames::remove_animation(std::string_view name) {
    const auto it = _animations.find(name);
    if (it == _animations.end()) return;
    _animations.erase(it);
    ++_revision;
}

void SpriteFrames::set_texture_path(const std::string& path) {
    // An empty path is accepted and leaves the set without a sheet. A refused path keeps the
    // previous one.
    if (!path.empty() && !ResourcePath::check(path, "SpriteFrames")) return;
    _texture_path = path;
}

void SpriteFrames::set_frame_size(Vector2 size) {
    // One bad component discards both. A zero on either axis, including a negative value raised to
    // 0, switches the grid off in frame_region.
    const bool usable = std::isfinite(size.x) && std::isfinite(size.y);
    _frame_size = usable ? Vector2{std::max(size.x, 0.0f), std::max(size.y, 0.0f)} : Vector2{};
}

void SpriteFrames::set_columns(int columns) {
    _columns = math::clamp(columns, 0, MAX_CELL);
}

const SpriteFrame* SpriteFrames::_frame(const SpriteAnimation* anim, int frame) const {
    if (!anim || frame < 0 || frame >= static_cast<int>(anim->frames.size())) return nullptr;
    return &anim->frames[static_cast<size_t>(frame)];
}

// The returned pointer is owned by the cache. Entries are never erased, so it lasts as long as
// this object, and changing the sheet path leaves earlier pictures loaded.
const Texture* SpriteFrames::_texture(const std::string& path) const {
    if (path.empty()) return nullptr;
    auto it = _textures.find(path);
    if (it == _textures.end()) {
        it = _textures.emplace(path, ResourceLoader::load_as<Texture>(path)).first;
    }
    return it->second.get();
}

const Texture* SpriteFrames::frame_texture(std::string_view name, int frame) const {
    return frame_texture(animation(name), frame);
}

Rect2 SpriteFrames::frame_region(std::string_view name, int frame) const {
    return frame_region(animation(name), frame);
}

const Texture* SpriteFrames::frame_texture(const SpriteAnimation* anim, int frame) const {
    const SpriteFrame* f = _frame(anim, frame);
    if (!f) return nullptr;
    return _texture(f->texture.empty() ? _texture_path : f->texture);
}

Rect2 SpriteFrames::frame_region(const SpriteAnimation* anim, int frame) const {
    const SpriteFrame* f = _frame(anim, frame);
    if (!f) return {};
    if (f->use_region) return f->region;
    const bool grid = _frame_size.x > 0.0f && _frame_size.y > 0.0f;
    // The picture is needed only when the grid does not say where the cell lies.
    const Texture* texture = grid && _columns > 0 ? nullptr : frame_texture(anim, frame);
    // Without a grid the cell number is ignored, and each such frame shows its whole picture, or
    // nothing if that did not load.
    if (!grid) return texture ? Rect2{{}, texture->size()} : Rect2{};
    int columns = _columns;
    if (columns <= 0) {
        // The cast drops a partial column: a picture 100 wide with cells 32 wide has 3 columns, so
        // cell 7 is column 1, row 2, at (32, 64). A picture narrower than one cell would give 0,
        // and the max below keeps the divisions by `columns` valid. A missing picture counts as
        // one column.
        columns = texture ? static_cast<int>(texture->size().x / _frame_size.x) : 1;
        columns = std::max(columns, 1);
    }
    const float x = static_cast<float>(f->index % columns) * _frame_size.x;
    const float y = static_cast<float>(f->index / columns) * _frame_size.y;
    return {{x, y}, _frame_size};
}

void SpriteFrames::set_animations_data(const Dictionary& animations) {
    _animations.clear();
    // Clearing invalidates all pointers handed out before, so the revision grows even when the new
    // data is empty or has no valid entry.
    ++_revision;
    for (const auto& [key, value] : animations) {
        if (!key.is(VariantType::STRING) || key.as_string().empty()) {
            Log::error("SpriteFrames: an animation name must be a non-empty text");
            continue;
        }
        if (!_read_animation(key.as_string(), value)) _animations.erase(key.as_string());
    }
}

// The type checks come before add_animation, so a malformed entry returns false without creating
// anything. Once the animation exists the result is true, even if some or all of its frames are
// refused.
bool SpriteFrames::_read_animation(const std::string& name, const Variant& data) {
    const std::string shown = ResourcePath::printable(name);
    if (!data.is(VariantType::DICTIONARY)) {
        Log::error("SpriteFrames: animation '%s' must be an object", shown.c_str());
        return false;
    }
    const Dictionary& d = data.as_dictionary();
    const Variant fps = d.get("fps", SpriteAnimation::DEFAULT_FPS);
    const Variant loop = d.get("loop", true);
    const Variant frames = d.get("frames", Array{});
    if (!fps.is_number() || !loop.is(VariantType::BOOL) || !frames.is(VariantType::ARRAY)) {
        Log::error(
            "SpriteFrames: animation '%s' needs a number \"fps\", a true or false "
            "\"loop\" and a list \"frames\"",
            shown.c_str());
        return false;
    }
    if (!add_animation(name, static_cast<float>(fps.to_float()), loop.to_bool())) return false;
    for (const Variant& entry : frames.as_array()) {
        SpriteFrame frame;
        // A bad frame is skipped and later ones move up: [0, "x", 2] yields two frames, with cell
        // 2 at position 1. A failed add_frame means the animation is full, so the loop stops there
        // and logs that error once instead of for each remaining entry.
        if (!_read_frame(shown, entry, frame)) continue;
        if (!add_frame(name, frame)) break;
    }
    return true;
}

bool SpriteFrames::_read_frame(const std::string& animation, const Variant& data,
                               SpriteFrame& out) const {
    // Accepts integers and floats without a fraction: 3.0 becomes cell 3, while 2.5 is refused.
    // NaN fails the comparison with its own floor; infinity passes it but is stopped by the range
    // test, which runs before the conversion to int.
    const auto cell = [&](const Variant& v) {
        const bool whole = v.is(VariantType::INT) ||
                           (v.is(VariantType::FLOAT) && v.to_float() == std::floor(v.to_float()));
        if (whole && v.to_float() >= 0.0 && v.to_float() <= MAX_CELL) {
            out.index = static_cast<int>(v.to_int());
            return true;
        }
        Log::error(
            "SpriteFrames: animation '%s': a frame cell must be a whole number from 0 "
            "to %d",
            animation.c_str(), MAX_CELL);
        return false;
    };
    if (!data.is(VariantType::DICTIONARY)) return cell(data);

    const Dictionary& d = data.as_dictionary();
    const Variant texture = d.get("texture", std::string());
    // An empty "texture" means the same as an absent one, so it skips the path check and the frame
    // falls back to the sheet.
    if (!texture.is(VariantType::STRING) ||
        (!texture.as_string().empty() &&
         !ResourcePath::check(texture.as_string(), "SpriteFrames"))) {
        Log::error("SpriteFrames: animation '%s': a frame's \"texture\" must be a resource path",
                   animation.c_str());
        return false;
    }
    out.texture = texture.as_string();
    // A region takes precedence: when it is present, "index" is not read. An invalid region
    // refuses the frame and does not fall back to the cell.
    if (d.has("region")) {
        const Variant region = d.get("region");
        // The order of these tests matters: elements 2 and 3 may be read only after the value is
        // known to be an array of four finite numbers. Negative x and y are accepted, as is a
        // width or height of 0.
        if (!region.is(VariantType::ARRAY) || !finite_numbers(region.as_array(), 4) ||
            region.as_array()[2].to_float() < 0.0 || region.as_array()[3].to_float() < 0.0) {
            Log::error("SpriteFrames: animation '%s': \"region\" must be [x, y, width, height]",
                       animation.c_str());
            return false;
        }
        const Array& r = region.as_array();
        out.use_region = true;
        out.region =
            Rect2(static_cast<float>(r[0].to_float()), static_cast<float>(r[1].to_float()),
                  static_cast<float>(r[2].to_float()), static_cast<float>(r[3].to_float()));
        return true;
    }
    return cell(d.get("index", 0));
}

// "fps" and "loop" are written even when they equal the defaults, so reading the result back does
// not depend on those defaults.
Dictionary SpriteFrames::animations_data() const {
    Dictionary out;
    for (const auto& [name, anim] : _animations) {
        Array frames;
        frames.reserve(anim.frames.size());
        for (const SpriteFrame& f : anim.frames) frames.push_back(frame_data(f));
        out.set(name, Dictionary{{"frames", std::move(frames)},
                                 {"fps", static_cast<double>(anim.fps)},
                                 {"loop", anim.loop}});
    }
    return out;
}

}  // namespace tarvik
