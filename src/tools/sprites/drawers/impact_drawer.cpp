/*
 * Paints a burst of sparks that fly outward and cool while the core shrinks. The sparks are rolled
 * once, seeded from the name, and shared by all the frames, so each keeps its direction
 * throughout.
 */
#include "tools/sprites/drawers/impact_drawer.h"

#include <array>
#include <cmath>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/core/string_hash.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

constexpr float IMPACT_FPS = 24.0f;

struct Spark {
    float angle = 0.0f;
    float reach = 1.0f;  ///< share of the full radius
};

}  // namespace

void ImpactDrawer::draw(SpriteSheetBuilder& sheet) const {
    sheet.set_cell_size(_size, _size);
    Rng rng(fnv1a_64(_name));
    std::array<Spark, SPARKS> sparks;
    for (size_t i = 0; i < sparks.size(); ++i) {
        // One spark per sector, jittered, so the spray never bunches up on one side.
        const float sector = math::TAU / SPARKS;
        // The jitter stays within 0.15 to 0.85 of a sector, so neighbouring sparks are at least
        // 0.3 of a sector apart.
        sparks[i].angle = sector * (static_cast<float>(i) + rng.randf_range(0.15f, 0.85f));
        sparks[i].reach = rng.randf_range(0.65f, 1.0f);
    }
    const float radius = static_cast<float>(_size) / 2.0f - 0.5f;
    const Vector2 centre{static_cast<float>(_size) / 2.0f, static_cast<float>(_size) / 2.0f};
    std::vector<Image> frames;
    for (int f = 0; f < FRAMES; ++f) {
        // Starts above 0, so the first frame already shows spread sparks, and reaches 1 on the
        // last.
        const float t = static_cast<float>(f + 1) / FRAMES;
        Image frame = sheet.blank_frame();
        PixelPainter p(frame);
        const Color spark = _colors.spark.lerp(_colors.cool, t);
        for (const Spark& s : sparks) {
            const Vector2 dir{std::cos(s.angle), std::sin(s.angle)};
            const float outer = radius * s.reach * (0.35f + 0.65f * t);
            // The inner end moves out to half the radius. Even the shortest spark, with a reach of
            // 0.65, ends beyond that, so none turns inside out.
            p.capsule(centre + dir * (radius * 0.5f * t), centre + dir * outer, 0.55f, spark);
        }
        const float core = radius * 0.5f * (1.0f - t) + 0.6f;
        p.disc(centre, core, _colors.core);
        if (f == FRAMES - 1) p.fade(0.6f);
        frames.push_back(frame);
    }
    sheet.add_animation_frames("default", frames, IMPACT_FPS, false);
}

}  // namespace tarvik
